// The phone build's assets: the packing step's folder, unpacked through SDL's file API as the APK's
// assets are, gives back every file of the game; a manifest that would write outside the target or
// lists what is not there is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/asset_unpack.h"

namespace engine {
namespace {

// Reads in binary mode so that comparisons cover the exact bytes; a file that cannot be opened
// reads as an empty string.
std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test an empty folder of its own with a `packed` subfolder for hand-made assets. The
// target `out` is not created here, so unpacking has to make it.
class AssetUnpack : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Tests within one
        // process share the path, which is why it is removed before use as well as after.
        dir = std::filesystem::temp_directory_path() / ("altrix-unpack-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "packed");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(AssetUnpack, GivesBackEveryPackedFileOfTheGame) {
    const std::filesystem::path packed = PACKED_ASSETS;
    std::string error;
    ASSERT_TRUE(unpackAssets(packed.string() + "/", dir / "out", error)) << error;
    std::ifstream manifest(packed / "asset-manifest.txt");
    std::string line;
    int files = 0;
    while (std::getline(manifest, line)) {
        // A manifest line is a size, a space and a path. Splitting at the first space keeps any
        // later spaces in the path.
        const auto space = line.find(' ');
        const auto out = dir / "out" / line.substr(space + 1);
        ASSERT_TRUE(std::filesystem::exists(out)) << out;
        EXPECT_EQ(std::filesystem::file_size(out), std::stoull(line.substr(0, space))) << out;
        ++files;
    }
    EXPECT_GT(files, 100);
    EXPECT_EQ(contentOf(dir / "out/Scenes/Start.json"),
              contentOf(ALTRIX_SOURCE_DIR "/assets/Scenes/Start.json"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out/GameLevels/Sky_Levels/Level150.json"))
        << "the generated pieces are packed";

    // A file left short by an interrupted copy is written again; whole ones are kept.
    std::ofstream(dir / "out/Scenes/Start.json", std::ios::trunc) << "{";
    ASSERT_TRUE(unpackAssets(packed.string() + "/", dir / "out", error)) << error;
    EXPECT_EQ(contentOf(dir / "out/Scenes/Start.json"),
              contentOf(ALTRIX_SOURCE_DIR "/assets/Scenes/Start.json"));
}

// `message` is only a part of the expected error, so the rest of its wording may change.
struct BadManifest {
    const char* name;
    const char* manifest;
    const char* message;
};

// AssetUnpack already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RefusedManifest : public AssetUnpack, public ::testing::WithParamInterface<BadManifest> {};

TEST_P(RefusedManifest, StopsWithTheReason) {
    // The file is three bytes long, so a manifest line "3 a.txt" is valid and "4 a.txt" fails on
    // the size alone.
    std::ofstream(dir / "packed/a.txt") << "abc";
    std::ofstream(dir / "packed/asset-manifest.txt") << GetParam().manifest;
    std::string error;
    EXPECT_FALSE(unpackAssets((dir / "packed").string() + "/", dir / "out", error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // "../escaped.txt" taken from `out` would land here, directly in the test's folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "escaped.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    AssetUnpack, RefusedManifest,
    ::testing::Values(BadManifest{"LeavesTheTarget", "3 a.txt\n3 ../escaped.txt\n", "malformed at line 2"},
                      BadManifest{"AbsolutePath", "3 /tmp/escaped.txt\n", "malformed at line 1"},
                      BadManifest{"NoSize", "a.txt\n", "malformed at line 1"},
                      BadManifest{"WrongSize", "4 a.txt\n", "cannot read the packed asset a.txt"},
                      BadManifest{"MissingFile", "3 b.txt\n", "cannot read the packed asset b.txt"}),
    [](const auto& test) { return std::string(test.param.name); });

// The packed folder exists but is empty, so the error has to name the manifest itself.
TEST_F(AssetUnpack, WithoutAManifestNothingIsUnpacked) {
    std::string error;
    EXPECT_FALSE(unpackAssets((dir / "packed").string() + "/", dir / "out", error));
    EXPECT_NE(error.find("asset-manifest.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
