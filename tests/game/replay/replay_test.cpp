// Replays of the real game. The committed recordings (a won sky level, a lost level with a revive,
// a pause and continue, a water level with form changes; made by scripts/record-replays.sh) must repeat their
// traces record for record. Runs recorded here prove the parts a replay hands back: the analytics server's
// replies (the server is gone by the time the replay runs), a windowed run's variable frame deltas and live
// input, and the F9 bug report. A recording that was tampered with is caught at its frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/options.h"
#include "engine/app/recording.h"
#include "engine/app/run_replay.h"
#include "engine/app/runtime.h"
#include "engine/base/log.h"
#include "game/boot/GameBoot.h"
#include "sdk/core/KxDeploymentSettings.h"
#include "tools/analytics-collector/collector_server.h"

namespace {

using Json = nlohmann::ordered_json;

const std::filesystem::path kRecordings = ALTRIX_SOURCE_DIR "/tests/game/replay/recordings";

class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("altrix-replay-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        game::resetGame();
        KxDeploymentSettings::reset();
        engine::log::removeSink(errorSink_);
        std::filesystem::remove_all(dir);
    }

    // Boots the game as the executable does on these options, in a process that may have run
    // another game before; null (failed) when it cannot.
    std::unique_ptr<engine::Runtime> boot(const engine::RunOptions& options) {
        game::resetGame();
        std::string error;
        auto runtime = engine::Runtime::create(options, error);
        EXPECT_TRUE(runtime) << error;
        if (runtime) {
            EXPECT_TRUE(game::bootGame(*runtime, ALTRIX_SOURCE_DIR "/assets", ALTRIX_GENERATED_ASSET_ROOT));
        }
        return runtime;
    }

    // Replays a recording; the exit code and the difference found, if any.
    int replay(const std::filesystem::path& file) {
        engine::RunOptions options;
        options.replay = file.string();
        auto runtime = boot(options);
        if (!runtime) return -1;
        return runtime->run();
    }

    engine::RunOptions recordedRun(const std::string& name) {
        engine::RunOptions options;
        options.headless = true;
        options.epochMs = 1766000000000;
        options.dataDir = (dir / name).string();
        options.record = (dir / (name + ".altrec")).string();
        // Straight to the main screen, whose reports reach the server.
        options.sets = {"st_key_privacy_panel=1"};
        return options;
    }

    // The error lines logged from now on.
    std::vector<std::string>& errors() {
        errorSink_ = engine::log::addSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(text);
        });
        return errors_;
    }

    std::filesystem::path dir;

private:
    int errorSink_ = 0;
    std::vector<std::string> errors_;
};

// Each recording and what its run must show, so that recording it again cannot lose the story.
struct Committed {
    const char* name;
    std::vector<std::string> shows;
};

class CommittedRecording : public Replay, public ::testing::WithParamInterface<Committed> {};

TEST_P(CommittedRecording, RepeatsItsTraceRecordForRecord) {
    engine::RunOptions options;
    options.replay = (kRecordings / (std::string(GetParam().name) + ".altrec")).string();
    options.trace = (dir / "replay.jsonl").string();
    {
        auto runtime = boot(options);
        ASSERT_TRUE(runtime);
        EXPECT_EQ(runtime->run(), 0)
            << "the game no longer plays this recording as it did; when its gameplay changed on purpose, "
               "record the runs again with scripts/record-replays.sh";
    }
    std::ifstream in(options.trace);
    const std::string trace{std::istreambuf_iterator<char>(in), {}};
    for (const std::string& record : GetParam().shows)
        EXPECT_NE(trace.find(record), std::string::npos) << "the run no longer shows " << record;
}

INSTANTIATE_TEST_SUITE_P(Replay, CommittedRecording,
                         ::testing::Values(Committed{"won-sky-level", {R"("name":"gameWin")"}},
                                           Committed{"lost-with-revive",
                                                     {R"("action":"open","name":"GameOverUIPanel")",
                                                      R"("key":"Hp","value":5)"}},
                                           Committed{"pause-and-continue",
                                                     {R"("action":"open","name":"PauseUIPanel")",
                                                      R"("action":"close","name":"PauseUIPanel")"}},
                                           Committed{"water-level-with-form-change",
                                                     {R"("clip":"BianClip")", R"("name":"gameWin")"}}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(Replay, ATamperedRecordingIsCaughtAtTheFrameItChanged) {
    // The pause recording without its input from 3.9 s on (frame 234): the pause button is never
    // pressed, so the pause panel the recording saw open at 4 s never opens.
    std::ifstream in(kRecordings / "pause-and-continue.altrec");
    std::ofstream out(dir / "tampered.altrec");
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n > 0 && line.starts_with("{\"frame\"")) {
            Json j = Json::parse(line);
            if (j["frame"].get<int64_t>() >= 234) j.erase("events");
            line = j.dump();
        }
        out << line << '\n';
    }
    out.close();

    std::vector<std::string>& logged = errors();
    EXPECT_EQ(replay(dir / "tampered.altrec"), 1);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("the replay differs from its recording at frame 24"), std::string::npos)
        << logged.back();
}

TEST_F(Replay, HandsBackTheServersRepliesWhenTheServerIsGone) {
    tools::collector::CollectorOptions served;
    served.database = dir / "collector.db";
    tools::collector::AnalyticsCollector collector(served);
    std::string error;
    ASSERT_TRUE(collector.start("127.0.0.1", 0, error)) << error;
    engine::RunOptions options = recordedRun("served");
    options.frames = 240;
    std::filesystem::create_directories(options.dataDir);
    std::ofstream(std::filesystem::path(options.dataDir) / "deployment.json")
        << Json{{"analytics_url", collector.baseUrl()}}.dump();
    {
        auto runtime = boot(options);
        ASSERT_TRUE(runtime);
        // Long enough for the login to be answered: the loading screen waits for it.
        runtime->run();
    }
    collector.stop();
    ASSERT_FALSE(collector.requests().empty()) << "the run reached the server";

    const auto recording = engine::Recording::load(options.record, error);
    ASSERT_TRUE(recording) << error;
    bool answered = false;
    for (const auto& frame : recording->frames)
        for (const auto& reply : frame.replies) answered = answered || reply.response.status == 200;
    EXPECT_TRUE(answered) << "the recording keeps the server's replies";
    EXPECT_EQ(replay(options.record), 0);
}

// SDL's offscreen driver gives a real window and GL context without a display.
class WindowedReplay : public Replay {
protected:
    void SetUp() override {
        Replay::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        Replay::TearDown();
    }
};

// Pushes a tap on the main screen and F9 as SDL events, as a player's mouse and keyboard would.
void pushClick(int x, int y, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

TEST_F(WindowedReplay, AWindowedRunAndItsBugReportReplayHeadless) {
    engine::RunOptions options;
    options.dataDir = (dir / "windowed").string();
    {
        auto runtime = boot(options);
        ASSERT_TRUE(runtime);
        // The main screen opens after the 2 s loading bar; its tap starts the level.
        int step = 0;
        const int code = runtime->run([&] {
            const double t = runtime->scene().time().unscaledTime;
            if (step == 0 && t > 2.6)
                pushClick(270, 550, SDL_MOUSEBUTTONDOWN), ++step;
            else if (step == 1)
                pushClick(270, 550, SDL_MOUSEBUTTONUP), ++step;
            else if (step == 2 && t > 3.2)
                pushKey(SDLK_F9), ++step;
            return t > 3.8;
        });
        if (code != 0) GTEST_SKIP() << "no OpenGL context on SDL's offscreen driver";
    }
    const auto runs = dir / "windowed" / "runs";
    std::string error;
    const auto whole = engine::Recording::load(runs / "last.altrec", error);
    ASSERT_TRUE(whole) << error;
    EXPECT_TRUE(std::ranges::any_of(whole->frames, [](const auto& f) { return !f.events.empty(); }))
        << "the tap was recorded";
    EXPECT_TRUE(std::ranges::any_of(whole->frames, [](const auto& f) { return f.dt.has_value(); }))
        << "the windowed frame deltas were recorded";
    EXPECT_EQ(replay(runs / "last.altrec"), 0) << "the whole windowed run";

    const auto reports = dir / "windowed" / "bug-reports";
    ASSERT_TRUE(std::filesystem::exists(reports)) << "F9 wrote a bug report";
    const auto report = std::filesystem::directory_iterator(reports)->path();
    EXPECT_TRUE(std::filesystem::exists(report / "log.txt"));
    const auto recording = engine::Recording::load(report / "run.altrec", error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->endReason, "report");
    EXPECT_TRUE(recording->header.windowed);
    EXPECT_EQ(replay(report / "run.altrec"), 0) << "the run up to the report";
}

}  // namespace
