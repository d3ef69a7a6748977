// The advert-event queue against the collector: one batch in flight, events queued meanwhile in
// the next batch, a rejected batch kept and sent again with newer events behind it, and the
// ten-second task that the login starts.
#include "sdk/core/KxTimer.h"
#include "tests/sdk/analytics/analytics_test_support.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::ordered_json;

class AdvertQueue : public AnalyticsTest {
protected:
    // The collector has to be up before the launch, which writes its address into the deployment
    // file. A fatal failure here keeps the test body from running.
    void SetUp() override {
        startCollector();
        launch(engine::Platform::Desktop);
        ASSERT_TRUE(frameUntil([] { return KxUtils::commonIsInit; })) << logs.text();
    }

    // The batches the collector received, each as its array of events.
    std::vector<ordered_json> batches() {
        // The advert data is expected as the last member, after the common ones, and the order
        // counts in this comparison.
        std::vector<std::string> members = analyticstest::desktopCommonMembers();
        members.push_back("ad_data");
        std::vector<ordered_json> arrays;
        for (const auto& body : received("/ae/ad")) {
            EXPECT_EQ(analyticstest::keysOf(body), members) << "the common members come first";
            // The events travel as JSON text inside a string member, so they need a second parse
            // of their own.
            arrays.push_back(ordered_json::parse(body["ad_data"].get<std::string>()));
        }
        return arrays;
    }

    // The flag drops after a success and after a failure alike, so callers still have to check the
    // queue or the log to learn which it was.
    bool batchAnswered() {
        return frameUntil([] { return !KxGameAnalytics::isProcessQueue; });
    }
};

// The objects of the batch, as the server reads them.
ordered_json bannerShown() {
    return {{"ad_type", 1},
            {"ad_status", 3},
            {"ad_id", "banner-home"},
            {"ad_info", {{"adId", "banner-home"}, {"code", 0}, {"msg", "ok"}, {"tag", "home"}}},
            {"time", analyticstest::pinnedNowMs}};
}
// An event queued without a parameter object carries neither ad_id nor ad_info.
ordered_json videoRequested() {
    return {{"ad_type", 3}, {"ad_status", 0}, {"time", analyticstest::pinnedNowMs}};
}
ordered_json clickWithoutId() {
    // An empty id is left out as ad_id but stays inside ad_info, where the unset code, msg and tag
    // do not appear. Member order matters when ordered_json values are compared, so these literals
    // also fix the order.
    return {
        {"ad_type", 2}, {"ad_status", 5}, {"ad_info", {{"adId", ""}}}, {"time", analyticstest::pinnedNowMs}};
}

TEST_F(AdvertQueue, EventsQueuedWhileABatchIsInFlightGoInTheNextBatch) {
    KxTimer::ClearTimers();  // the queue is driven by hand here; the task has its own case
    KxGameAnalytics::EventAdWithObj(RbAdType::BANNER, RbAdStatus::SHOW_SUCCESS,
                                    AdEventParameter("banner-home", 0, "ok", "home"));
    KxGameAnalytics::EventAd(RbAdType::REWARD_VIDEO, RbAdStatus::REQUEST);
    KxGameAnalytics::processEventAdQueue();
    EXPECT_TRUE(KxGameAnalytics::isProcessQueue);

    // Queued while the first batch is still on its way. The length of 3 logged next shows that
    // sent events stay in the list until they are answered, and the second call sends nothing
    // because the flag is set.
    KxGameAnalytics::EventAdWithObj(RbAdType::INTERSTITIAL, RbAdStatus::CLICK, AdEventParameter(""));
    KxGameAnalytics::processEventAdQueue();
    EXPECT_TRUE(logs.contains("[RbAnalytics] --- 处理广告事件队列：#length=3 #isProcessQueue=True"))
        << logs.text();
    ASSERT_TRUE(batchAnswered()) << logs.text();
    // Only the two events that were sent are removed. Clearing the whole list on success would
    // lose the click.
    EXPECT_EQ(KxGameAnalytics::eventAdList.size(), 1u) << "the event queued meanwhile stays";
    EXPECT_TRUE(logs.contains("[RbAnalytics] --- 上报广告事件队列成功!"));

    KxGameAnalytics::processEventAdQueue();
    ASSERT_TRUE(batchAnswered()) << logs.text();
    EXPECT_TRUE(KxGameAnalytics::eventAdList.empty());
    const auto sent = batches();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], ordered_json::array({bannerShown(), videoRequested()}));
    EXPECT_EQ(sent[1], ordered_json::array({clickWithoutId()}));
}

TEST_F(AdvertQueue, ARejectedBatchIsSentAgainWithNewerEventsAppended) {
    KxTimer::ClearTimers();
    collector->setRejectAdBatches(true);
    KxGameAnalytics::EventAdWithObj(RbAdType::BANNER, RbAdStatus::SHOW_SUCCESS,
                                    AdEventParameter("banner-home", 0, "ok", "home"));
    KxGameAnalytics::processEventAdQueue();
    ASSERT_TRUE(batchAnswered()) << logs.text();
    // The rejected event is still queued, so the next call can send it again.
    EXPECT_EQ(KxGameAnalytics::eventAdList.size(), 1u);
    EXPECT_TRUE(logs.contains("[RbAnalytics] --- 上报广告事件队列失败！")) << logs.text();

    collector->setRejectAdBatches(false);
    KxGameAnalytics::EventAd(RbAdType::REWARD_VIDEO, RbAdStatus::REQUEST);
    KxGameAnalytics::processEventAdQueue();
    ASSERT_TRUE(batchAnswered()) << logs.text();
    EXPECT_TRUE(KxGameAnalytics::eventAdList.empty());
    const auto sent = batches();
    // The collector also records the batch it rejected, so the banner event shows up twice: alone
    // at first, then ahead of the newer video request.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], ordered_json::array({bannerShown()}));
    EXPECT_EQ(sent[1], ordered_json::array({bannerShown(), videoRequested()}));
}

TEST_F(AdvertQueue, AnUnreachableServerKeepsTheQueue) {
    KxTimer::ClearTimers();
    KxGameAnalytics::EventAd(RbAdType::REWARD_VIDEO, RbAdStatus::REQUEST);
    // Starting on port 0 lets the system pick a free port, and stopping straight away leaves an
    // address at which this collector no longer answers.
    tools::collector::AnalyticsCollector gone({folder / "gone.db", {}, false, {}});
    std::string error;
    ASSERT_TRUE(gone.start("127.0.0.1", 0, error)) << error;
    gone.stop();
    // Replaces the address written at launch. The temporary stream closes at the end of the
    // statement, so the file is complete before the settings are loaded again.
    std::ofstream(folder / "deployment.json", std::ios::trunc)
        << ordered_json{{"analytics_url", gone.baseUrl()}}.dump();
    KxDeploymentSettings::load(folder);
    KxGameAnalytics::processEventAdQueue();
    ASSERT_TRUE(batchAnswered()) << logs.text();
    EXPECT_EQ(KxGameAnalytics::eventAdList.size(), 1u);
    EXPECT_TRUE(logs.contains("[RbAnalytics] --- 上报广告事件队列失败！")) << logs.text();
}

TEST_F(AdvertQueue, TheLoginStartsATaskThatSendsTheQueueEveryTenSecondsOfGameTime) {
    KxGameAnalytics::EventAd(RbAdType::REWARD_VIDEO, RbAdStatus::REQUEST);
    // 9.75 s of game time since the login answered: no batch yet.
    for (int i = 0; i < 39; ++i) scene->frame(0.25f);
    // Real time passes here while game time stands still, so a batch sent too early would have
    // time to arrive and be noticed without the ten seconds running out.
    settle(std::chrono::milliseconds(200), 0.0f);
    EXPECT_TRUE(received("/ae/ad").empty());
    // The first of these quarter-second frames takes the total from 9.75 s to 10 s, when the task
    // falls due; later frames let the request arrive.
    ASSERT_TRUE(frameUntil([&] { return !received("/ae/ad").empty(); }, 0.25f)) << logs.text();
    ASSERT_TRUE(batchAnswered());
    EXPECT_TRUE(KxGameAnalytics::eventAdList.empty());
}

}  // namespace
