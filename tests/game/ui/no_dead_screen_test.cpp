// A player is never left without a screen: every button of every screen, pressed in turn, leaves
// a screen open with something to press, and a screen whose template is missing or broken leaves
// the screen that asked for it in place, with the template's path in the log.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "game/ui/GameOverUIPanel.h"
#include "game/ui/UIPanelBase.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;

namespace {

bool passingEffect(const std::string& name) {
    return name.rfind("TipsUIPanel", 0) == 0 || name.rfind("CoinTweenUIPanel", 0) == 0;
}

bool isScreen(const engine::Node& node) {
    const std::string& name = node.name();
    const bool panel = name == "GameUIPanel" || name.find("UIPanel(Clone)") != std::string::npos;
    return panel && !passingEffect(name) && !node.destroyRequested();
}

class NoDeadScreen : public UiFlow {
protected:
    struct Press {
        std::string path;  // by child index, for the click
        std::string key;   // by name, the same across visits
    };

    std::vector<std::string> screensOpen() {
        std::vector<std::string> names;
        for (const auto& child : find("UIPanel")->children())
            if (isScreen(*child)) names.push_back(child->name());
        return names;
    }

    // The buttons of the open screens a finger can reach now: active, interactable and on top.
    std::vector<Press> pressable() {
        std::vector<Press> out;
        engine::Node* root = find("UIPanel");
        for (size_t i = 0; i < root->childCount(); ++i) {
            engine::Node* screen = root->child(i);
            if (!isScreen(*screen) || !screen->activeInHierarchy()) continue;
            // The two shops share one template.
            const bool skyShop = screen->getComponent("SkyBoxSkinUIPanel") != nullptr;
            collect(*screen, "UIPanel/#" + std::to_string(i), skyShop ? "SkyBoxSkinUIPanel" : screen->name(),
                    out);
        }
        return out;
    }

    void collect(engine::Node& node, const std::string& path, const std::string& key,
                 std::vector<Press>& out) {
        if (!node.activeInHierarchy()) return;
        auto* button = node.getComponent<engine::ui::Button>();
        if (button && button->interactable() && onTop(node)) out.push_back({path, key});
        for (size_t i = 0; i < node.childCount(); ++i)
            collect(*node.child(i), path + "/#" + std::to_string(i), key + "/" + node.child(i)->name(), out);
    }

    bool onTop(engine::Node& button) {
        auto* input = scene().service<engine::Input>();
        const auto point = engine::ui::clickPoint(scene(), pathOf(button));
        if (!point) return false;
        const auto hits = scene().service<engine::ui::UiSystem>()->hitTest(
            engine::InputScript::toScreen(*point, input->screenSize()));
        if (hits.empty()) return false;
        for (const engine::Node* n = hits.front(); n; n = n->parent())
            if (n == &button) return true;
        return false;
    }

    static std::string pathOf(const engine::Node& node) {
        std::string path;
        for (const engine::Node* n = &node; n->parent(); n = n->parent()) {
            const engine::Node* up = n->parent();
            size_t index = 0;
            while (up->child(index) != n) ++index;
            path = "#" + std::to_string(index) + (path.empty() ? "" : "/" + path);
        }
        return path;
    }

    // Waits until nothing runs any more that hides the buttons (a spin, a coin flight, a fold).
    void settle() {
        seconds(0.25);
        runUntil([this] { return !pressable().empty() && !find("UIPanel/CoinTweenUIPanel(Clone)"); }, 10);
    }

    void touchEmptyScreen() {
        auto& input = *scene().service<engine::Input>();
        input.press(engine::InputScript::toScreen({540, 1100}, input.screenSize()));
        frames(2);
        input.release();
        frames(2);
    }

    // Presses the least pressed button (or, on the main screen, the empty screen that starts a
    // run) until every button met (of the screen `only`, when given) has been pressed; after each
    // press a screen is open and something on it can be pressed. Buttons met on screens that are
    // gone (a one-time prompt, a result screen) are reached again through `restart`. Returns the
    // screens met.
    std::set<std::string> pressEverything(const std::function<void()>& restart, const std::string& only = {},
                                          int steps = 120) {
        const auto counts = [&only](const std::string& key) { return key.rfind(only, 0) == 0; };
        std::map<std::string, int> presses;
        std::set<std::string> met;
        const std::string tap = "<touch on empty screen>";
        constexpr int kStaleSteps = 8;
        int stale = 0;
        for (int step = 0; step < steps; ++step) {
            const auto open = screensOpen();
            met.insert(open.begin(), open.end());
            std::vector<Press> choices = pressable();
            if (find(kMain)) choices.push_back({"", tap});
            for (const auto& c : choices)
                if (counts(c.key)) presses.try_emplace(c.key, 0);
            const auto unpressed =
                std::count_if(presses.begin(), presses.end(), [](const auto& p) { return p.second == 0; });
            if (unpressed == 0) break;
            if (std::none_of(choices.begin(), choices.end(), [&](const Press& c) { return counts(c.key); })) {
                restart();
                continue;
            }
            const Press* pick = nullptr;
            for (const auto& c : choices)
                if (counts(c.key) && (!pick || presses[c.key] < presses[pick->key])) pick = &c;
            // What is left to press may lie on a screen that has gone for good.
            stale = presses[pick->key] > 0 ? stale + 1 : 0;
            if (stale > kStaleSteps) {
                restart();
                stale = 0;
                continue;
            }
            ++presses[pick->key];
            const std::string what = pick->key;
            if (what == tap)
                touchEmptyScreen();
            else
                click(pick->path);
            settle();
            EXPECT_FALSE(screensOpen().empty()) << "no screen after pressing " << what;
            if (screensOpen().empty()) return met;
            EXPECT_FALSE(pressable().empty())
                << "nothing to press after " << what << " on " << screensOpen().front();
        }
        for (const auto& [key, count] : presses) EXPECT_GT(count, 0) << key << " never pressed";
        return met;
    }

    void openOnly(const std::function<void()>& opener) {
        if (engine::Node* main = find(kMain)) main->destroy();
        frames(1);
        opener();
        frames(2);
    }
};

TEST_F(NoDeadScreen, EveryButtonFromTheMainScreenOfALockedWaterCourse) {
    const std::vector<std::string> sets{"Money=1280", "GameKey=2", "GamePass=7", "IS_Tishi=0"};
    boot(sets);
    const auto met = pressEverything([&] { boot(sets); });
    for (const char* screen :
         {"MainUIPanel(Clone)", "SetUIPanel(Clone)", "TurntableUIPanel(Clone)", "ShopSkinUIPanel(Clone)",
          "AddCoinUIPanel(Clone)", "PatternUIPanel(Clone)", "GameUIPanel", "PauseUIPanel(Clone)"})
        EXPECT_TRUE(met.count(screen)) << screen << " was never reached";
}

TEST_F(NoDeadScreen, EveryButtonWithTheWaterCourseOpen) {
    const std::vector<std::string> sets{"Money=4000", "GamePass=12", "IS_Tishi=0"};
    boot(sets);
    pressEverything([&] { boot(sets); });
}

TEST_F(NoDeadScreen, EveryButtonOfTheUnlockPrompt) {
    const auto start = [this] {
        boot({"GamePass=11", "IS_Tishi=1"});
        ASSERT_NE(find("UIPanel/UnlockUIPanel(Clone)"), nullptr);
    };
    start();
    pressEverything(start, "UnlockUIPanel");
}

TEST_F(NoDeadScreen, EveryButtonOfBothResultScreensAndTheKeyChest) {
    for (const bool win : {true, false}) {
        const auto start = [this, win] {
            boot({"Money=500"});
            openOnly(
                [win] { game::OpenUIPanelAs<game::GameOverUIPanel>("GameOverUIPanel")->StartInFo(win); });
        };
        start();
        pressEverything(start, "GameOverUIPanel");
    }
    const auto chest = [this] {
        boot({"GameKey=3"});
        openOnly([] { game::OpenUIPanel("OpenBoxUIPanel"); });
    };
    chest();
    pressEverything(chest, "OpenBoxUIPanel");
}
// Templates that cannot become screens: one the catalogue points nowhere, one that is not JSON and
// one with a component the game does not know.
class BrokenTemplate : public UiFlow, public ::testing::WithParamInterface<const char*> {
protected:
    void breakTemplate(const std::string& panel) {
        std::filesystem::create_directories(assets / "UI");
        const std::string fault = GetParam();
        if (fault == "missing") {
            std::ifstream in(std::string(ALTRIX_SOURCE_DIR) + "/assets/GameObj/Game_UIPanel.json");
            Json catalogue = Json::parse(in);
            catalogue[panel] = "UI/Gone/" + panel;
            std::filesystem::create_directories(assets / "GameObj");
            std::ofstream(assets / "GameObj/Game_UIPanel.json") << catalogue.dump();
            path = "UI/Gone/" + panel;
        } else {
            std::ofstream(assets / "UI" / (panel + ".json"))
                << (fault == std::string("not JSON")
                        ? R"({"name": ")" + panel
                        : R"({"name": ")" + panel + R"(", "components": [{"type": "Nope"}]})");
            path = "UI/" + panel;
        }
    }
    std::string path;
};

TEST_P(BrokenTemplate, TheAskingScreenStaysAndTheLogNamesThePath) {
    const struct {
        const char* button;  // on the main screen
        const char* panel;
    } cases[] = {
        {"Turntable_But/But", "TurntableUIPanel"}, {"PlayerSkin_But/But", "ShopSkinUIPanel"},
        {"SkyBoxSkin_But/But", "ShopSkinUIPanel"}, {"Set_But", "SetUIPanel"},
        {"Money/AddMoney", "AddCoinUIPanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::filesystem::remove_all(assets / "UI");
        std::filesystem::remove_all(assets / "GameObj");
        breakTemplate(c.panel);
        boot({"IS_Tishi=0"});
        click(kMain + "/" + c.button);
        frames(2);
        ASSERT_NE(find(kMain), nullptr) << "the main screen stays";
        EXPECT_FALSE(find(kMain)->destroyRequested());
        const auto trace = finish();
        EXPECT_TRUE(logged(trace, path)) << path;
        EXPECT_EQ(panels(trace, "open"), (std::vector<std::string>{"LoadingUIPanel", "MainUIPanel"}));
        EXPECT_TRUE(recordsOf(trace, "event", "arg", "value_OpenBall").empty()) << "no preview began";
        EXPECT_TRUE(recordsOf(trace, "event", "arg", "value_OpenSky").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(NoDeadScreen, BrokenTemplate,
                         ::testing::Values("missing", "not JSON", "unknown component"), [](const auto& test) {
                             std::string name = test.param;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

}  // namespace
