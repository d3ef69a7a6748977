#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/scene/template.h"

namespace engine {
namespace {

// A configuration path naming a FIFO used to block the start-up for ever in the read.
TEST(ReadFile, ReadsRegularFilesAndRefusesFifosAndOversizeFilesUnread) {
    const auto folder = std::filesystem::temp_directory_path() / ("read-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "plain.json") << "{\"a\": 1}";
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);

    EXPECT_EQ(readFile(folder / "plain.json"), "{\"a\": 1}");
    EXPECT_EQ(readFile(folder / "fifo.json"), std::nullopt);
    EXPECT_EQ(readFile(folder / "plain.json", 4), std::nullopt);
    EXPECT_EQ(readFile(folder / "missing.json"), std::nullopt);
    EXPECT_EQ(readFile(folder), std::nullopt);
    std::filesystem::remove_all(folder);
}

// A broken prop template was parsed and logged again each time it was asked for: four times a
// frame for a prop that every frame instantiates.
TEST(BrokenAssets, ABrokenTemplateFailsOnceWithItsPathAndThenQuietly) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("broken-asset-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Props");
    std::ofstream(folder / "Props/Saw.json") << "{\"name\": \"Saw\", \"children\": [";
    Resources resources;
    resources.addRoot(folder);
    LogCapture log;
    for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(resources.load<Template>("Props/Saw"), nullptr);
    EXPECT_TRUE(log.contains("template " + (folder / "Props/Saw.json").string() + ": malformed JSON"))
        << log.text();
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 2) << log.text();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
