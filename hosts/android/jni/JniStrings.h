#pragma once

#include <jni.h>

#include <string>

namespace jnibridge {

// Reads a Java string as UTF-8 (not the JVM's modified UTF-8, so characters outside the
// basic plane and U+0000 come out as they should). False, with out untouched, for null.
bool readString(JNIEnv* env, jstring value, std::string& out);

// A new local Java string from UTF-8 text; bytes that are not valid UTF-8 become U+FFFD.
// Null only when the JVM could not allocate it.
jstring makeString(JNIEnv* env, const std::string& text);

}  // namespace jnibridge
