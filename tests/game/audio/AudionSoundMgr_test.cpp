/*
 * Runs the game's sound manager in a real scene and reads the outcome from an audio backend that
 * records calls and channel states. A play request passes from the manager to one of the audio
 * sources on its node, and from there to that source's backend channel, where the tests look. The
 * manager is built on the first call of Instance(), so services, clips and stored switches must be
 * in place before it. Effects take numbered slots in turn, while music has a source and a mute
 * switch of its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/recording_backend.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/scene.h"
#include "engine/storage/stored_settings.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "tests/engine/audio/test_wav.h"

using namespace game;
using engine::AudioCall;

namespace {

// A scene with a settings store, a recording audio backend and a few clips.
class SoundMgr : public ::testing::Test {
protected:
    // The order matters: files are written before the scene looks for them, and the settings and
    // audio services exist before a test first asks for the manager. PlayerPrefsMgr outlives a
    // scene, so it is reset here as well as in TearDown.
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("altrix-soundmgr-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        for (const char* name : {"BgMusic", "uiClick", "slidePath", "eatCoin"})
            testwav::writeWav(dir / "assets" / "Audio" / (std::string(name) + ".wav"));
        PlayerPrefsMgr::Reset();
        scene = std::make_unique<engine::Scene>();
        scene->resources().addRoot(dir / "assets");
        settings = &scene->addService<engine::StoredSettings>(dir / "settings.db");
        // The pointer form of the cast gives null, not an exception, if the backend is of another
        // kind.
        backend = dynamic_cast<engine::RecordingAudioBackend*>(
            &scene->addService<engine::Audio>(engine::AudioBackendKind::Recording).backend());
    }
    // The scene goes first, because its settings service uses a file in the folder removed last.
    void TearDown() override {
        scene.reset();
        PlayerPrefsMgr::Reset();
        std::filesystem::remove_all(dir);
    }

    // Goes from slot number to source to backend channel, as the two numberings need not agree.
    // The index is not checked, so pass only 0 to 14. The call builds the manager if there is none
    // yet.
    const engine::RecordingAudioBackend::Channel& slot(int32_t soundid) {
        return backend->channel(AudionSoundMgr::Instance().sounds[static_cast<size_t>(soundid)]->channel());
    }
    const engine::RecordingAudioBackend::Channel& musicChannel() {
        return backend->channel(AudionSoundMgr::Instance().music->channel());
    }
    std::shared_ptr<engine::AudioClip> clip(const char* name) { return AudionSoundMgr::LoadClip(name); }

    std::filesystem::path dir;
    std::unique_ptr<engine::Scene> scene;
    // This and the backend pointer refer to services of the scene and do not own them; they are
    // valid only from SetUp until TearDown.
    engine::StoredSettings* settings = nullptr;
    engine::RecordingAudioBackend* backend = nullptr;
};

}  // namespace

TEST_F(SoundMgr, FirstUseBuildsTheManagerNodeWithMusicAndFifteenEffectSources) {
    AudionSoundMgr& mgr = AudionSoundMgr::Instance();
    EXPECT_EQ(mgr.node().name(), "AudionSoundMgr");
    EXPECT_TRUE(mgr.node().keepAcrossScenes());
    EXPECT_EQ(mgr.node().getComponents<engine::AudioSource>().size(), 16u);
    ASSERT_TRUE(mgr.music);
    EXPECT_FLOAT_EQ(mgr.music->volume(), 0.1f);
    EXPECT_FALSE(mgr.music->mute());
    for (const auto& s : mgr.sounds) {
        ASSERT_TRUE(s);
        EXPECT_EQ(&s->node(), &mgr.node());
        EXPECT_FALSE(s->mute());
    }
    EXPECT_EQ(mgr.now_soundid, 0);

    // A second manager destroys its own node; the first stays the instance.
    engine::Node& extra = scene->createNode("Extra");
    extra.addComponent<AudionSoundMgr>();
    // The extra node is looked up only after a frame has run, by which time it must be gone.
    scene->frame(1.0f / 60);
    EXPECT_EQ(&AudionSoundMgr::Instance(), &mgr);
    EXPECT_EQ(scene->find("Extra"), nullptr);
}

TEST_F(SoundMgr, CreationMutesFromTheStoredProfileSwitches) {
    struct Case {
        bool Ismusic, Issound;
    };
    // The switches are read when the manager is created, so each combination needs a fresh scene.
    // The first TearDown discards the one the framework set up, and the framework's own TearDown
    // clears the last.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        TearDown();
        SetUp();
        // Must come before Instance(). A stored 1 means the sound is on, so the expected mute flag
        // is the inverse.
        settings->store().setInt("Ismusic", c.Ismusic ? 1 : 0);
        settings->store().setInt("Issound", c.Issound ? 1 : 0);
        AudionSoundMgr& mgr = AudionSoundMgr::Instance();
        EXPECT_EQ(mgr.music->mute(), !c.Ismusic) << c.Ismusic << c.Issound;
        for (const auto& s : mgr.sounds) EXPECT_EQ(s->mute(), !c.Issound) << c.Ismusic << c.Issound;
    }
}

TEST_F(SoundMgr, EffectsRotateThroughTheFifteenSlotsWithoutLookingForAFreeOne) {
    AudionSoundMgr& mgr = AudionSoundMgr::Instance();
    const int32_t rolling = mgr.Play_Sound(clip("slidePath"), true, 1);
    EXPECT_EQ(rolling, 0) << "the first effect of the process";
    int32_t last = rolling;
    // Fourteen more plays take slots 1 to 14, which brings the turn back to slot 0 although the
    // looping effect still plays there.
    for (int i = 2; i <= 15; ++i) last = mgr.Play_Sound(clip("eatCoin"), false, 1);
    EXPECT_EQ(last, 14) << "the fifteenth";
    EXPECT_TRUE(slot(0).playing) << "the looping effect still holds slot 0";
    EXPECT_EQ(slot(0).clip->name, "slidePath");

    EXPECT_EQ(mgr.Play_Sound(clip("uiClick"), false, 0.5f), 0) << "the sixteenth wraps to 0";
    EXPECT_EQ(slot(0).clip->name, "uiClick") << "and replaces the looping clip";
    EXPECT_FALSE(slot(0).loop);
    EXPECT_FLOAT_EQ(slot(0).volume, 0.5f);

    // The looping effect's caller still holds slot 0 and stops whatever plays there now.
    mgr.stop_sound(rolling);
    EXPECT_FALSE(slot(0).playing);
    EXPECT_EQ(mgr.sounds[0]->clip(), nullptr);
    // The wrapped play moved the turn on to 1, and stopping slot 0 does not hand it back.
    EXPECT_EQ(mgr.now_soundid, 1);
}

TEST_F(SoundMgr, SlotNumbersOutsideThePoolAreIgnored) {
    AudionSoundMgr& mgr = AudionSoundMgr::Instance();
    mgr.Play_Sound(clip("slidePath"), true, 1);
    // Drops the calls made by the play above, so whatever is recorded next comes from the bad slot
    // numbers.
    backend->clearCalls();
    // -1 and 15 lie just outside the valid range of 0 to 14; the other two are far from it.
    for (int32_t soundid : {-999, -1, 15, 1000}) {
        mgr.stop_sound(soundid);
        mgr.change_soundvolume(soundid, 0.2f);
    }
    EXPECT_TRUE(backend->calls().empty());
    EXPECT_TRUE(slot(0).playing);

    // A valid number does reach the channel, so the silence above is not due to the volume call
    // doing nothing.
    mgr.change_soundvolume(0, 0.3f);
    EXPECT_FLOAT_EQ(slot(0).volume, 0.3f);
}

TEST_F(SoundMgr, StopAllSoundsEndsLoopingEffectsAndLeavesTheMusic) {
    AudionSoundMgr& mgr = AudionSoundMgr::Instance();
    mgr.Play_Music(clip("BgMusic"), true);
    const int32_t a = mgr.Play_Sound(clip("slidePath"), true, 1);
    const int32_t b = mgr.Play_Sound(clip("slidePath"), true, 1);
    mgr.stop_all_sounds();
    for (int32_t s = 0; s < AudionSoundMgr::SlotCount; ++s) {
        EXPECT_FALSE(slot(s).playing) << s;
        // The clip is released too, so a stopped slot is empty and not merely paused.
        EXPECT_EQ(mgr.sounds[static_cast<size_t>(s)]->clip(), nullptr) << s;
    }
    EXPECT_TRUE(musicChannel().playing);
    mgr.stop_sound(a);  // the callers' slots now refer to empty slots
    // A volume change on an emptied slot must not start it again.
    mgr.change_soundvolume(b, 0.5f);
    EXPECT_FALSE(slot(a).playing);
    EXPECT_FALSE(slot(b).playing);
}

TEST_F(SoundMgr, EffectsSwitchOffPlaysSilentlyAndOnUnmutesEverySlotAtOnce) {
    AudionSoundMgr& mgr = AudionSoundMgr::Instance();
    mgr.Play_Music(clip("BgMusic"), true);
    // The argument says whether effects are on, the reverse of what the name suggests: false
    // mutes, true unmutes. set_music_mute works the same way.
    mgr.set_sound_mute(false);
    const int32_t rolling = mgr.Play_Sound(clip("slidePath"), true, 1);
    mgr.Play_Sound(clip("uiClick"), false, 1);
    // A muted effect is still started, so a looping one can be heard once the switch goes back on,
    // without a new play.
    EXPECT_TRUE(slot(rolling).playing);
    for (int32_t s = 0; s < AudionSoundMgr::SlotCount; ++s) EXPECT_FALSE(slot(s).audible()) << s;
    EXPECT_TRUE(musicChannel().audible()) << "the music has its own switch";

    backend->clearCalls();
    mgr.set_sound_mute(true);
    EXPECT_TRUE(slot(rolling).audible());
    EXPECT_TRUE(slot(1).audible());
    // The 13 slots that were never used are unmuted as well, and the music source is not touched.
    ASSERT_EQ(backend->calls().size(), 15u) << "one unmute per slot, no new plays";
    for (const AudioCall& call : backend->calls()) {
        EXPECT_EQ(call.kind, AudioCall::Kind::Mute);
        EXPECT_FALSE(call.muted);
    }
}

TEST_F(SoundMgr, MusicPlaysAtOneTenthReplacesTheTuneAndHasItsOwnSwitch) {
    AudionSoundMgr& mgr = AudionSoundMgr::Instance();
    // The first tune does not loop, so the checks below show that the second play replaced the
    // loop flag along with the clip.
    mgr.Play_Music(clip("uiClick"), false);
    mgr.Play_Music(clip("BgMusic"), true);
    EXPECT_EQ(musicChannel().clip->name, "BgMusic");
    EXPECT_TRUE(musicChannel().loop);
    // Play_Music takes no volume; the music keeps the 0.1 its source has from creation.
    EXPECT_FLOAT_EQ(musicChannel().volume, 0.1f);

    mgr.set_music_mute(false);
    EXPECT_TRUE(musicChannel().playing);
    EXPECT_FALSE(musicChannel().audible());
    mgr.Play_Sound(clip("eatCoin"), false, 1);
    EXPECT_TRUE(slot(0).audible()) << "effects keep their own switch";
    mgr.set_music_mute(true);
    EXPECT_TRUE(musicChannel().audible());

    // Unlike muting, stopping ends playback and lets go of the clip.
    mgr.stop_music();
    EXPECT_FALSE(musicChannel().playing);
    EXPECT_EQ(mgr.music->clip(), nullptr);
}

TEST_F(SoundMgr, EveryPlayIsTraced) {
    const auto traceFile = dir / "trace.jsonl";
    ASSERT_TRUE(engine::trace::open(traceFile));
    AudionSoundMgr& mgr = AudionSoundMgr::Instance();
    mgr.Play_Music(clip("BgMusic"), true);
    mgr.Play_Sound(clip("uiClick"), false, 0.3f);
    mgr.Play_Sound(nullptr, false, 1);
    // Closed before reading, so that the records are complete in the file.
    engine::trace::close();

    std::ifstream in(traceFile);
    std::vector<nlohmann::json> sounds;
    for (std::string line; std::getline(in, line);) {
        auto record = nlohmann::json::parse(line);
        // The trace may hold records of other kinds, so only sound records are counted.
        if (record["kind"] == "sound") sounds.push_back(record);
    }
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["clip"], "BgMusic");
    // Music has no slot in the pool and is traced as -1.
    EXPECT_EQ(sounds[0]["slot"], -1);
    EXPECT_EQ(sounds[0]["loop"], true);
    // Compared as doubles: 0.1f widened directly would be about 0.1000000015 and fail, so the
    // trace has to carry the short decimal value.
    EXPECT_DOUBLE_EQ(sounds[0]["volume"].get<double>(), 0.1);
    EXPECT_EQ(sounds[1]["clip"], "uiClick");
    EXPECT_EQ(sounds[1]["slot"], 0);
    EXPECT_EQ(sounds[1]["loop"], false);
    EXPECT_DOUBLE_EQ(sounds[1]["volume"].get<double>(), 0.3);
    // A play without a clip is still traced, with a null name, and uses up slot 1.
    EXPECT_TRUE(sounds[2]["clip"].is_null());
    EXPECT_EQ(sounds[2]["slot"], 1);
}

TEST_F(SoundMgr, MissingClipIsLoggedAndStillTakesItsTurn) {
    AudionSoundMgr& mgr = AudionSoundMgr::Instance();
    engine::LogCapture log;
    auto missing = AudionSoundMgr::LoadClip("NoSuchClip");
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(log.contains("Audio/NoSuchClip")) << log.text();
    // The null clip gets slot 0 and moves the turn on, which is why the next effect lands in slot
    // 1.
    EXPECT_EQ(mgr.Play_Sound(missing, false, 1), 0);
    EXPECT_FALSE(slot(0).playing);
    EXPECT_EQ(mgr.Play_Sound(clip("uiClick"), false, 1), 1);
    // Shared pointers compare by address, so equality means both loads returned the same clip
    // object and not two equal copies.
    EXPECT_EQ(AudionSoundMgr::LoadClip("uiClick"), clip("uiClick")) << "shared through the resources";
}
