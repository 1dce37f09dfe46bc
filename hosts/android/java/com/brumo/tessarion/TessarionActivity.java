package com.brumo.tessarion;

/**
 * The host activity: hands the environment to the core and carries out the commands the
 * core sends as message boxes (a title that is a command tag, the text its argument).
 * A plain class here; on a device it would extend android.app.Activity.
 */
public class TessarionActivity {
    static {
        System.loadLibrary("tessarion");
    }

    /** Receives every message box of the core; title and text may be null. */
    public interface MessageListener {
        void onMessage(String text, String title);
    }

    private static volatile MessageListener listener;

    public static void setMessageListener(MessageListener l) {
        listener = l;
    }

    /** Called by the core on the rendering thread. */
    static void onMessage(String text, String title) {
        MessageListener l = listener;
        if (l != null) {
            l.onMessage(text, title);
        }
    }

    /** Storage root, package name, user id; when one is null the core keeps an empty environment. */
    public native void nativeSetEnviroment(String storageDir, String packageName, String userId);
}
