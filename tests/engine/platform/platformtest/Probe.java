package platformtest;

import java.util.ArrayList;
import java.util.List;

/** Java side of the bridge tests: methods of every argument and result kind, and failures. */
public final class Probe {
    private Probe() {}

    /** Every argument kind, written back as text so the caller sees what arrived. */
    public static String describe(String text, int number, long wide, float single, double real, boolean flag) {
        return text + "|" + number + "|" + wide + "|" + single + "|" + real + "|" + flag;
    }

    public static String echo(String text) {
        return text;
    }

    public static String nothing() {
        return null;
    }

    // Overloads: each call reaches the one whose signature its argument types spell.
    public static int twice(int value) {
        return 2 * value;
    }

    public static long twice(long value) {
        return 2 * value;
    }

    public static float twice(float value) {
        return 2 * value;
    }

    public static double twice(double value) {
        return 2 * value;
    }

    public static boolean not(boolean value) {
        return !value;
    }

    public static int explode(String message) {
        throw new IllegalStateException(message);
    }

    /** Posts from several Java threads at once: "t<thread>" / "m" / "<index>", then waits for them. */
    public static void postFromThreads(int threads, int perThread) throws InterruptedException {
        List<Thread> started = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            String node = "t" + t;
            Thread thread = new Thread(() -> {
                for (int i = 0; i < perThread; i++) {
                    aa.b.c.a.sendMessage(node, "m", Integer.toString(i));
                }
            });
            thread.start();
            started.add(thread);
        }
        for (Thread thread : started) {
            thread.join();
        }
    }

    public static void postNulls() {
        aa.b.c.a.sendMessage(null, null, null);
    }
}
