#pragma once

#include <jni.h>

#include <string>

namespace jnibridge {

// Remembers the host activity class (a global reference) whose static
// onMessage(String text, String title) receives the platform's message boxes.
void useActivityClass(JNIEnv* env, jclass activity);

// Hands one message box to the Java host, attaching the calling thread when it is not
// attached yet. Does nothing before the activity class is known.
void sendMessageToJava(const std::string& text, const std::string& title);

}  // namespace jnibridge
