// KxGameAnalytics: the outbox of level and custom reports. A report stays queued, in memory and
// in the store, until the server has answered it: a transport failure or a server error leaves
// it at the head of the queue and the next try comes after a pause that doubles with each failure
// (1 s up to a minute of SDK timer time); what is still queued at exit goes out at the next start.
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KXLocalStorage.h"
#include "sdk/core/KxTimer.h"
#include "sdk/core/KxUtils.h"

std::deque<KxGameAnalytics::QueuedReport> KxGameAnalytics::reportOutbox;
bool KxGameAnalytics::outboxLoaded_ = false;
bool KxGameAnalytics::outboxSending_ = false;
std::int32_t KxGameAnalytics::outboxFailures_ = 0;

namespace {

const char* reportKind(const std::string& path) {
    return path == KxGameAnalytics::EVENT_LEVEL_URL ? "关卡事件" : "自定义事件";
}

// A server error or no answer at all is worth another try; a request the server read and
// refused (HTTP 4xx) would be refused again.
bool worthRetrying(const std::string& error) {
    return error.rfind("HTTP 4", 0) != 0;
}

}  // namespace

float KxGameAnalytics::backoffSeconds(std::int32_t failures) {
    return std::min(MAX_BACKOFF_SECONDS, std::ldexp(1.0f, std::clamp(failures - 1, 0, 16)));
}

void KxGameAnalytics::queueReport(const char* path, KxJson body) {
    loadOutbox();
    getStaticParame(body);
    if (reportOutbox.size() >= MAX_QUEUED_REPORTS) {
        engine::log::error("[RbAnalytics] --- 待上报队列已满（" + std::to_string(MAX_QUEUED_REPORTS) +
                           "），丢弃最早的一条: " + reportOutbox.front().path);
        reportOutbox.pop_front();
    }
    reportOutbox.push_back({path, jsonText(body)});
    saveOutbox();
    sendQueuedReports();
}

void KxGameAnalytics::sendQueuedReports() {
    loadOutbox();
    if (!KxUtils::openAd || outboxSending_ || reportOutbox.empty()) return;
    outboxSending_ = true;
    const QueuedReport& report = reportOutbox.front();
    connectText(endpoint(report.path.c_str()), report.data,
                [kind = reportKind(report.path)](bool success, const std::string& text) {
                    showLog(std::string("上报") + kind + (success ? "成功:" : "失败:") + text);
                    reportAnswered(success || !worthRetrying(text));
                });
}

void KxGameAnalytics::reportAnswered(bool done) {
    outboxSending_ = false;
    if (done) {
        if (!reportOutbox.empty()) reportOutbox.pop_front();
        saveOutbox();
        outboxFailures_ = 0;
        sendQueuedReports();
        return;
    }
    outboxFailures_ = std::min(outboxFailures_ + 1, 1000);
    const float pause = backoffSeconds(outboxFailures_);
    showLog("上报失败，" + std::to_string(static_cast<int>(pause)) + " 秒后重试，待上报 " +
            std::to_string(reportOutbox.size()) + " 条");
    KxTimer::SetTimeout(pause, [] { sendQueuedReports(); });
}

// The stored queue is outside input like any other: a damaged one is dropped with a line.
void KxGameAnalytics::loadOutbox() {
    if (outboxLoaded_) return;
    outboxLoaded_ = true;
    const std::string text = KXLocalStorage::getStringItem(OUTBOX_KEY, "");
    if (text.empty()) return;
    const KxJson stored = engine::parseJsonOrDiscarded(text);
    if (!stored.is_array()) {
        engine::log::error("[RbAnalytics] --- 保存的待上报队列无法读取，已丢弃");
        return;
    }
    for (const KxJson& entry : stored) {
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() ||
            !entry.contains("data") || !entry["data"].is_string())
            continue;
        const std::string path = entry["path"].get<std::string>();
        if (path != EVENT_LEVEL_URL && path != EVENT_URL) continue;
        if (reportOutbox.size() < MAX_QUEUED_REPORTS)
            reportOutbox.push_back({path, entry["data"].get<std::string>()});
    }
    if (!reportOutbox.empty())
        showLog("上次未上报的事件: " + std::to_string(reportOutbox.size()) + " 条，重新发送");
}

void KxGameAnalytics::saveOutbox() {
    KxJson stored = KxJson::array();
    for (const QueuedReport& report : reportOutbox)
        stored.push_back({{"path", report.path}, {"data", report.data}});
    KXLocalStorage::setStringItem(OUTBOX_KEY, reportOutbox.empty() ? std::string() : jsonText(stored));
}

void KxGameAnalytics::logQueuedAtExit() {
    if (!KxUtils::openAd || (reportOutbox.empty() && eventAdList.empty())) return;
    engine::log::info("[RbAnalytics] --- 退出时仍有 " + std::to_string(reportOutbox.size()) +
                      " 条事件待上报（已保存，下次启动时发送），" + std::to_string(eventAdList.size()) +
                      " 条广告事件未上报");
}
