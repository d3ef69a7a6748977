// Runs the synthesiser executable itself, as the build does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own and runs the tool there through the shell, keeping what
// it prints in log.txt. Each run overwrites that log, so read it before the next run.
class SoundTool : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run side by side apart. Clearing the
        // directory first removes leftovers of a run that ended before TearDown.
        root_ = fs::temp_directory_path() /
                ("altrix_sound_" + std::to_string(::getpid()) + "_" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    int run(const fs::path& definitions, const fs::path& output) const {
        // The quotes keep paths with spaces whole. "2>&1" has to follow the redirection to the
        // file, or error messages would miss the log.
        const std::string command = std::string("\"") + ALTRIX_SOUND_TOOL + "\" --definitions \"" +
                                    definitions.string() + "\" --output \"" + output.string() + "\" > \"" +
                                    (root_ / "log.txt").string() + "\" 2>&1";
        // This is the status from the shell, not the plain exit code, so callers compare it with
        // zero and nothing else.
        return std::system(command.c_str());
    }

    std::string log() const { return read(root_ / "log.txt"); }

    static std::string read(const fs::path& path) {
        // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as
        // an empty string.
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    fs::path root_;
};

const fs::path committedDefinitions = fs::path(ALTRIX_SOURCE_DIR) / "tools" / "sound" / "clips.json";

// The build's copy came from a run of its own, so one more run shows that two runs agree.
TEST_F(SoundTool, SameDefinitionsGiveTheSameFilesAsTheBuild) {
    ASSERT_EQ(run(committedDefinitions, root_ / "a"), 0) << log();
    const fs::path built = fs::path(ALTRIX_BINARY_DIR) / "assets" / "Audio";
    int compared = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "a")) {
        const std::string name = entry.path().filename().string();
        // A clip absent from the build's directory reads as empty and so shows up as a difference.
        EXPECT_EQ(read(entry.path()), read(built / name)) << name << " differs from the build's copy";
        ++compared;
    }
    // The loop visits just the files this run wrote, so without the count an empty or incomplete
    // output would pass.
    EXPECT_EQ(compared, 30);
}

// The first text breaks off before its brackets close, so it fails as JSON; the second is valid
// JSON with a misspelt field, so it fails in the definitions' reader.
TEST_F(SoundTool, BrokenDefinitionsFailWithAClearLineAndWriteNothing) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"clips": [{"name": "beep", "seconds": 0.1, "layers": [{"wave": "sine", "frequency": 440})",
         "is not valid JSON"},
        {R"({"clips": [{"name": "beep", "seconds": 0.1, "layers": [{"wave": "sine", "frequncy": 440}]}]})",
         "clip \"beep\" layer 1 has an unknown field \"frequncy\""},
    };
    for (const auto& broken : cases) {
        const fs::path definitions = root_ / "broken.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the tool starts.
        std::ofstream(definitions) << broken.text;
        EXPECT_NE(run(definitions, root_ / "out"), 0) << broken.text;
        EXPECT_NE(log().find(broken.expected), std::string::npos) << log();
        EXPECT_FALSE(fs::exists(root_ / "out" / "beep.wav"));
    }
}

}  // namespace
