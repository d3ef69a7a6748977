// Replays of the real game. The committed recordings (a won sky level, a lost level with a revive,
// a pause and continue; made by scripts/record-replays.sh) must repeat their traces record for
// record. Runs recorded here prove the parts a replay hands back: the analytics server's replies
// (the server is gone by the time the replay runs), a windowed run's variable frame deltas and
// live input, and the F9 bug report. A recording that was tampered with is caught at its frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/app/options.h"
#include "engine/app/recording.h"
#include "engine/app/run_replay.h"
#include "engine/app/runtime.h"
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
        KxDeploymentSettings::reset();
        std::filesystem::remove_all(dir);
    }

    // Boots the game as the executable does on these options; null (failed) when it cannot.
    std::unique_ptr<engine::Runtime> boot(const engine::RunOptions& options) {
        std::string error;
        auto runtime = engine::Runtime::create(options, error);
        EXPECT_TRUE(runtime) << error;
        if (runtime)
            EXPECT_TRUE(game::bootGame(*runtime, ALTRIX_SOURCE_DIR "/assets", ALTRIX_GENERATED_ASSET_ROOT));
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
        return options;
    }

    std::filesystem::path dir;
};

class CommittedRecording : public Replay, public ::testing::WithParamInterface<const char*> {};

TEST_P(CommittedRecording, RepeatsItsTraceRecordForRecord) {
    EXPECT_EQ(replay(kRecordings / (std::string(GetParam()) + ".altrec")), 0)
        << "the game no longer plays this recording as it did; when its gameplay changed on purpose, "
           "record the runs again with scripts/record-replays.sh";
}

INSTANTIATE_TEST_SUITE_P(Replay, CommittedRecording,
                         ::testing::Values("won-sky-level", "lost-with-revive", "pause-and-continue"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(Replay, ATamperedRecordingIsCaughtAtTheFrameItChanged) {
    // The pause recording with the pause button's click taken out: the run no longer pauses.
    std::ifstream in(kRecordings / "pause-and-continue.altrec");
    std::ofstream out(dir / "tampered.altrec");
    std::string line;
    int64_t changed = -1;
    for (int n = 0; std::getline(in, line); ++n) {
        Json j = n == 0 ? Json() : Json::parse(line);
        if (changed < 0 && j.is_object() && j.contains("events") && j["frame"].get<int64_t>() > 200) {
            changed = j["frame"].get<int64_t>();
            j.erase("events");
            line = j.dump();
        }
        out << line << '\n';
    }
    out.close();
    ASSERT_GT(changed, 0);

    engine::RunOptions options;
    options.replay = (dir / "tampered.altrec").string();
    auto runtime = boot(options);
    ASSERT_TRUE(runtime);
    EXPECT_EQ(runtime->run(), 1);
}

TEST_F(Replay, HandsBackTheServersRepliesWhenTheServerIsGone) {
    tools::collector::AnalyticsCollector collector({.database = dir / "collector.db"});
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
    int frame = 0;
    {
        auto runtime = boot(options);
        ASSERT_TRUE(runtime);
        // The main screen opens after the 2 s loading bar; its tap starts the level.
        const int code = runtime->run([&] {
            const double t = runtime->scene().time().unscaledTime;
            ++frame;
            if (t > 2.6 && frame % 40 == 0) pushClick(270, 550, SDL_MOUSEBUTTONDOWN);
            if (t > 2.6 && frame % 40 == 2) pushClick(270, 550, SDL_MOUSEBUTTONUP);
            if (t > 3.4 && frame % 40 == 20) pushKey(SDLK_F9);
            return t > 4.0;
        });
        if (code != 0) GTEST_SKIP() << "no OpenGL context on SDL's offscreen driver";
    }
    const auto runs = dir / "windowed" / "runs";
    ASSERT_TRUE(std::filesystem::exists(runs / "last.altrec"));
    EXPECT_EQ(replay(runs / "last.altrec"), 0) << "the whole windowed run";

    const auto reports = dir / "windowed" / "bug-reports";
    ASSERT_TRUE(std::filesystem::exists(reports)) << "F9 wrote a bug report";
    const auto report = std::filesystem::directory_iterator(reports)->path();
    EXPECT_TRUE(std::filesystem::exists(report / "log.txt"));
    std::string error;
    const auto recording = engine::Recording::load(report / "run.altrec", error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->endReason, "report");
    EXPECT_TRUE(recording->header.windowed);
    EXPECT_EQ(replay(report / "run.altrec"), 0) << "the run up to the report";
}

}  // namespace
