#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "game/core/LoadingUIPanel.h"
#include "sdk/core/KxSdk.h"
#include "sdk/core/KxUtils.h"

using namespace game;

namespace {
struct ConfigCase {
    KxJson config;
    int unlock, start;
    bool logsError;
};
}  // namespace

// The start-up tuning values come from the configuration as decimal integers; anything else falls
// back to the default with an error naming the key instead of failing the start-up.
TEST(StartUpTuning, IntegersFromTheConfigurationOrTheDefaults) {
    const ConfigCase cases[] = {
        {KxJson::object(), 10, 1, false},
        {{{"Unlocklevel", "12"}, {"StartLevel", 3}}, 12, 3, false},
        {{{"Unlocklevel", "ten"}, {"StartLevel", "2.5"}}, 10, 1, true},
        {{{"Unlocklevel", "7x"}}, 10, 1, true},
    };
    for (const auto& c : cases) {
        KxSdk::reset();
        KxUtils::configJsonData = c.config;
        engine::LogCapture logs;
        EXPECT_EQ(ConfigInt("Unlocklevel", "10"), c.unlock) << c.config.dump();
        EXPECT_EQ(ConfigInt("StartLevel", "1"), c.start) << c.config.dump();
        EXPECT_EQ(logs.contains("Unlocklevel 不是整数"), c.logsError) << logs.text();
    }
    KxSdk::reset();
}
