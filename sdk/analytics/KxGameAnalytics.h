#pragma once
// KxGameAnalytics: the player's progress reported to the analytics service. Level events at the
// start and end of each level, custom events with a name and an optional value, and advert events
// queued and sent in batches.
//
// On Android each report is one static call into the native SDK, which owns the transport. On the
// other platforms except the editor the client posts JSON bodies (one form field "data") to the
// analytics server at the deployment's base URL, after a login that also delivers the server-side
// configuration. The editor reports nothing. All members are static; main thread only.
//
// Index: endpoints · state · switch and log · login · level events · custom events · advert
// queue · report outbox · transport and common members · bindings.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/analytics/AdEventParameter.h"
#include "sdk/analytics/EventAdInfo.h"
#include "sdk/analytics/RbAdType.h"
#include "sdk/core/KxJson.h"

class KxGameAnalytics {
public:
    // --- endpoints: paths after the base URL (KxDeploymentSettings::analyticsBaseUrl) ---------
    static constexpr const char* LOGIN_URL = "as/login/v2";
    static constexpr const char* EVENT_LEVEL_URL = "ae/glevel";
    static constexpr const char* EVENT_URL = "ae/event";
    static constexpr const char* EVENT_AD_URL = "ae/ad";

    // Transport outcome: true with the reply text, or false with the error text.
    using CallBack = std::function<void(bool success, const std::string& text)>;
    // The end-of-level advert rule, given "complete" or "fail" and the level.
    using GameOverAdRule = std::function<void(const std::string& levelStatus, std::int32_t level)>;

    // --- state --------------------------------------------------------------------------------
    // Advert events not yet accepted by the server, oldest first.
    static std::vector<EventAdInfo> eventAdList;
    // A batch of eventAdList is in flight.
    static bool isProcessQueue;
    // The level of the last GameStart.
    static std::int32_t cur_level;

    // --- switch and log -----------------------------------------------------------------------
    // Whether reports go out: never in closed-ad mode or in the editor; on Android always;
    // elsewhere only with an "rb_app_id" configured.
    static bool checkSwitch();
    // "[RbAnalytics] --- " + message through KxUtils::showLog (Info).
    static void showLog(std::string_view message);

    // --- login (bound to KxToolDebug's start-up by install()) ---------------------------------
    // Posts the common members to LOGIN_URL. An accepted reply ("code" 0) stores "data"."uid"
    // under "st_key_uid", makes its "app_data" the active configuration and starts the advert
    // queue task. callBackFunc hears the transport outcome.
    static void login(CallBack callBackFunc);
    // The reply of a login that reached the server: when accepted, keeps its uid and its
    // configuration; false when the server refused the login.
    static bool loginReplied(const std::string& text);

    // --- level events -------------------------------------------------------------------------
    static void GameStart(std::int32_t level, const std::string& gameName);
    // Both apply the end-of-level advert rule before the report.
    static void GameWin(std::int32_t level, const std::string& gameName);
    static void GameFail(std::int32_t level, const std::string& gameName);
    static void showGameOverAd(const std::string& levelStatus, std::int32_t level);

    // --- custom events ------------------------------------------------------------------------
    static void EventWithName(const std::string& name);
    static void EventWithNameAndstringValue(const std::string& name, const std::string& value);
    static void EventWithNameAndIntValue(const std::string& name, float value);
    // The value travels as its JSON text, not as a nested object.
    static void EventWithNameAndJsonValue(const std::string& name, const KxJson& value);

    // --- advert queue -------------------------------------------------------------------------
    static void EventAd(RbAdType adType, RbAdStatus adStatus);
    static void EventAdWithObj(RbAdType adType, RbAdStatus adStatus,
                               const AdEventParameter& adEventParameter);
    // Every 10 seconds of SDK timer time, for the rest of the process: processEventAdQueue().
    static void startEventAdTask();
    // Sends the queued events as one batch unless one is in flight; an accepted batch leaves the
    // queue, a rejected one stays for the next try with whatever was queued meanwhile.
    static void processEventAdQueue();

    // --- report outbox ---------------------------------------------------------------------------
    // Level and custom reports not yet answered by the server, oldest first; kept in the store
    // under OUTBOX_KEY so that a report survives a failed request, a lost connection and an exit.
    struct QueuedReport {
        std::string path;  // EVENT_LEVEL_URL or EVENT_URL
        std::string data;  // the JSON text of the body, common members included
    };
    static std::deque<QueuedReport> reportOutbox;
    static constexpr std::size_t MAX_QUEUED_REPORTS = 200;
    static constexpr const char* OUTBOX_KEY = "st_key_analytics_outbox";
    static constexpr float MAX_BACKOFF_SECONDS = 60;
    // 1, 2, 4 ... seconds after 1, 2, 3 ... failures in a row, at most MAX_BACKOFF_SECONDS.
    static float backoffSeconds(std::int32_t failures);
    // Queues the body (the common members added now) and sends the head of the queue when no
    // report is in flight; the oldest report gives way when the queue is full.
    static void queueReport(const char* path, KxJson body);
    static void sendQueuedReports();
    // One line saying how many reports and advert events are still unsent; the executable
    // prints it when it ends.
    static void logQueuedAtExit();

    // --- transport and common members ---------------------------------------------------------
    // POSTs the form {"data": JSON text of data} to url.
    static void connect(const std::string& url, const KxJson& data, CallBack callBack);
    // Appends the members every request carries. The device's "uuid" is made once and stored under
    // "st_key_uuid", so one device is one device to the server.
    static void getStaticParame(KxJson& data);
    static void getDeviceInfo(const KxJson& data, CallBack callBack);

    // --- bindings -----------------------------------------------------------------------------
    // Binds login() as KxToolDebug's analytics login. The runtime calls it after KxSdk::install.
    static void install();
    // The advertising library sets the end-of-level advert rule; until it does, GameWin and
    // GameFail apply none.
    static void setGameOverAdRule(GameOverAdRule rule);
    // Back to the state at process start, bindings included: queued advert events are dropped unsent.
    static void reset();

private:
    static std::string endpoint(const char* path);
    // connect() for a body already written as JSON text.
    static void connectText(const std::string& url, const std::string& text, CallBack callBack);
    // Compact JSON text; bytes that are not UTF-8 become U+FFFD instead of failing the report.
    static std::string jsonText(const KxJson& value);
    // The reply of an accepted request: a JSON object whose "code" is 0.
    static bool accepted(const KxJson& reply);
    static void sendLevelEvent(std::int32_t level, const std::string& levelStatus);
    static void nativeLevelEvent(std::int32_t level, const std::string& levelStatus,
                                 const std::string& gameName);
    static void sendCustomEvent(KxJson body);

    static void reportAnswered(bool done);
    static void loadOutbox();
    static void saveOutbox();
    static void retryLogin();

    static GameOverAdRule gameOverAdRule_;
    static bool outboxLoaded_;
    static bool outboxSending_;
    static std::int32_t outboxFailures_;
    static std::int32_t loginFailures_;
};
