// Native methods of com.brumo.tessarion.TessarionActivity.
#include <jni.h>

#include <string>

#include "JavaBridge.h"
#include "JniStrings.h"
#include "shell/HostEntries.h"

// Offers the activity's class to the message bridge, then converts the three Java strings and
// passes them to the shared core.
extern "C" JNIEXPORT void JNICALL Java_com_brumo_tessarion_TessarionActivity_nativeSetEnviroment(
    JNIEnv* env, jobject self, jstring storageDir, jstring packageName, jstring userId) {
    if (self) {
        jclass activity = env->GetObjectClass(self);
        // Does nothing if JNI_OnLoad already found the class; otherwise the bridge takes its own
        // global reference, so the local one can go.
        jnibridge::useActivityClass(env, activity);
        env->DeleteLocalRef(activity);
    }
    std::string root;
    std::string package;
    std::string user;
    const bool haveRoot = jnibridge::readString(env, storageDir, root);
    const bool havePackage = jnibridge::readString(env, packageName, package);
    const bool haveUser = jnibridge::readString(env, userId, user);
    // A failed read is passed as null, distinct from an empty string.
    tessarion_set_environment(haveRoot ? root.c_str() : nullptr,
                              havePackage ? package.c_str() : nullptr,
                              haveUser ? user.c_str() : nullptr);
}
