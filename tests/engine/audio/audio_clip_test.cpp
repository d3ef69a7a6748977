/*
 * Checks what loading an audio clip reads from WAV and Ogg Vorbis files: duration, sample rate and
 * channel count. Each test writes small files into its own directory, which is a root of its
 * Resources, and loads them by path without the extension. WAV bytes come from the testwav
 * helpers, while Ogg pages are put together by hand here, holding filler where real sound would
 * be. Files that cannot be used must give a null clip and a log line with the reason.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "tests/engine/audio/test_wav.h"

using namespace engine;

namespace {

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("altrix-clips-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a killed run with the same process id may have left, so no old file can be
        // found in place of a new one.
        std::filesystem::remove_all(dir);
        resources.addRoot(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    Resources resources;
};

// An Ogg page header with the given granule position, followed by its one packet.
std::string oggPage(uint64_t granule, const std::string& packet) {
    // The packet's length goes into a single byte as one segment. In Ogg a segment of 255 means
    // that the packet continues, so packets must stay below 255 bytes; the longest used here has
    // 200.
    std::string page = "OggS";
    page += '\0';
    page += '\0';
    // Lowest byte first: 66150 is 0x10266 and becomes 66 02 01 followed by five zero bytes.
    for (int i = 0; i < 8; ++i) page += static_cast<char>((granule >> (8 * i)) & 0xff);
    page += std::string(12, '\0');  // serial, sequence, checksum: not read
    page += static_cast<char>(1);
    page += static_cast<char>(packet.size());
    return page + packet;
}

// The first packet of a Vorbis stream: type byte 1, the word vorbis, version 0, channels and rate.
// The remaining 14 bytes are zero filler.
std::string vorbisIdentification(int channels, uint32_t rate) {
    std::string packet = "\x01vorbis";
    testwav::put32(packet, 0);
    packet += static_cast<char>(channels);
    testwav::put32(packet, rate);
    packet += std::string(14, '\0');
    return packet;
}

}  // namespace

TEST_F(AudioClipTest, WavHeaderGivesDurationWithoutDecoding) {
    struct Case {
        const char* name;
        testwav::Options wav;
        double duration;
    };
    // The "abc" chunk has an odd length, and RIFF pads such chunks to an even one, so a reader
    // that skips only 3 bytes misses the data chunk. The last case declares ten million data bytes
    // but holds half a second, so the duration has to follow the bytes really present.
    const Case cases[] = {
        {"mono", {0.25, 22050, 1, "", 0}, 0.25},
        {"stereo", {1.0, 44100, 2, "", 0}, 1.0},
        {"oddChunkBeforeData", {0.5, 8000, 1, "abc", 0}, 0.5},
        {"dataSizeBeyondTheFile", {0.5, 8000, 1, "", 10'000'000}, 0.5},
    };
    for (const Case& c : cases) {
        testwav::writeWav(dir / "Audio" / (std::string(c.name) + ".wav"), c.wav);
        auto clip = resources.load<AudioClip>(std::string("Audio/") + c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->name, c.name);
        EXPECT_NEAR(clip->duration, c.duration, 1e-3) << c.name;
        EXPECT_EQ(clip->sampleRate, c.wav.sampleRate) << c.name;
        EXPECT_EQ(clip->channels, c.wav.channels) << c.name;
        EXPECT_EQ(resources.load<AudioClip>(std::string("Audio/") + c.name), clip) << "cached and shared";
    }
}

TEST_F(AudioClipTest, MalformedFilesAreLoggedWithTheirPathAndYieldNothing) {
    // The RIFF size 12 covers "WAVE", "data" and the data chunk's own zero size, four bytes each.
    std::string noFmt = "RIFF";
    testwav::put32(noFmt, 12);
    noFmt += "WAVEdata";
    testwav::put32(noFmt, 0);
    std::string zeroChannels = testwav::wavBytes({});
    // Byte 22 is the low byte of the channel count: 12 bytes of RIFF header, 8 of chunk header and
    // 2 of format tag come before it.
    zeroChannels[22] = 0;
    // 36 bytes are the RIFF header (12) and the whole fmt chunk (8 + 16), so the file stops just
    // before its data chunk.
    const std::string noData = testwav::wavBytes({}).substr(0, 36);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a RIFF/WAVE file"}, {"text", "hello, not a sound", "not a RIFF/WAVE file"},
        {"noFmt", noFmt, "no fmt chunk"},      {"zeroChannels", zeroChannels, "without channels"},
        {"noData", noData, "no data chunk"},
    };
    for (const Case& c : cases) {
        testwav::writeFile(dir / "Audio" / (std::string(c.name) + ".wav"), c.bytes);
        // A new capture for each case, so a reason logged for an earlier file cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_EQ(resources.load<AudioClip>(std::string("Audio/") + c.name), nullptr) << c.name;
        EXPECT_TRUE(log.contains((dir / "Audio" / (std::string(c.name) + ".wav")).string())) << log.text();
        EXPECT_TRUE(log.contains(c.reason)) << c.name << ": " << log.text();
    }
}

TEST_F(AudioClipTest, OggVorbisDurationComesFromTheLastGranulePosition) {
    // The last page of a stream may end no packet (granule -1): the page before it counts.
    const std::string stream = oggPage(0, vorbisIdentification(2, 44100)) +
                               oggPage(0, std::string(200, 'x')) + oggPage(66150, std::string(200, 'y')) +
                               oggPage(~uint64_t{0}, std::string(50, 'z'));
    testwav::writeFile(dir / "Audio" / "tune.ogg", stream);
    auto clip = resources.load<AudioClip>("Audio/tune");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 2);
    // 66150 samples at 44100 a second are 1.5 seconds. Taking the final page's granule of all ones
    // as a position would give an absurd length.
    EXPECT_NEAR(clip->duration, 1.5, 1e-9);

    // The pages are well formed, but the first packet names another codec, so the refusal must
    // come from looking at the packet and not only at the Ogg framing.
    std::string opus = "OpusHead";
    opus += std::string(11, '\0');
    testwav::writeFile(dir / "Audio" / "opus.ogg", oggPage(0, opus) + oggPage(48000, "q"));
    LogCapture log;
    EXPECT_EQ(resources.load<AudioClip>("Audio/opus"), nullptr);
    EXPECT_TRUE(log.contains("not an Ogg Vorbis stream")) << log.text();
}
