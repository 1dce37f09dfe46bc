package com.brumo.tessarion.test;

import com.brumo.tessarion.TessarionActivity;
import com.brumo.tessarion.TessarionRenderer;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * Drives the game library the way the Android host does and checks what it sees from Java.
 * Usage: HostDriver fresh|missing CATALOGUE_URL. Exits 1 naming every failed check.
 */
public final class HostDriver {
    private static final List<String[]> messages = new ArrayList<>();
    private static final List<String> failures = new ArrayList<>();

    private HostDriver() {}

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) {
            failures.add(what);
        }
    }

    private static List<String> texts(String title) {
        List<String> out = new ArrayList<>();
        synchronized (messages) {
            for (String[] m : messages) {
                if (title.equals(m[1])) {
                    out.add(m[0]);
                }
            }
        }
        return out;
    }

    private static byte[] utf8(String s) {
        return s.getBytes(StandardCharsets.UTF_8);
    }

    private static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root)) {
            return;
        }
        try (Stream<Path> walk = Files.walk(root)) {
            for (Path p : (Iterable<Path>) walk.sorted(Comparator.reverseOrder())::iterator) {
                Files.delete(p);
            }
        }
    }

    public static void main(String[] args) throws Exception {
        String mode = args[0];
        String catalogue = args[1];
        TessarionActivity.setMessageListener((text, title) -> {
            if ("boom".equals(title)) {
                throw new IllegalStateException("host failure");
            }
            synchronized (messages) {
                messages.add(new String[] {text, title});
            }
        });
        check(JniProbe.onLoadVersion() == 0x00010004, "JNI_OnLoad reports version 1.4");

        Path root = Files.createTempDirectory("tessarion-jvm");
        try {
            if (mode.equals("fresh")) {
                fresh(root, catalogue);
            } else {
                missing(root, catalogue);
            }
        } finally {
            deleteTree(root);
        }
        if (!failures.isEmpty()) {
            System.out.println(failures.size() + " check(s) failed");
            System.exit(1);
        }
    }

    private static void fresh(Path root, String catalogue) throws Exception {
        TessarionActivity activity = new TessarionActivity();
        // No trailing slash: the core adds it.
        activity.nativeSetEnviroment(root.toString(), "com.brumo.jigsaw", "user-1");
        TessarionRenderer.nativeInit(320, 480);
        for (int i = 0; i < 5; ++i) {
            TessarionRenderer.nativeRender();
        }

        Path self = root.resolve("Brumo/com.brumo.jigsaw");
        for (String dir : new String[] {"", "builtin", "More", "Images"}) {
            check(Files.isDirectory(self.resolve(dir)), "directory created: Brumo/com.brumo.jigsaw/" + dir);
        }
        List<String> downloads = texts("@download@");
        String expected = catalogue + "a_more.php?app=com.brumo.jigsaw&scale=1&os=android&version=0,"
                + root + "/Brumo/com.brumo.jigsaw//More/more.zip";
        check(downloads.equals(List.of(expected)),
                "one more-games download on a fresh start: " + downloads + " expected [" + expected + "]");

        List<String> pages = texts("@analytics_page@");
        check(pages.equals(List.of("company", "main")),
                "the splash hands over to the main menu: pages " + pages);

        // A recreated surface restarts nothing.
        TessarionRenderer.nativeInit(320, 480);
        TessarionRenderer.nativeRender();
        check(texts("@download@").size() == 1, "a recreated surface sends no second download");

        TessarionRenderer.nativeOnPause();
        check(Files.isRegularFile(self.resolve("save.dat")), "going to the background saves save.dat");
        TessarionRenderer.nativeOnResume();
        TessarionRenderer.nativeRender();

        downloadReports();
        messageBoxes();
        inputEntriesAreBound();
    }

    // Java binds natives on first call, so a misnamed export only shows when it is used.
    private static void inputEntriesAreBound() {
        String unbound = null;
        try {
            TessarionRenderer.nativeTouchesBegin(0, 10f, 10f);
            TessarionRenderer.nativeTouchesMove(0, 12f, 11f);
            TessarionRenderer.nativeTouchesEnd(0, 12f, 11f);
            TessarionRenderer.nativeTouchesBegin(1, 10f, 10f);
            TessarionRenderer.nativeTouchesCancel(1, 10f, 10f);
            TessarionRenderer.nativeKeyDown(TessarionRenderer.KEY_BACK);
            TessarionRenderer.nativeRender();
        } catch (UnsatisfiedLinkError e) {
            unbound = e.getMessage();
        }
        check(unbound == null, "every input entry is exported under its Java name: " + unbound);
    }

    private static void downloadReports() {
        String plain = "http://127.0.0.1:8642/jigsaw/file.php?app=com.brumo.jigsaw&pkg=p1";
        String wide = "http://127.0.0.1:8642/caf\u00e9/\uD83E\uDDE9.zip";
        check(JniProbe.observe(utf8(plain)) == 0, "observer registered for a plain URL");
        check(JniProbe.observe(utf8(wide)) == 1, "observer registered for a non-ASCII URL");
        TessarionRenderer.nativeOnDownloadProgress(plain, 40);
        TessarionRenderer.nativeOnDownloadProgress(null, 50);
        TessarionRenderer.nativeOnDownloadComplete(null, true);
        TessarionRenderer.nativeOnDownloadProgress("http://127.0.0.1:8642/nobody", 70);
        TessarionRenderer.nativeOnDownloadProgress(wide, 100);
        TessarionRenderer.nativeOnDownloadComplete(wide, true);
        TessarionRenderer.nativeOnDownloadComplete(plain, false);
        List<String> events = Arrays.asList(JniProbe.events());
        List<String> want = List.of("progress url0 40", "progress url1 100", "complete url1 success",
                "complete url0 failed");
        check(events.equals(want), "download reports reach their observers: " + events);
    }

    private static void messageBoxes() {
        synchronized (messages) {
            messages.clear();
        }
        JniProbe.sendMessage(utf8("Caf\u00e9 \uD83E\uDDE9"), utf8("Tessarion"), false);
        JniProbe.sendMessage(utf8("from a native thread"), utf8("Tessarion"), true);
        JniProbe.sendMessage(new byte[] {'a', (byte) 0xff, 'b'}, utf8("Tessarion"), true);
        // The listener throws here; the exception must not escape into the core or into us.
        boolean escaped = false;
        try {
            JniProbe.sendMessage(utf8("x"), utf8("boom"), false);
        } catch (IllegalStateException e) {
            escaped = true;
        }
        check(!escaped, "an exception in the host's handler stays in the handler");
        JniProbe.sendMessage(utf8(""), utf8("after"), false);
        check(texts("Tessarion").equals(List.of("Caf\u00e9 \uD83E\uDDE9", "from a native thread", "a\uFFFDb")),
                "message boxes arrive as proper strings: " + texts("Tessarion"));
        check(texts("after").equals(List.of("")), "messages still arrive after a failing handler");
    }

    private static void missing(Path root, String catalogue) throws Exception {
        Path cwd = Paths.get("").toAbsolutePath();
        deleteTree(cwd.resolve("Brumo"));
        TessarionActivity activity = new TessarionActivity();
        activity.nativeSetEnviroment(null, "com.brumo.jigsaw", "user-1");
        activity.nativeSetEnviroment(root.toString(), null, "user-1");
        activity.nativeSetEnviroment(root.toString(), "com.brumo.jigsaw", null);
        TessarionRenderer.nativeInit(320, 480);
        TessarionRenderer.nativeRender();

        check(!Files.exists(root.resolve("Brumo")), "nothing is created under the storage root");
        // The environment stayed empty, so the core's paths lack the root and the package.
        List<String> downloads = texts("@download@");
        String expected = catalogue + "a_more.php?app=&scale=1&os=android&version=0,Brumo///More/more.zip";
        check(downloads.equals(List.of(expected)), "download without a storage root: " + downloads);
        deleteTree(cwd.resolve("Brumo"));
    }
}
