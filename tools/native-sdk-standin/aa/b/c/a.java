package aa.b.c;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayDeque;

/**
 * Desktop stand-in of the native SDK's entry class. The game reaches it over JNI exactly as it
 * reaches the maker's library on a phone: every static method it calls, with the same argument
 * types. Each call is recorded (tests read the record with {@link #takeCalls}); the rewarded video
 * answers later through the engine's message method from a thread of its own, as the real library
 * answers from its UI thread.
 *
 * <p>System properties steer it: "altrix.config" names the file whose text {@link #getLocalConfig}
 * returns; "altrix.video.code" is the code the rewarded video answers (1, reward earned, by
 * default) and "altrix.video.msg" its message.
 */
public final class a {
    /** The node carrying the SDK facade component; its messages go there. */
    public static final String MESSAGE_NODE = "KxUtils";

    /** A game that never takes its calls keeps only the latest ones. */
    private static final int MAX_CALLS = 10000;

    private static final long VIDEO_DELAY_MS = 100;

    private static final ArrayDeque<String> calls = new ArrayDeque<>();

    private a() {}

    /** Bound by the engine: queues a message for the named node's component. */
    public static native void sendMessage(String node, String method, String message);

    /** The configuration object as JSON text; null when the configured file cannot be read. */
    public static String getLocalConfig() {
        record("getLocalConfig");
        String path = System.getProperty("altrix.config");
        if (path == null) {
            return "{}";
        }
        try {
            return new String(Files.readAllBytes(Paths.get(path)), StandardCharsets.UTF_8);
        } catch (IOException | RuntimeException e) {
            System.err.println("native SDK stand-in: configuration " + path + " not readable: " + e);
            return null;
        }
    }

    public static void eventLevel(int level, String status) {
        record("eventLevel", level, status);
    }

    public static void eventLevel(int level, String status, String gameName) {
        record("eventLevel", level, status, gameName);
    }

    public static void eventWithName(String name) {
        record("eventWithName", name);
    }

    public static void eventWithNameAndstringValue(String name, String value) {
        record("eventWithNameAndstringValue", name, value);
    }

    public static void eventWithNameAndIntValue(String name, float value) {
        record("eventWithNameAndIntValue", name, value);
    }

    public static void eventWithNameAndJsonValue(String name, String json) {
        record("eventWithNameAndJsonValue", name, json);
    }

    public static void showBanner(String adParame) {
        record("showBanner", adParame);
    }

    public static void hideBanner(String empty) {
        record("hideBanner", empty);
    }

    public static void showInterstitial() {
        record("showInterstitial");
    }

    public static void showFullScreenVideo() {
        record("showFullScreenVideo");
    }

    /** Answers once, after a short delay, with {"code": ..., "msg": ...} as rewardVideoAdCallBack. */
    public static void showVideo() {
        record("showVideo");
        int code = Integer.getInteger("altrix.video.code", 1);
        String msg = System.getProperty("altrix.video.msg", code == 1 ? "激励视频播放完成" : "激励视频播放失败");
        String result = "{\"code\":" + code + ",\"msg\":" + quote(msg) + "}";
        Thread answer = new Thread(() -> {
            try {
                Thread.sleep(VIDEO_DELAY_MS);
                sendMessage(MESSAGE_NODE, "rewardVideoAdCallBack", result);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            } catch (UnsatisfiedLinkError e) {
                System.err.println("native SDK stand-in: no message method bound, video result lost: " + e);
            }
        }, "native-sdk-video");
        answer.setDaemon(true);
        answer.start();
    }

    public static void showNativeIcon(String adParame) {
        record("showNativeIcon", adParame);
    }

    public static void hideNativeIcon() {
        record("hideNativeIcon");
    }

    public static void showNativeMoreGame() {
        record("showNativeMoreGame");
    }

    public static void showPrivacyAgreement() {
        record("showPrivacyAgreement");
    }

    public static void vibrateShort() {
        record("vibrateShort");
    }

    public static void vibrateLong() {
        record("vibrateLong");
    }

    /** Recorded only: ending the process from inside a JNI call would skip the game's own exit. */
    public static void gameExit() {
        record("gameExit");
    }

    public static void showRealNameAuthPanel(String empty) {
        record("showRealNameAuthPanel", empty);
    }

    /**
     * The calls since the last take, oldest first, one per line, each a JSON array of the method
     * name and its arguments: ["eventLevel",3,"start"].
     */
    public static synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }

    private static synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder("[").append(quote(method));
        for (Object arg : args) {
            line.append(',').append(arg instanceof String ? quote((String) arg) : String.valueOf(arg));
        }
        if (calls.size() == MAX_CALLS) {
            calls.removeFirst();
        }
        calls.addLast(line.append(']').toString());
    }

    /** A JSON string literal; a null text is JSON null. */
    private static String quote(String text) {
        if (text == null) {
            return "null";
        }
        StringBuilder out = new StringBuilder("\"");
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '"':
                    out.append("\\\"");
                    break;
                case '\\':
                    out.append("\\\\");
                    break;
                case '\n':
                    out.append("\\n");
                    break;
                case '\r':
                    out.append("\\r");
                    break;
                case '\t':
                    out.append("\\t");
                    break;
                default:
                    if (c < 0x20) {
                        out.append(String.format("\\u%04x", (int) c));
                    } else {
                        out.append(c);
                    }
            }
        }
        return out.append('"').toString();
    }
}
