/*
 * Checks AudioSource through the calls it makes on a recording backend, which notes them and plays
 * nothing. The fixture writes two short clips, adds the Audio service to a scene and keeps a
 * pointer to its backend; sources are then components on nodes of that scene. Tests drive a
 * source, step the scene by fixed frames so that sounds can run out, and compare the source's own
 * state with the backend's channels and call list. The tests at the end cover a source without the
 * service and the limit on the backend's list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_backend.h"
#include "engine/audio/register.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "tests/engine/audio/test_wav.h"

using namespace engine;
using Kind = AudioCall::Kind;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("altrix-sources-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        testwav::writeWav(dir / "Audio" / "tone.wav", {0.25, 22050, 1, "", 0});
        testwav::writeWav(dir / "Audio" / "chime.wav", {0.5, 22050, 1, "", 0});
        scene.resources().addRoot(dir);
        audio = &scene.addService<Audio>(AudioBackendKind::Recording);
        // The tests need the list of calls, which belongs to the recording type, so a backend of
        // another type stops the test here instead of crashing on a null pointer later.
        backend = dynamic_cast<RecordingAudioBackend*>(&audio->backend());
        ASSERT_NE(backend, nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Asking twice for the same name gives the same shared clip, and tests rely on that when they
    // compare clips or set the same one again.
    std::shared_ptr<AudioClip> clip(const char* name) {
        return scene.resources().load<AudioClip>(std::string("Audio/") + name);
    }
    AudioSource& source(const char* nodeName = "Speaker") {
        return scene.createNode(nodeName).addComponent<AudioSource>();
    }
    // Steps of 1/60 second: the 0.25 s tone lasts 15 frames and the 0.5 s chime 30.
    void frames(int count) {
        for (int i = 0; i < count; ++i) scene.frame(1.0f / 60);
    }

    std::filesystem::path dir;
    Scene scene;
    Audio* audio = nullptr;
    RecordingAudioBackend* backend = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, EveryCallReachesTheBackendOnTheSourcesChannel) {
    AudioSource& a = source("A");
    AudioSource& b = source("B");
    EXPECT_EQ(a.channel(), 0);
    EXPECT_EQ(b.channel(), 1);

    // Choosing a clip or loop on a silent source reaches no channel by itself; both travel with
    // the play call. Volume is sent at once and again with the play, so the eight calls here leave
    // six records.
    b.setClip(clip("chime"));
    b.setLoop(true);
    b.setVolume(0.5f);
    b.play();
    b.setMute(true);
    b.setMute(false);
    b.setVolume(0.25f);
    b.stop();

    const std::vector<AudioCall> expected = {
        {Kind::Volume, 1, "", false, 0.5f, false},  {Kind::Play, 1, "chime", true, 0.5f, false},
        {Kind::Mute, 1, "", false, 0, true},        {Kind::Mute, 1, "", false, 0, false},
        {Kind::Volume, 1, "", false, 0.25f, false}, {Kind::Stop, 1, "", false, 0, false},
    };
    EXPECT_EQ(backend->calls(), expected);
    EXPECT_FALSE(b.isPlaying());
}

TEST_F(AudioSourceTest, MutedSourceKeepsPlayingSilentlyAndUnmutesAtOnce) {
    AudioSource& s = source();
    s.setClip(clip("chime"));
    s.setLoop(true);
    // Muting comes before the play on purpose: the play call has to carry the muted state, or the
    // sound would be heard until a later mute arrived.
    s.setMute(true);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(backend->channel(s.channel()).audible());
    EXPECT_TRUE(backend->calls().back().muted) << "the play itself starts muted";

    // 30 frames are one full length of the chime, so the source is still playing only because it
    // loops.
    frames(30);
    backend->clearCalls();
    s.setMute(false);
    EXPECT_TRUE(backend->channel(s.channel()).audible());
    ASSERT_EQ(backend->calls().size(), 1u) << "unmuting needs no new play";
    EXPECT_EQ(backend->calls()[0].kind, Kind::Mute);
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsDurationOnTheRunClockLoopsDoNot) {
    AudioSource& once = source("Once");
    AudioSource& looping = source("Loop");
    once.setClip(clip("tone"));  // 0.25 s = 15 frames
    looping.setClip(clip("tone"));
    looping.setLoop(true);
    scene.setTimeScale(0);  // sound follows the run clock, not game time
    once.play();
    looping.play();
    // After 14 frames 0.233 s have passed, after 16 frames 0.267 s. Frame 15 falls right on the
    // clip's 0.25 s, where rounding of the summed steps could decide either way, so it is not
    // tested.
    frames(14);
    EXPECT_TRUE(once.isPlaying());
    frames(2);
    EXPECT_FALSE(once.isPlaying());
    frames(120);
    EXPECT_TRUE(looping.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndANewClipStopsTheOldOne) {
    AudioSource& s = source();
    s.setClip(clip("tone"));
    s.play();
    frames(10);
    // By the check below 20 frames have passed since the first play, more than the clip's 15, but
    // only 10 since this one.
    s.play();
    frames(10);
    EXPECT_TRUE(s.isPlaying()) << "the second play restarted the 15-frame clip";

    backend->clearCalls();
    // A different clip stops the sound and does not start the new one; that takes another play.
    s.setClip(clip("chime"));
    ASSERT_EQ(backend->calls().size(), 1u);
    EXPECT_EQ(backend->calls()[0].kind, Kind::Stop);
    EXPECT_FALSE(s.isPlaying());
    s.setClip(clip("chime"));
    EXPECT_EQ(backend->calls().size(), 1u) << "the same clip again changes nothing";
}

TEST_F(AudioSourceTest, DestroyingTheNodeStopsTheSoundAndFreesItsChannel) {
    AudioSource& doomed = source("Doomed");
    AudioSource& other = source("Other");
    doomed.setClip(clip("chime"));
    doomed.setLoop(true);
    doomed.play();
    // Copied now because the component is gone after the next frame and must not be asked any
    // more.
    const int channel = doomed.channel();
    doomed.node().destroy();
    EXPECT_TRUE(backend->isPlaying(channel)) << "destruction waits for the end of the frame";
    frames(1);
    EXPECT_FALSE(backend->isPlaying(channel));
    EXPECT_EQ(backend->calls().back(), (AudioCall{Kind::Stop, channel, "", false, 0, false}));

    AudioSource& next = source("Next");
    EXPECT_EQ(next.channel(), channel) << "the freed channel is reused";
    EXPECT_NE(other.channel(), channel);
    // Three sources were created but only two channels exist, as the third took over the freed
    // one.
    EXPECT_EQ(audio->channelCount(), 2);
}

TEST_F(AudioSourceTest, DisabledOrInactiveSourcesDoNotPlay) {
    AudioSource& s = source();
    s.setClip(clip("chime"));
    s.setLoop(true);
    s.play();
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying()) << "disabling stops";
    backend->clearCalls();
    s.play();
    EXPECT_TRUE(backend->calls().empty());

    Node& hidden = scene.createNode("Hidden");
    // Inactive before the component is added, so the source never gets a channel and keeps -1, and
    // its play has nowhere to go.
    hidden.setActive(false);
    AudioSource& off = hidden.addComponent<AudioSource>();
    off.setClip(clip("chime"));
    off.play();
    EXPECT_EQ(off.channel(), -1);
    EXPECT_FALSE(off.isPlaying());
    EXPECT_TRUE(backend->calls().empty());
}

TEST_F(AudioSourceTest, VolumeIsClampedToTheUnitRange) {
    AudioSource& s = source();
    // NaN is the special case: it compares false with both limits, so a plain clamp would pass it
    // through. It must become 0, in the source as well as in what the backend receives.
    const std::pair<float, float> cases[] = {
        {0.4f, 0.4f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& [in, out] : cases) {
        s.setVolume(in);
        EXPECT_FLOAT_EQ(s.volume(), out) << in;
        EXPECT_FLOAT_EQ(backend->channel(s.channel()).volume, out) << in;
    }
}

TEST_F(AudioSourceTest, TemplateFieldsConfigureTheSourceAndPlayOnAwakeStartsIt) {
    registerAudioComponents(ComponentRegistry::shared());
    testwav::writeFile(dir / "Props" / "Radio.json", R"({"name": "Radio", "components": [
        {"type": "AudioSource", "clip": "Audio/chime", "loop": true, "volume": 0.3, "playOnAwake": true}]})");
    // No frame is run after this, so playOnAwake has to take effect during instantiate, with clip,
    // loop and volume already set from the template.
    Node* radio = scene.instantiate("Props/Radio");
    ASSERT_NE(radio, nullptr);
    auto* s = radio->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip(), clip("chime"));
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(backend->calls().back(), (AudioCall{Kind::Play, s->channel(), "chime", true, 0.3f, false}));
}

// Without the Audio service there is no channel, so calls change only the source's own fields and
// play has no effect.
TEST(AudioSourceWithoutService, KeepsItsSettingsAndStaysSilent) {
    Scene scene;
    AudioSource& s = scene.createNode("Speaker").addComponent<AudioSource>();
    s.setVolume(0.5f);
    s.setMute(true);
    s.play();
    EXPECT_EQ(s.channel(), -1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.mute());
    EXPECT_FLOAT_EQ(s.volume(), 0.5f);
}

// The record of calls grew by every sound of a headless run (about 93 kB a level over 2,600
// levels); it now keeps the latest calls only.
TEST(RecordingBackend, KeepsTheLatestCallsAndNotEveryCallOfALongRun) {
    RecordingAudioBackend backend;
    backend.allocateChannels(1);
    // The volume serves as a counter: whole numbers this small are exact in a float, and the
    // backend stores them unclamped because the clamping is done by AudioSource.
    for (int i = 0; i < 100000; ++i) backend.setVolume(0, static_cast<float>(i));
    // The upper bound of twice kKeptCalls leaves the backend room to drop old calls in batches
    // instead of one with every new call.
    EXPECT_GE(backend.calls().size(), RecordingAudioBackend::kKeptCalls);
    EXPECT_LT(backend.calls().size(), 2 * RecordingAudioBackend::kKeptCalls);
    EXPECT_EQ(backend.calls().back().volume, 99999.0f);
    // If 5000 calls were kept, the first would have to be 95000, as 95000 + 5000 - 1 = 99999. A
    // list that had dropped newer calls and kept older ones would not add up.
    EXPECT_EQ(backend.calls().front().volume + static_cast<float>(backend.calls().size()) - 1, 99999.0f)
        << "the kept calls are the latest, in order";
}
