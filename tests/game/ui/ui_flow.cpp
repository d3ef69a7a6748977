/*
 * Runs the whole game headless for a test: boot() builds a runtime on a private folder, click()
 * and the frame helpers drive it, and finish() shuts it down and returns its trace. A test may
 * boot several times; the data folder is kept between boots, while the game's static state is
 * cleared, which imitates a restart. Adverts are switched off through a rewritten configuration
 * unless a test asks for the packaged one. The free functions at the end filter the trace records
 * that finish() returns.
 */
#include "tests/game/ui/ui_flow.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <fstream>

#include "engine/app/headless.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/scene/registry.h"
#include "engine/scene/resources.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/Common.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/core/Register.h"
#include "game/ui/OpenBoxUIPanel.h"
#include "game/ui/RegisterUi.h"
#include "sdk/ads/KxAds.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KxSdk.h"

namespace uitest {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// These statics live outside the runtime, so without the reset one boot would leak into the next.
// Callers destroy the runtime first, so nothing still running sees them cleared.
void resetGameState() {
    game::PlayerPrefsMgr::Reset();
    game::GameRoot_Taye::GameRoot.reset();
    game::GameRoot_Taye::NowGameName.reset();
    game::GameRoot_Taye::Unlocklevel = 0;
    game::GameRoot_Taye::StartLevel = 0;
    game::Common::isGame = false;
    KxAds::reset();
    KxGameAnalytics::reset();
    KxSdk::reset();
}

}  // namespace

void UiFlow::SetUp() {
    // The process id and test name keep tests running in parallel out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("altrix-ui-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers of an earlier process that had the same id, so stored settings start empty.
    std::filesystem::remove_all(dir);
    assets = dir / "assets";
    std::filesystem::create_directories(assets);
    engine::log::setConsole(false);
}

// Writes a copy of the packaged advert configuration with banners and interstitials off and
// returns its path. The packaged file itself is not changed.
std::filesystem::path UiFlow::quietAdverts() {
    const auto file = dir / "quiet-adverts.json";
    std::ifstream packaged(std::string(ALTRIX_SOURCE_DIR) + "/assets/KxConfig/configs.json");
    Json document = Json::parse(packaged);
    for (auto& section : document) {
        if (!section.is_object()) continue;
        // In a section without this key, the lookup adds a null, and the loop over it runs zero
        // times.
        for (auto& location : section["ad_location_configs"]) {
            location["show_banner_ad"] = false;
            location["show_intersitial_ad"] = false;
        }
        // These switches are stored as text, so they get the string "false" where the ones above
        // get a boolean.
        for (auto& [key, value] : section.items())
            if (key.rfind("isInterstitial_", 0) == 0) value = "false";
    }
    std::ofstream(file) << document.dump();
    return file;
}

void UiFlow::TearDown() {
    runtime_.reset();
    resetGameState();
    engine::log::setConsole(true);
    std::filesystem::remove_all(dir);
}

// Starts the game and returns once the loading screen is gone or the consent panel is up. The
// settings in sets have the form "key=value".
void UiFlow::boot(const std::vector<std::string>& sets, bool packagedAdverts) {
    runtime_.reset();
    resetGameState();
    engine::RunOptions options;
    options.headless = true;
    options.dataDir = (dir / "data").string();
    // A number per boot, trace0, trace1 and so on, keeps a restart from overwriting the earlier
    // trace; finish() reads the latest.
    tracePath_ = dir / ("trace" + std::to_string(runs_++) + ".jsonl");
    options.trace = tracePath_.string();
    if (!askPrivacy) options.sets.push_back("st_key_privacy_panel=1");
    options.sets.insert(options.sets.end(), sets.begin(), sets.end());
    // A fixed clock makes anything that depends on the date come out the same on each run.
    options.epochMs = 1'800'000'000'000;
    std::string error;
    runtime_ = engine::Runtime::create(options, error);
    ASSERT_TRUE(runtime_) << error;

    engine::Scene& s = scene();
    s.resources().addRoot(assets);
    s.resources().addRoot(std::string(ALTRIX_SOURCE_DIR) + "/assets");
    s.resources().addRoot(std::string(ALTRIX_BINARY_DIR) + "/assets");
    KxSdk::install(s, {engine::Platform::Editor, packagedAdverts ? "" : quietAdverts().string()});
    KxGameAnalytics::install();
    KxAds::install();
    game::registerCoreComponents(engine::ComponentRegistry::shared());
    game::registerUiPanels(engine::ComponentRegistry::shared());
    // Course files must be in place before the start scene loads.
    prepareCourses(assets);
    ASSERT_TRUE(s.loadScene("Scenes/Start"));
    ASSERT_TRUE(runUntil([this] {
        return find("UIPanel/LoadingUIPanel") == nullptr || find("UIPanel/PrivacyPanel(Clone)") != nullptr;
    })) << "the loading screen hands over to the main screen or asks for consent";
    frames(1);
}

// Can be called once per boot, since it destroys the runtime; scene() and node pointers must not
// be used after it.
std::vector<Json> UiFlow::finish() {
    // What the shutdown itself writes (every node closing) is not part of the flow.
    engine::trace::record("test", {{"mark", "end of flow"}});
    // The runtime goes before the file is read, so the trace is no longer being written to.
    runtime_.reset();
    std::vector<Json> records;
    std::ifstream in(tracePath_);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        Json record = Json::parse(line);
        // The mark recorded above; what follows it belongs to the shutdown.
        if (record.value("kind", "") == "test") break;
        records.push_back(std::move(record));
    }
    return records;
}

// Presses a button through the real input path, as a scripted step due at the current time. The
// path is resolved to a screen point, so the button must be active.
void UiFlow::click(const std::string& path) {
    engine::Scene& s = scene();
    const Json script = {{"steps", Json::array({{{"at", s.time().unscaledTime}, {"click", path}}})}};
    std::string error;
    auto steps = engine::InputScript::parse(script, error);
    ASSERT_TRUE(steps) << error;
    steps->setClickResolver([&s](const std::string& p) { return engine::ui::clickPoint(s, p); });
    ASSERT_TRUE(engine::ui::clickPoint(s, path)) << "no active button at " << path;
    s.service<engine::Input>()->addSource(steps);
    // Gives the press and its release time to be handled before the caller checks anything.
    frames(2);
}

void UiFlow::frames(int count) {
    engine::HeadlessLimits limits;
    limits.frames = count;
    engine::runHeadless(scene(), kFrame, limits);
}

void UiFlow::seconds(double run) {
    // Adding 0.5 rounds to the nearest frame: 0.45 s gives 27.5, cut to 27, even if the product
    // falls slightly below 27.
    frames(static_cast<int>(run * 60 + 0.5));
}

// Tests the condition before each frame, so one that already holds costs no time. A limit of 4
// allows 240 frames, with a last check after them.
bool UiFlow::runUntil(const std::function<bool()>& condition, double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
        if (condition()) return true;
        frames(1);
    }
    return condition();
}

// Keeps the trace's order. An empty field matches all records of the kind; otherwise a record
// lacking the field is passed over.
std::vector<Json> recordsOf(const std::vector<Json>& trace, const std::string& kind, const std::string& field,
                            const Json& value) {
    std::vector<Json> out;
    for (const Json& r : trace)
        if (r.value("kind", "") == kind && (field.empty() || (r.contains(field) && r[field] == value)))
            out.push_back(r);
    return out;
}

std::vector<std::string> panels(const std::vector<Json>& trace, const std::string& action) {
    std::vector<std::string> names;
    for (const Json& r : recordsOf(trace, "panel", "action", action)) names.push_back(r["name"]);
    return names;
}

// Opens count boxes but skips the one at awardballIndex: with the award in box 1, a count of 3
// opens boxes 0, 2 and 3.
void UiFlow::openCoinBoxes(int count) {
    const std::string chest = "UIPanel/OpenBoxUIPanel(Clone)";
    const auto* boxes = find(chest)->getComponent<game::OpenBoxUIPanel>();
    for (int box = 0, opened = 0; opened < count; ++box) {
        if (box == boxes->awardballIndex) continue;
        click(chest + "/BG/Root_Box/#" + std::to_string(box) + "/#2");
        ++opened;
    }
}

// A missing node or text gives a marker string, so a comparison fails readably instead of
// crashing.
std::string textAt(engine::Node* node) {
    auto* text = node ? node->getComponent<engine::ui::Text>() : nullptr;
    return text ? text->text() : "<no text>";
}

bool logged(const std::vector<Json>& trace, const std::string& fragment) {
    for (const Json& r : recordsOf(trace, "log"))
        if (r.value("text", "").find(fragment) != std::string::npos) return true;
    return false;
}

// Writes a 4 by 4 image of one colour, given as 0xRRGGBBAA: 0xFF800040 becomes the bytes FF, 80,
// 00, 40. The row length of 16 is 4 pixels of 4 bytes.
void writeSprite(const std::filesystem::path& root, const std::string& path, unsigned rgba) {
    const auto file = root / (path + ".png");
    std::filesystem::create_directories(file.parent_path());
    std::vector<unsigned char> pixels;
    for (int i = 0; i < 4 * 4; ++i)
        for (int shift : {24, 16, 8, 0}) pixels.push_back(static_cast<unsigned char>(rgba >> shift));
    ASSERT_NE(stbi_write_png(file.c_str(), 4, 4, 4, pixels.data(), 16), 0) << file;
}

}  // namespace uitest
