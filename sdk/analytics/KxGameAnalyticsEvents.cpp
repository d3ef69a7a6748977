// KxGameAnalytics: level events and custom events.
#include <charconv>

#include "sdk/analytics/EventLevelInfo.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/analytics/LevelStatus.h"
#include "sdk/core/AndroidJavaClassHelper.h"
#include "sdk/core/KxUtils.h"
#include "sdk/core/PlatUtils.h"

namespace {

// "GameStart #level=3", or "GameStart 游戏名: Marivo, 关卡数：3" with a game name.
std::string levelLine(const char* report, std::int32_t level, const std::string& gameName) {
    if (gameName.empty()) return std::string(report) + " #level=" + std::to_string(level);
    return std::string(report) + " 游戏名: " + gameName + ", 关卡数：" + std::to_string(level);
}

// A float the way people write it: its shortest decimal text ("0.1", "3").
std::string floatText(float value) {
    char text[32];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // float, which fits easily in 32 characters. It adds no terminator, so the string is built
    // from the pointer range.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The JSON number of that text, so 0.1f goes out as 0.1, not 0.100000001490116.
double floatNumber(float value) {
    const std::string text = floatText(value);
    // Starts as the plain widened value, which from_chars leaves in place if it cannot convert the
    // text.
    double number = value;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// {"event_key", "event_type": 2, "event_value"?, "event_value_type"}: the event's own members.
KxJson customEvent(const std::string& name, int valueType, const KxJson& value = nullptr) {
    KxJson body = KxJson::object();
    body["event_key"] = name;
    body["event_type"] = 2;
    // Null means "no value" and leaves the member out; an empty string is not null and is still
    // sent. The callers below pass type 0 for no value, 1 for a number, 2 for a string and 3 for
    // JSON text.
    if (!value.is_null()) body["event_value"] = value;
    body["event_value_type"] = valueType;
    return body;
}

}  // namespace

// --- level events -------------------------------------------------------------------------------

void KxGameAnalytics::GameStart(std::int32_t level, const std::string& gameName) {
    if (!KxUtils::openAd) return;
    // Set before the switch is checked, so the current level is tracked even where nothing is
    // reported.
    cur_level = level;
    KxUtils::showLog(levelLine("GameStart", level, gameName), KxLogType::Info);
    if (!checkSwitch()) return;
    if (PlatUtils::isAndroid()) {
        nativeLevelEvent(level, LevelStatus::GameStart, gameName);
    } else {
        sendLevelEvent(level, LevelStatus::GameStart);
    }
}

void KxGameAnalytics::GameWin(std::int32_t level, const std::string& gameName) {
    if (!KxUtils::openAd) return;
    KxUtils::showLog(levelLine("GameWin", level, gameName), KxLogType::Info);
    // Runs ahead of the platform and switch checks, so the advert rule applies even where reports
    // are off, as in the editor.
    showGameOverAd(LevelStatus::GameWin, level);
    if (PlatUtils::isAndroid()) {
        nativeLevelEvent(level, LevelStatus::GameWin, gameName);
    } else if (checkSwitch()) {
        sendLevelEvent(level, LevelStatus::GameWin);
    }
}

void KxGameAnalytics::GameFail(std::int32_t level, const std::string& gameName) {
    if (!KxUtils::openAd) return;
    KxUtils::showLog(levelLine("GameFail", level, gameName), KxLogType::Info);
    showGameOverAd(LevelStatus::GameFail, level);
    if (PlatUtils::isAndroid()) {
        nativeLevelEvent(level, LevelStatus::GameFail, gameName);
    } else if (checkSwitch()) {
        sendLevelEvent(level, LevelStatus::GameFail);
    }
}

void KxGameAnalytics::showGameOverAd(const std::string& levelStatus, std::int32_t level) {
    // Calling an empty std::function throws, so the rule is tested first; it is empty until one is
    // set and again after reset.
    if (gameOverAdRule_) gameOverAdRule_(levelStatus, level);
}

void KxGameAnalytics::nativeLevelEvent(std::int32_t level, const std::string& levelStatus,
                                       const std::string& gameName) {
    // The native method is called with two arguments or three; an empty name selects the shorter
    // form instead of being passed on.
    if (gameName.empty()) {
        AndroidJavaClassHelper::CallStatic("eventLevel", {level, levelStatus});
    } else {
        AndroidJavaClassHelper::CallStatic("eventLevel", {level, levelStatus, gameName});
    }
}

void KxGameAnalytics::sendLevelEvent(std::int32_t level, const std::string& levelStatus) {
    // The event takes its time here, when it is made. A report that waits in the outbox and goes
    // out later therefore still carries the moment the level event happened.
    queueReport(EVENT_LEVEL_URL, EventLevelInfo(level, levelStatus).toJsonData());
}

// --- custom events ------------------------------------------------------------------------------

void KxGameAnalytics::EventWithName(const std::string& name) {
    if (!KxUtils::openAd) return;
    // Logged before the switch is checked, so the line also appears where reports are off; the
    // three variants below check first and log afterwards.
    showLog("上报自定义事件:" + name);
    if (!checkSwitch()) return;
    if (PlatUtils::isAndroid()) {
        AndroidJavaClassHelper::CallStatic("eventWithName", {name});
    } else {
        sendCustomEvent(customEvent(name, 0));
    }
}

void KxGameAnalytics::EventWithNameAndstringValue(const std::string& name, const std::string& value) {
    if (!KxUtils::openAd || !checkSwitch()) return;
    showLog("上报带字符串参数自定义事件:#name=" + name + " #value=" + value);
    if (PlatUtils::isAndroid()) {
        AndroidJavaClassHelper::CallStatic("eventWithNameAndstringValue", {name, value});
    } else {
        sendCustomEvent(customEvent(name, 2, value));
    }
}

void KxGameAnalytics::EventWithNameAndIntValue(const std::string& name, float value) {
    if (!KxUtils::openAd || !checkSwitch()) return;
    showLog("上报带数字参数自定义事件:#name=" + name + " #value=" + floatText(value));
    if (PlatUtils::isAndroid()) {
        // The native side receives the float itself; only the posted body needs the decimal
        // clean-up of floatNumber.
        AndroidJavaClassHelper::CallStatic("eventWithNameAndIntValue", {name, value});
    } else {
        sendCustomEvent(customEvent(name, 1, floatNumber(value)));
    }
}

void KxGameAnalytics::EventWithNameAndJsonValue(const std::string& name, const KxJson& value) {
    if (!KxUtils::openAd || !checkSwitch()) return;
    // Written once and used for the log, the native call and the body. A null value becomes the
    // text "null", so "event_value" is still present in the posted event.
    const std::string text = jsonText(value);
    showLog("上报带JSON对象参数自定义事件:#name=" + name + " #value=" + text);
    if (PlatUtils::isAndroid()) {
        AndroidJavaClassHelper::CallStatic("eventWithNameAndJsonValue", {name, text});
    } else {
        sendCustomEvent(customEvent(name, 3, text));
    }
}

void KxGameAnalytics::sendCustomEvent(KxJson body) {
    // From here the report follows the same path as a level event: queueReport adds the common
    // members, saves it and tries to send.
    queueReport(EVENT_URL, std::move(body));
}
