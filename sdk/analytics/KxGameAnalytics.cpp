// KxGameAnalytics: state, the switch, the log, the login, the transport and the common members.
#include "sdk/analytics/KxGameAnalytics.h"

#include <algorithm>

#include "engine/base/log.h"
#include "sdk/core/KXLocalStorage.h"
#include "sdk/core/KxConstant.h"
#include "sdk/core/KxDeploymentSettings.h"
#include "sdk/core/KxTimer.h"
#include "sdk/core/KxToolDebug.h"
#include "sdk/core/KxUtils.h"
#include "sdk/core/PlatUtils.h"

// Logs the client in, keeps what the reply delivers, and provides the switch, the log and the
// request path that the reporting code of this class shares. A login gathers the common members,
// waits for the device information, then posts; an accepted reply stores the uid, replaces the
// configuration and starts the advert task. Requests pass from connect to connectText, which
// reports only whether the transport worked, so callers must still test the reply with accepted.
// The state is static, and reset puts it back.
std::vector<EventAdInfo> KxGameAnalytics::eventAdList;
bool KxGameAnalytics::isProcessQueue = false;
std::int32_t KxGameAnalytics::cur_level = 0;
KxGameAnalytics::GameOverAdRule KxGameAnalytics::gameOverAdRule_;
std::int32_t KxGameAnalytics::loginFailures_ = 0;

namespace {

std::string rb_app_id() {
    // Without a configuration the id reads as empty, so checkSwitch treats "no config" and "no id"
    // alike.
    return KxUtils::config ? KxUtils::config->otherConfig.rb_app_id : std::string();
}

}  // namespace

// --- switch and log -----------------------------------------------------------------------------

bool KxGameAnalytics::checkSwitch() {
    if (!KxUtils::openAd) return false;
    if (PlatUtils::isDebug()) {
        showLog("测试模式下，不进行服务器上报！");
        return false;
    }
    // Android passes without an rb_app_id because its level and custom events go through the
    // native SDK; elsewhere an empty id stops the report.
    if (PlatUtils::isAndroid() || !rb_app_id().empty()) return true;
    showLog("rb_app_id 未配置，不进行上报！");
    return false;
}

void KxGameAnalytics::showLog(std::string_view message) {
    if (KxUtils::openAd) KxUtils::showLog("[RbAnalytics] --- " + std::string(message), KxLogType::Info);
}

// --- login --------------------------------------------------------------------------------------

void KxGameAnalytics::login(CallBack callBackFunc) {
    if (!KxUtils::openAd) return;
    showLog("调用登录接口");
    if (PlatUtils::isDebug()) {
        // The editor counts as logged in: the callback hears success with an empty text, and no
        // request is made or configuration loaded.
        if (callBackFunc) callBackFunc(true, "");
        return;
    }
    KxJson data = KxJson::object();
    getStaticParame(data);
    // The body is captured by value because the request is made from a callback that may run after
    // this function has returned and its local is gone.
    getDeviceInfo(data, [data, callBackFunc](bool deviceKnown, const std::string& deviceText) {
        if (!deviceKnown) {
            showLog(deviceText);
            return;
        }
        connect(endpoint(LOGIN_URL), data, [callBackFunc](bool success, const std::string& text) {
            if (!success) {
                showLog("登录失败!");
                // The caller hears the first failure at once (the SDK gets ready without a
                // login); the tries after it are the client's own.
                if (callBackFunc) callBackFunc(false, text);
                retryLogin();
                return;
            }
            // Reaching the server ends the failure streak even if it then refuses the login, so
            // the next transport failure waits 1 second again. A refusal itself schedules no
            // retry.
            loginFailures_ = 0;
            if (loginReplied(text)) startEventAdTask();
            // Runs for a refused login too. It loads the stored outbox, so reports left from the
            // last run go out without waiting for a new event.
            sendQueuedReports();
            if (callBackFunc) callBackFunc(success, text);
        });
    });
}

bool KxGameAnalytics::loginReplied(const std::string& text) {
    const KxJson reply = engine::parseJsonOrDiscarded(text);
    // Text that does not parse arrives as a discarded value, which is not an object and therefore
    // counts as a refusal.
    if (!accepted(reply)) {
        showLog("登录失败! >>result:" + text);
        return false;
    }
    // The checks come first because reading a missing key of a const JSON value with [] is
    // undefined. A missing uid becomes null, which fails the range test below and leaves the
    // stored uid as it was.
    const KxJson uid =
        reply.contains("data") && reply["data"].is_object() ? reply["data"].value("uid", KxJson()) : KxJson();
    showLog("登录成功! >>result:" + text);
    showLog(" #uid=" + KxTextOf(uid));
    // A uid beyond 32 bits would be stored cut short, as another device's uid.
    const bool fits = uid.is_number_unsigned() ? uid.get<std::uint64_t>() <= INT32_MAX
                      : uid.is_number_integer()
                          ? uid.get<std::int64_t>() >= INT32_MIN && uid.get<std::int64_t>() <= INT32_MAX
                          : false;
    if (fits) {
        KXLocalStorage::setIntItem(KxConstant::ST_KEY_UID, uid.get<std::int32_t>());
    } else {
        engine::log::error("KxGameAnalytics: 登录回复中的 uid 不是 32 位整数，未保存");
    }
    if (reply.contains("app_data")) {
        if (reply["app_data"].is_object()) {
            // The new configuration replaces the old one whole. The console switch is a cached
            // copy of one of its values, so it is read again straight after.
            KxUtils::configJsonData = reply["app_data"];
            KxUtils::show_log_to_console = KxUtils::getConfigBooleanValue("show_log_to_console", false);
        } else {
            engine::log::error("KxGameAnalytics: 登录回复中的 app_data 不是 JSON 对象，保留当前配置");
        }
    }
    // Acceptance rests on "code" alone: an unusable uid or app_data is logged but does not turn
    // the login into a failure.
    return true;
}

void KxGameAnalytics::retryLogin() {
    // The cap keeps the counter from overflowing in a long offline run. The pause stops growing
    // much earlier: failure 4 waits 8 seconds, and failure 7 would give 64 but is held at 60.
    loginFailures_ = std::min(loginFailures_ + 1, 1000);
    const float pause = backoffSeconds(loginFailures_);
    showLog("登录将在 " + std::to_string(static_cast<int>(pause)) + " 秒后重试");
    // The retry carries no callback, so the caller that heard the first failure is not called
    // again when a later try succeeds.
    KxTimer::SetTimeout(pause, [] { login(nullptr); });
}

// --- transport and common members ---------------------------------------------------------------

std::string KxGameAnalytics::endpoint(const char* path) {
    return KxDeploymentSettings::analyticsBaseUrl() + path;
}

std::string KxGameAnalytics::jsonText(const KxJson& value) {
    return value.dump(-1, ' ', false, KxJson::error_handler_t::replace);
}

bool KxGameAnalytics::accepted(const KxJson& reply) {
    if (!reply.is_object()) return false;
    const auto code = reply.find("code");
    // The number test rejects a "code" sent as text: 0 is accepted, "0" is not.
    return code != reply.end() && code->is_number() && *code == 0;
}

void KxGameAnalytics::connect(const std::string& url, const KxJson& data, CallBack callBack) {
    connectText(url, jsonText(data), std::move(callBack));
}

void KxGameAnalytics::connectText(const std::string& url, const std::string& text, CallBack callBack) {
    // This return leaves the callback uncalled, so a caller that sets an in-flight flag must check
    // openAd before setting it.
    if (!KxUtils::openAd) return;
    showLog("connect: #url" + url + " #paramer:" + text);
    KxUtils::sendPostRequest(url, {{"data", text}},
                             HttpRequestCallBack(
                                 [callBack](const std::string& reply) {
                                     if (callBack) callBack(true, reply);
                                 },
                                 [callBack](const std::string& error) {
                                     if (callBack) callBack(false, error);
                                 }));
}

void KxGameAnalytics::getStaticParame(KxJson& data) {
    if (!KxUtils::openAd) return;
    std::string uuid = KXLocalStorage::getStringItem(KxConstant::ST_KEY_UUID, "");
    if (uuid.empty()) {
        // Made only when the store has none, and saved at once so that later requests and runs
        // send the same value.
        uuid = KxUtils::agenerteUUID();
        KXLocalStorage::setStringItem(KxConstant::ST_KEY_UUID, uuid);
    }
    data["app_id"] = rb_app_id();
    data["sdk_version"] = KxUtils::version;
    data["app_type"] = 3;
    data["country"] = "CN";
    data["uuid"] = uuid;
    // Stays -1 until a login has stored a uid. Queued reports take the value current when they are
    // queued, not when they are sent.
    data["uid"] = KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1);
    data["is_aes"] = false;
    const KxCommonConfig* config = KxUtils::config.get();
    if constexpr (PlatUtils::isWechat) {
        data["channel"] = "wechat";
        if (config && config->wechatConfig) {
            data["app_version"] = config->wechatConfig->version;
            data["kyx_app_id"] = config->wechatConfig->appId;
        }
    } else if constexpr (PlatUtils::isOppoKyx) {
        data["channel"] = "oppo";
        if (config && config->oppoKyxConfig) {
            data["app_version"] = config->oppoKyxConfig->version;
            data["kyx_app_id"] = config->oppoKyxConfig->appId;
        }
    } else if constexpr (PlatUtils::isKwaiKyx) {
        data["channel"] = "kuaishou";
        if (config && config->kwaiKyxConfig) data["app_version"] = config->kwaiKyxConfig->version;
    } else if (PlatUtils::isDebug()) {
        data["channel"] = "test";
        data["app_version"] = "1.0.0";
        data["kyx_app_id"] = "test";
    }
}

void KxGameAnalytics::getDeviceInfo(const KxJson& data, CallBack callBack) {
    if (!KxUtils::openAd) return;
    if (!KxUtils::kxTool) {
        // Callers get this same text whether there is no tool or the tool fails; the tool's own
        // error text is not passed on.
        if (callBack) callBack(false, "获取设备信息失败");
        return;
    }
    KxUtils::kxTool->getDeviceInfo(data, [callBack](bool success, const std::string& text) {
        if (success) showLog("获取设备信息完成！");
        if (callBack) callBack(success, success ? text : "获取设备信息失败");
    });
}

// --- bindings -----------------------------------------------------------------------------------

void KxGameAnalytics::install() {
    KxToolDebug::setLogin([](KxToolDebug::LoginCallBack callBackFunc) { login(std::move(callBackFunc)); });
}

void KxGameAnalytics::setGameOverAdRule(GameOverAdRule rule) {
    gameOverAdRule_ = std::move(rule);
}

void KxGameAnalytics::reset() {
    eventAdList.clear();
    isProcessQueue = false;
    cur_level = 0;
    gameOverAdRule_ = {};
    reportOutbox.clear();
    // Makes the next use of the outbox read the store again. The stored copy is not erased here,
    // so saved level and custom reports come back, unlike the advert events, which live only in
    // memory.
    outboxLoaded_ = false;
    outboxSending_ = false;
    outboxFailures_ = 0;
    loginFailures_ = 0;
}
