package com.brumo.tessarion.test;

/** Test-only natives from libtessarion_jniprobe.so; the game library itself stays clean. */
final class JniProbe {
    static {
        System.loadLibrary("tessarion");
        System.loadLibrary("tessarion_jniprobe");
    }

    private JniProbe() {}

    /** The value the game library's JNI_OnLoad returns on this JVM. */
    static native int onLoadVersion();

    /** Registers a recording observer with the download manager; returns the URL's index. */
    static native int observe(byte[] utf8Url);

    /** What the observer received: "progress urlN P" or "complete urlN success|failed". */
    static native String[] events();

    /** A platform message box with these UTF-8 bytes, optionally from a new native thread. */
    static native void sendMessage(byte[] text, byte[] title, boolean fromNewThread);
}
