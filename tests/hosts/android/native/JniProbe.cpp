// Test-only natives of com.brumo.tessarion.test.JniProbe, built into a library of their own.
#include <dlfcn.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "pictures/DownloadMgr.h"
#include "plat/system/Host.h"
#include "shell/HostEntries.h"

namespace {

std::string bytes(JNIEnv* env, jbyteArray array) {
    if (!array) return {};
    const jsize n = env->GetArrayLength(array);
    std::string out(static_cast<std::size_t>(n), '\0');
    env->GetByteArrayRegion(array, 0, n, reinterpret_cast<jbyte*>(out.data()));
    return out;
}

// Records what the download manager hands to observers, naming URLs by their index.
class Recorder : public DownloadCallback {
public:
    std::vector<std::string> urls;
    std::vector<std::string> events;

    void OnProgress(const std::string& url, int percent) override {
        events.push_back("progress " + name(url) + " " + std::to_string(percent));
    }
    void OnComplete(const std::string& url, RESULT result) override {
        events.push_back("complete " + name(url) + (result == success ? " success" : " failed"));
    }

private:
    std::string name(const std::string& url) const {
        for (std::size_t i = 0; i < urls.size(); ++i) {
            if (urls[i] == url) return "url" + std::to_string(i);
        }
        return "unknown";
    }
};

Recorder gRecorder;

}  // namespace

// The probe library needs no set-up; defining this keeps the JVM from calling the game
// library's JNI_OnLoad a second time through our dependency on it.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_4; }

// What the game library's JNI_OnLoad reports, called on the very JVM that loaded it.
extern "C" JNIEXPORT jint JNICALL Java_com_brumo_tessarion_test_JniProbe_onLoadVersion(JNIEnv* env,
                                                                                       jclass) {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&tessarion_frame), &info) || !info.dli_fname) return -1;
    void* game = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!game) return -2;
    auto onLoad = reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(game, "JNI_OnLoad"));
    jint version = -3;
    JavaVM* vm = nullptr;
    if (onLoad && env->GetJavaVM(&vm) == JNI_OK) version = onLoad(vm, nullptr);
    dlclose(game);
    return version;
}

extern "C" JNIEXPORT jint JNICALL Java_com_brumo_tessarion_test_JniProbe_observe(JNIEnv* env,
                                                                                 jclass,
                                                                                 jbyteArray url) {
    gRecorder.urls.push_back(bytes(env, url));
    if (!CDownloadMgr::Instance()->AddCallBack(&gRecorder, gRecorder.urls.back())) return -1;
    return static_cast<jint>(gRecorder.urls.size() - 1);
}

extern "C" JNIEXPORT jobjectArray JNICALL Java_com_brumo_tessarion_test_JniProbe_events(JNIEnv* env,
                                                                                        jclass) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out =
        env->NewObjectArray(static_cast<jsize>(gRecorder.events.size()), stringClass, nullptr);
    for (std::size_t i = 0; i < gRecorder.events.size(); ++i) {
        jstring s = env->NewStringUTF(gRecorder.events[i].c_str());  // ASCII only
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        env->DeleteLocalRef(s);
    }
    return out;
}

// Sends a message box through the platform, as the core does, from this thread or from a
// thread the JVM has never seen.
extern "C" JNIEXPORT void JNICALL Java_com_brumo_tessarion_test_JniProbe_sendMessage(
    JNIEnv* env, jclass, jbyteArray text, jbyteArray title, jboolean fromNewThread) {
    const std::string t = bytes(env, text);
    const std::string h = bytes(env, title);
    if (fromNewThread) {
        std::thread([&] { plat::Host::messageBox(t.c_str(), h.c_str()); }).join();
    } else {
        plat::Host::messageBox(t.c_str(), h.c_str());
    }
}
