// Recording files: what a recording keeps reads back the same, a file that is not a whole
// recording of this version is refused with a message naming the fault, and a run that crashes
// still leaves a recording that ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/app/recording.h"
#include "engine/app/runtime.h"

namespace engine {
namespace {

// Tests share a directory name built from the process id, so test processes running side by side
// do not delete each other's files, while tests within one process reuse the name in turn, each
// with a fresh directory.
class RecordingFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("altrix-recording-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Binary mode keeps the bytes as given, which the tests need for exact text and line ends. The
    // stream is a temporary, closed at the end of its statement, so the file is complete before
    // the path is returned. A second call in the same test replaces the first file.
    std::filesystem::path write(const std::string& text) {
        const auto file = dir / "run.altrec";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }

    std::filesystem::path dir;
};

// The line builders return no line end, so it is added here. kEnd states 10 frames, which is why
// the refused files below keep frame numbers under 10 unless a late frame is the point.
const std::string kHeader = headerLine({}) + "\n";
const std::string kEnd = endLine("exit", 10) + "\n";

// The header line with these stored settings (JSON text) in place of none.
std::string withSettings(const std::string& settings) {
    // The replacement relies on the exact spelling of an empty settings list in the header line.
    // If that spelling changes, find gives npos and replace throws std::out_of_range, so a case
    // cannot quietly run with its setting left out.
    std::string header = kHeader;
    const std::string none = "\"settings\":[]";
    header.replace(header.find(none), none.size(), "\"settings\":" + settings);
    return header;
}

// One value of nearly every kind goes through text and back, chosen so that a lossy step shows:
// times in milliseconds too large for 32 bits, a non-ASCII string, and an integer, a float and a
// string among the settings, whose types must survive as well as their values.
TEST_F(RecordingFile, KeepsEverythingARunTookFromOutside) {
    RecordingHeader header{.seed = 7,
                           .epochMs = 1766000000000,
                           .platform = "android",
                           .dt = 1.0 / 30,
                           .windowed = true,
                           .config = std::string("{\"a\": 1}"),
                           .sets = {"Hp=3"},
                           .settings = {{"GamePass", 12}, {"Volume", 0.5f}, {"Name", std::string("球")}}};
    RecordedFrame frame;
    frame.frame = 4;
    frame.dt = 0.021f;
    frame.clockMs = 1766000000123;
    frame.screen = Vec2(540, 960);
    frame.pauses = {true, false};
    frame.events = {{InputEvent::Press, Vec2(10.5f, 20.25f), {}},
                    {InputEvent::Move, Vec2(11, 21), {}},
                    {InputEvent::Release, Vec2(0), {}},
                    {InputEvent::KeyDown, Vec2(0), "escape"}};
    frame.uuids = {"0123456789abcdef0123456789abcdef"};
    // The length 6 is given because the body starts with a zero byte, which would end a plain C
    // string at once. The bytes are the zero, 0xff, a space and the three letters, so the body is
    // not valid text either.
    frame.replies = {
        {3, {.ok = false, .status = 404, .body = std::string("\0\xff png", 6), .error = "HTTP 404"}}};
    // The second hash has all 64 bits set, so passing it through a double or a signed number on
    // the way would change it.
    frame.trace = {{"log", traceHash("{\"a\":1}")}, {"http", 0xffffffffffffffffull}};
    // The lines stand in the order a recording needs: header, section, frames, end. The end line
    // states 5 frames although only frame 4 has a line, so frameCount must come from the end line
    // (5) and not from the number of frame lines (1).
    const auto file = write(headerLine(header) + "\n" + sectionLine("deployment", {{"analytics_url", "x"}}) +
                            "\n" + frameLine(frame) + "\n" + endLine("report", 5) + "\n");

    std::string error;
    const auto recording = Recording::load(file, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->header.seed, 7u);
    EXPECT_EQ(recording->header.epochMs, 1766000000000);
    EXPECT_EQ(recording->header.platform, "android");
    EXPECT_TRUE(recording->header.windowed);
    EXPECT_EQ(recording->header.config, "{\"a\": 1}");
    EXPECT_EQ(recording->header.sets, std::vector<std::string>{"Hp=3"});
    ASSERT_EQ(recording->header.settings.size(), 3u);
    EXPECT_EQ(recording->header.settings[0].value, SettingValue(12));
    EXPECT_EQ(recording->header.settings[1].value, SettingValue(0.5f)) << "a float stays a float";
    EXPECT_EQ(recording->header.settings[2].value, SettingValue(std::string("球")));
    EXPECT_EQ(recording->sections["deployment"]["analytics_url"], "x");
    EXPECT_EQ(recording->endReason, "report");
    EXPECT_EQ(recording->frameCount, 5);

    ASSERT_EQ(recording->frames.size(), 1u);
    const RecordedFrame& f = recording->frames[0];
    EXPECT_EQ(f.dt, 0.021f) << "a frame delta reads back bit for bit";
    EXPECT_EQ(f.clockMs, 1766000000123);
    EXPECT_EQ(f.screen, Vec2(540, 960));
    EXPECT_EQ(f.pauses, (std::vector<bool>{true, false}));
    ASSERT_EQ(f.events.size(), 4u);
    EXPECT_EQ(f.events[0].position, Vec2(10.5f, 20.25f));
    EXPECT_EQ(f.events[2].kind, InputEvent::Release);
    EXPECT_EQ(f.events[3].key, "escape");
    EXPECT_EQ(f.uuids, frame.uuids);
    ASSERT_EQ(f.replies.size(), 1u);
    EXPECT_EQ(f.replies[0].request, 3u);
    EXPECT_EQ(f.replies[0].response.status, 404);
    EXPECT_EQ(f.replies[0].response.body, std::string("\0\xff png", 6)) << "a binary body survives";
    EXPECT_FALSE(f.replies[0].response.ok);
    ASSERT_EQ(f.trace.size(), 2u);
    EXPECT_EQ(f.trace[0].hash, traceHash("{\"a\":1}"));
    EXPECT_EQ(f.trace[1].hash, 0xffffffffffffffffull);
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores. The message is only a fragment that the error has to contain.
struct BadFile {
    const char* name;
    std::string text;
    const char* message;
};

class RefusedRecording : public RecordingFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedRecording, IsRefusedWithAMessageNamingTheFault) {
    std::string error;
    EXPECT_FALSE(Recording::load(write(GetParam().text), error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Recording, RefusedRecording,
    ::testing::Values(
        BadFile{"Empty", "", "is empty"},
        BadFile{"UnknownVersion", "{\"altrix_recording\": 2, \"seed\": 1}\n" + kEnd,
                "has format version 2; this build reads version 1"},
        BadFile{"NoEnd", kHeader + "{\"frame\": 1, \"dt\": 0.02}\n",
                "is truncated: it has no end after line 2"},
        BadFile{"CutMidLine", kHeader + "{\"frame\": 1, \"dt\"", "is truncated"},
        BadFile{"NotARecording", "{\"steps\": []}\n" + kEnd, "does not start as a recording"},
        BadFile{"LinesAfterTheEnd", kHeader + kEnd + "{\"frame\": 12}\n", "there are lines after its end"},
        BadFile{"FramesOutOfOrder", kHeader + "{\"frame\": 3}\n{\"frame\": 2}\n" + kEnd,
                "frames are not in order"},
        BadFile{"EndBeforeItsFrames", kHeader + "{\"frame\": 30}\n" + kEnd, "it ends before its last frame"},
        BadFile{"UnknownEvent", kHeader + "{\"frame\": 1, \"events\": [[\"wiggle\"]]}\n" + kEnd,
                "unknown event"},
        BadFile{"NotFiniteDelta", kHeader + "{\"frame\": 1, \"dt\": 1e999}\n" + kEnd, "malformed at line 2"},
        // Read as a float it would be infinity, which the store refuses later without naming the file.
        BadFile{"FloatSettingBeyondAFloat", withSettings(R"([["volume","float",1e39]])") + kEnd,
                "malformed at line 1: a float setting is out of range"},
        BadFile{"BadBody", kHeader + "{\"frame\": 1, \"http\": [[1, 200, \"\", \"zz\"]]}\n" + kEnd,
                "not hex"},
        BadFile{
            "TooDeep",
            kHeader + "{\"frame\": 1, \"x\": " + std::string(200, '[') + std::string(200, ']') + "}\n" + kEnd,
            "nest"}),
    [](const auto& info) { return std::string(info.param.name); });

// The crash happens in a forked child, so that the parent survives to read the file the child left
// behind.
TEST_F(RecordingFile, ACrashedRunEndsItsRecordingAtTheFrameItDiedIn) {
    const auto file = dir / "crash.altrec";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must end by the signal or by _exit. Returning from here would let it carry on with
    // the remaining tests and run TearDown, which deletes the directory the parent is about to
    // read.
    if (child == 0) {
        RunOptions options;
        options.headless = true;
        options.frames = 25;
        options.dataDir = (dir / "data").string();
        options.record = file.string();
        std::string error;
        auto runtime = Runtime::create(options, error);
        // Codes 3 and 4 tell the failures apart in the parent's message: 3 means no runtime could
        // be created, 4 that the process outlived its own SIGABRT.
        if (!runtime) ::_exit(3);
        runtime->run();
        // The signal comes after the 25 frames but while runtime is still alive, so its destructor
        // never runs and cannot be what ends the recording.
        std::raise(SIGABRT);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The process must still die by a signal after the recording has been ended. An ordinary exit
    // would fail here, and the status then shows which code it left with.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    std::string error;
    const auto recording = Recording::load(file, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->endReason, "crash");
    EXPECT_EQ(recording->frameCount, 25);
}

}  // namespace
}  // namespace engine
