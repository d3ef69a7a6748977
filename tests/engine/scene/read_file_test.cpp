#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/resources.h"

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

}  // namespace
}  // namespace engine
