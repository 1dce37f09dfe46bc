// Native methods of com.brumo.tessarion.TessarionRenderer (all static, rendering thread).
#include <jni.h>

#include <string>

#include "JniStrings.h"
#include "plat/graph/Director.h"
#include "shell/HostEntries.h"

// Builds the exported symbol that the JVM looks up by package, class and method name, so a rename
// on the Java side must be matched here. C linkage keeps C++ name mangling off the symbol.
#define RENDERER_ENTRY(ret, name) \
    extern "C" JNIEXPORT ret JNICALL Java_com_brumo_tessarion_TessarionRenderer_##name

RENDERER_ENTRY(void, nativeInit)(JNIEnv*, jclass, jint width, jint height) {
    tessarion_renderer_init(width, height);
    // The surface view swaps buffers after every frame it asks for, so a frame that drew
    // nothing would show a stale or undefined buffer: here every frame draws.
    plat::Director::instance().setDrawEveryFrame(true);
}

RENDERER_ENTRY(void, nativeRender)(JNIEnv*, jclass) { tessarion_frame(); }

RENDERER_ENTRY(void, nativeTouchesBegin)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    tessarion_touch_began(id, x, y);
}

RENDERER_ENTRY(void, nativeTouchesMove)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    tessarion_touch_moved(id, x, y);
}

RENDERER_ENTRY(void, nativeTouchesEnd)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    tessarion_touch_ended(id, x, y);
}

RENDERER_ENTRY(void, nativeTouchesCancel)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    tessarion_touch_cancelled(id, x, y);
}

// The int is compared with 0 rather than cast, since a jboolean holds eight bits and a value such
// as 256 would turn into false.
RENDERER_ENTRY(jboolean, nativeKeyDown)(JNIEnv*, jclass, jint keyCode) {
    return tessarion_key_down(keyCode) != 0 ? JNI_TRUE : JNI_FALSE;
}

RENDERER_ENTRY(void, nativeOnPause)(JNIEnv*, jclass) { tessarion_enter_background(); }

RENDERER_ENTRY(void, nativeOnResume)(JNIEnv*, jclass) { tessarion_enter_foreground(); }

// A null url is dropped without a report. The text is a local copy, so the pointer passed on is
// valid only until this call returns.
RENDERER_ENTRY(void, nativeOnDownloadProgress)(JNIEnv* env, jclass, jstring url, jint progress) {
    std::string text;
    if (jnibridge::readString(env, url, text)) tessarion_download_progress(text.c_str(), progress);
}

RENDERER_ENTRY(void, nativeOnDownloadComplete)(JNIEnv* env, jclass, jstring url, jboolean success) {
    std::string text;
    if (jnibridge::readString(env, url, text)) {
        // Whatever non-zero value the jboolean holds, the core gets exactly 1.
        tessarion_download_complete(text.c_str(), success ? 1 : 0);
    }
}
