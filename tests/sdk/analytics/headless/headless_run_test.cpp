// A headless run of the engine with the SDK installed the way the game executable installs it,
// against the collector: the login, a level started and won and a milestone event arrive in the
// collector's database, and the run's trace holds the requests but no secret of the deployment.
#include <algorithm>
#include <sstream>

#include "engine/app/runtime.h"
#include "engine/scene/resources.h"
#include "tests/sdk/analytics/analytics_test_support.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::ordered_json;

constexpr const char* secretPassword = "Sec-Pass-4f9a17c";

TEST_F(AnalyticsTest, AHeadlessRunReportsALevelToTheCollector) {
    startCollector();
    engine::clock::setSource({});
    ::setenv("ALTRIX_ANALYTICS_URL", collector->baseUrl().c_str(), 1);
    ::setenv("ALTRIX_AES_PASSWORD", secretPassword, 1);
    {
        std::ofstream(folder / "deployment.json") << R"({"analytics_url": "http://127.0.0.1:1/"})";
        engine::RunOptions options;
        options.headless = true;
        options.dataDir = folder.string();
        options.trace = (folder / "run.trace").string();
        options.frames = 100'000;
        options.epochMs = analyticstest::pinnedNowMs;
        std::string error;
        auto runtime = engine::Runtime::create(options, error);
        ASSERT_TRUE(runtime) << error;
        engine::Scene& game = runtime->scene();
        game.resources().addRoot(std::string(ALTRIX_SOURCE_DIR) + "/assets");

        // What the game executable does at start, in this order.
        KxSdk::install(game, {engine::Platform::Desktop, ""});
        KxGameAnalytics::install();
        KxDeploymentSettings::load(options.dataDir);
        KxSdk::addFacadeNodes(game);
        KxUtils::LaunchAdCompent();

        // The game's calls, driven from the run's per-frame check.
        int step = 0;
        const auto played = [&] {
            if (step == 0 && KxUtils::commonIsInit) {
                KxGameAnalytics::GameStart(1, "Altrix");
                KxGameAnalytics::EventWithName("开始第一关游戏");
                step = 1;
            } else if (step == 1 && received("/ae/glevel").size() == 1) {
                KxGameAnalytics::GameWin(1, "Altrix");
                step = 2;
            }
            return step == 2 && received("/ae/glevel").size() == 2 && received("/ae/event").size() == 1;
        };
        runtime->run(played);
        ASSERT_EQ(step, 2) << logs.text();
        ASSERT_TRUE(played()) << logs.text();
        resetStatics();
    }
    ::unsetenv("ALTRIX_AES_PASSWORD");

    std::vector<std::string> endpoints;
    for (const auto& request : collector->requests()) endpoints.push_back(request.endpoint);
    ASSERT_FALSE(endpoints.empty()) << "the environment's URL wins over the file's";
    EXPECT_EQ(endpoints.front(), "/as/login/v2");
    // The reports after the login travel side by side and may arrive in any order.
    std::sort(endpoints.begin() + 1, endpoints.end());
    EXPECT_EQ(endpoints, (std::vector<std::string>{"/as/login/v2", "/ae/event", "/ae/glevel", "/ae/glevel"}));
    EXPECT_EQ(received("/ae/glevel").at(0)["status"], 1);
    EXPECT_EQ(received("/ae/glevel").at(1)["status"], 2);
    EXPECT_EQ(received("/ae/glevel").at(1)["level_id"], 1);
    EXPECT_EQ(received("/ae/event").at(0)["event_key"], "开始第一关游戏");

    std::stringstream trace;
    trace << std::ifstream(folder / "run.trace").rdbuf();
    EXPECT_NE(trace.str().find(R"("kind":"http")"), std::string::npos) << "every request is traced";
    EXPECT_EQ(trace.str().find(secretPassword), std::string::npos) << "no secret in the trace";
    EXPECT_FALSE(logs.contains(secretPassword));
}

}  // namespace
