#include "JavaBridge.h"

#include <mutex>

#include "JniStrings.h"
#include "plat/system/Host.h"

namespace jnibridge {

namespace {

const char* const kActivityClass = "com/brumo/tessarion/TessarionActivity";

JavaVM* gVm = nullptr;
std::mutex gMutex;
jclass gActivity = nullptr;
jmethodID gOnMessage = nullptr;

// Attaches the thread for one call when the JVM does not know it yet.
class AttachedEnv {
public:
    AttachedEnv() {
        if (!gVm) return;
        void* env = nullptr;
        const jint state = gVm->GetEnv(&env, JNI_VERSION_1_4);
        if (state == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
        } else if (state == JNI_EDETACHED &&
                   gVm->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK) {
            attached_ = true;
        }
    }
    ~AttachedEnv() {
        if (attached_) gVm->DetachCurrentThread();
    }
    AttachedEnv(const AttachedEnv&) = delete;
    AttachedEnv& operator=(const AttachedEnv&) = delete;
    JNIEnv* get() const { return env_; }

private:
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

}  // namespace

void useActivityClass(JNIEnv* env, jclass activity) {
    if (!activity) return;
    std::lock_guard<std::mutex> lock(gMutex);
    if (gActivity) return;
    jmethodID method =
        env->GetStaticMethodID(activity, "onMessage", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!method) {
        env->ExceptionClear();
        return;
    }
    gActivity = static_cast<jclass>(env->NewGlobalRef(activity));
    gOnMessage = method;
}

void sendMessageToJava(const std::string& text, const std::string& title) {
    jclass activity;
    jmethodID method;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        activity = gActivity;
        method = gOnMessage;
    }
    if (!activity) return;
    AttachedEnv attached;
    JNIEnv* env = attached.get();
    if (!env) return;
    // A string the JVM cannot allocate arrives as null; the Java side copes with that.
    jstring jtext = makeString(env, text);
    if (!jtext) env->ExceptionClear();
    jstring jtitle = makeString(env, title);
    if (!jtitle) env->ExceptionClear();
    env->CallStaticVoidMethod(activity, method, jtext, jtitle);
    // An exception thrown by the host must not stay pending while the core runs on.
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (jtext) env->DeleteLocalRef(jtext);
    if (jtitle) env->DeleteLocalRef(jtitle);
}

}  // namespace jnibridge

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    jnibridge::gVm = vm;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) {
        // Found through the loader of the class that loads the library; when another
        // loader is in use, nativeSetEnviroment supplies the class instead.
        jclass activity = env->FindClass(jnibridge::kActivityClass);
        if (activity) {
            jnibridge::useActivityClass(env, activity);
            env->DeleteLocalRef(activity);
        } else {
            env->ExceptionClear();
        }
    }
    plat::Host::setMessageHandler(&jnibridge::sendMessageToJava);
    return JNI_VERSION_1_4;
}
