package com.brumo.tessarion;

/**
 * The host renderer: surface set-up, frames, input, lifecycle and download reports, all
 * called on the rendering thread. Coordinates are surface pixels, origin top left.
 */
public class TessarionRenderer {
    static {
        System.loadLibrary("tessarion");
    }

    public static final int KEY_BACK = 4;

    /** First call starts the game; later calls mean the surface was recreated. */
    public static native void nativeInit(int width, int height);

    public static native void nativeRender();

    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int id, float x, float y);

    /** True when the game consumed the key. */
    public static native boolean nativeKeyDown(int keyCode);

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeOnDownloadProgress(String url, int progress);

    public static native void nativeOnDownloadComplete(String url, boolean success);
}
