/*
 * Plays generated WAV files through the SDL_mixer backend, by way of the scene, its resources and
 * its audio sources. The fixture writes two short clips into a folder that becomes a resource
 * root. A test then either opens a backend on the dummy driver and hands it to the audio service,
 * or asks the service for a device of its own. Clips end on the mixer's thread in real time, so
 * tests wait for them by polling with a limit, and a log capture shows whether the backend
 * complained.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "tests/engine/audio/test_wav.h"

using namespace engine;

namespace {

// The folder name joins process id and test name, so tests running side by side do not share
// files.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("altrix-mixer-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(dir);
        // The fields are seconds, sample rate, channels, extra chunk and claimed size: a mono clip
        // of 0.1 s here, a stereo one of 0.5 s next.
        testwav::writeWav(dir / "Audio" / "blip.wav", {0.1, 22050, 1, "", 0});
        testwav::writeWav(dir / "Audio" / "hum.wav", {0.5, 44100, 2, "", 0});
        scene.resources().addRoot(dir);
    }
    // Runs before the scene member is destroyed, so the files go while sources and clips still
    // exist.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Waits (bounded) for the mixer's thread to finish a clip.
    static bool endsWithin(const AudioSource& s, std::chrono::milliseconds limit) {
        // A steady clock keeps the limit right when the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (s.isPlaying()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    std::filesystem::path dir;
    Scene scene;
};

}  // namespace

TEST_F(SdlMixerBackendTest, DummyDriverPlaysRealWavClips) {
    std::string error;
    auto device = SdlMixerBackend::open("dummy", error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_EQ(device->driver(), "dummy");
    scene.addService<Audio>(std::move(device));

    AudioSource& hum = scene.createNode("Hum").addComponent<AudioSource>();
    AudioSource& blip = scene.createNode("Blip").addComponent<AudioSource>();
    hum.setClip(scene.resources().load<AudioClip>("Audio/hum"));
    // Looping keeps the 0.5 s clip playing however long the wait for the other source takes.
    hum.setLoop(true);
    blip.setClip(scene.resources().load<AudioClip>("Audio/blip"));
    LogCapture log;
    hum.play();
    blip.play();
    EXPECT_TRUE(hum.isPlaying());
    EXPECT_TRUE(blip.isPlaying());
    // The clip lasts 0.1 s; the 5 s are only slack for a slow machine.
    EXPECT_TRUE(endsWithin(blip, std::chrono::seconds(5))) << "a one-shot ends by itself";

    hum.setMute(true);
    hum.setVolume(0.2f);
    EXPECT_TRUE(hum.isPlaying()) << "muted sources keep playing";
    hum.setMute(false);
    blip.play();
    EXPECT_TRUE(blip.isPlaying()) << "the decoded clip plays again";
    hum.stop();
    EXPECT_FALSE(hum.isPlaying());
    EXPECT_EQ(log.text(), "") << "no errors on the way";
}

TEST_F(SdlMixerBackendTest, LongClipsStreamOneAtATimeAndGiveWayToWhatPlaysNext) {
    // 12 s × 8000 samples × 2 bytes is 192000 bytes of samples: the low rate keeps a long clip
    // small on disk.
    testwav::writeWav(dir / "Audio" / "tune.wav", {12, 8000, 1, "", 0});
    testwav::writeWav(dir / "Audio" / "song.wav", {12, 8000, 1, "", 0});
    std::string error;
    auto device = SdlMixerBackend::open("dummy", error);
    ASSERT_NE(device, nullptr) << error;
    scene.addService<Audio>(std::move(device));
    AudioSource& tune = scene.createNode("Tune").addComponent<AudioSource>();
    AudioSource& song = scene.createNode("Song").addComponent<AudioSource>();
    tune.setClip(scene.resources().load<AudioClip>("Audio/tune"));
    tune.setLoop(true);
    song.setClip(scene.resources().load<AudioClip>("Audio/song"));
    LogCapture log;

    tune.play();
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_TRUE(Mix_PlayingMusic()) << "the long clip goes through the music stream";
    tune.setVolume(0.5f);
    // A volume of -1 asks SDL_mixer for the current value without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    tune.setMute(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_TRUE(tune.isPlaying()) << "muted sources keep playing";

    song.play();
    EXPECT_TRUE(song.isPlaying()) << "a second long clip is decoded while the stream is taken";
    EXPECT_TRUE(tune.isPlaying());

    tune.setClip(scene.resources().load<AudioClip>("Audio/blip"));
    // Without this the short clip would repeat and the wait for its end below would run out.
    tune.setLoop(false);
    tune.play();
    EXPECT_FALSE(Mix_PlayingMusic()) << "a short clip on the music's channel ends the stream";
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_TRUE(endsWithin(tune, std::chrono::seconds(5)));

    // The song has been playing decoded so far; only a new play can move it to the stream, which
    // the tune has given up.
    song.stop();
    song.play();
    EXPECT_TRUE(Mix_PlayingMusic()) << "the free stream takes the next long clip";
    song.stop();
    EXPECT_FALSE(song.isPlaying());
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(log.text(), "") << "no errors on the way";
}

TEST_F(SdlMixerBackendTest, UndecodableClipIsLoggedAndStaysSilent) {
    std::string error;
    auto device = SdlMixerBackend::open("dummy", error);
    ASSERT_NE(device, nullptr) << error;
    scene.addService<Audio>(std::move(device));
    // A valid header over samples in a format the mixer does not know.
    std::string bytes = testwav::wavBytes({});
    // Byte 20 is the low byte of the format tag: 12 bytes of RIFF header, then 8 for the "fmt "
    // name and size.
    bytes[20] = 0x55;
    testwav::writeFile(dir / "Audio" / "odd.wav", bytes);
    auto clip = scene.resources().load<AudioClip>("Audio/odd");
    ASSERT_NE(clip, nullptr) << "the header alone is fine";

    AudioSource& s = scene.createNode("Odd").addComponent<AudioSource>();
    s.setClip(clip);
    LogCapture log;
    s.play();
    // The second play is what puts "logged once" to the test.
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.contains("cannot decode audio clip " + clip->file.string())) << log.text();
    // First and last match at the same place mean a single message; the check before rules out
    // that both found nothing.
    EXPECT_EQ(log.text().find("cannot decode"), log.text().rfind("cannot decode")) << "logged once";
}

TEST_F(SdlMixerBackendTest, DeviceServiceOpensOnThisMachineFallingBackToTheDummyDriver) {
    LogCapture log;
    Audio& audio = scene.addService<Audio>(AudioBackendKind::Device);
    auto* device = dynamic_cast<SdlMixerBackend*>(&audio.backend());
    ASSERT_NE(device, nullptr) << log.text();
    // Either outcome is valid, as it depends on the machine: a fallback has to be announced, a
    // real driver has to open without a word.
    if (device->driver() == "dummy")
        EXPECT_TRUE(log.contains("using the dummy audio driver")) << log.text();
    else
        EXPECT_EQ(log.text(), "");
}

// The device opens on its own thread after the first frame; sources made before it is open keep
// their channels, and the first sound waits for the device instead of being lost.
TEST_F(SdlMixerBackendTest, DeviceOpenedAfterTheFirstFrameServesSourcesMadeBeforeIt) {
    LogCapture log;
    Audio& audio = scene.addService<Audio>(AudioBackendKind::Device);
    AudioSource& hum = scene.createNode("Hum").addComponent<AudioSource>();
    AudioSource& blip = scene.createNode("Blip").addComponent<AudioSource>();
    EXPECT_EQ(audio.channelCount(), 2);
    scene.frame(1.0f / 60);
    hum.setClip(scene.resources().load<AudioClip>("Audio/hum"));
    hum.setLoop(true);
    hum.play();
    blip.setClip(scene.resources().load<AudioClip>("Audio/blip"));
    blip.play();
    ASSERT_NE(dynamic_cast<SdlMixerBackend*>(&audio.backend()), nullptr) << log.text();
    EXPECT_TRUE(hum.isPlaying()) << log.text();
    EXPECT_TRUE(endsWithin(blip, std::chrono::seconds(5)));
    EXPECT_TRUE(hum.isPlaying()) << "the other channel plays on";
    // Looks for failures only, not for an empty log, because a fallback to the dummy driver leaves
    // a message too.
    EXPECT_EQ(log.text().find("cannot"), std::string::npos) << log.text();
}
