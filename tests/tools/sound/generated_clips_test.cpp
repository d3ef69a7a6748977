// Checks the clips the build generated, as the game will load them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "signal_measures.h"
#include "wav_reader.h"

namespace sound_test {
namespace {

struct ClipUse {
    const char* name;
    bool loop;
    double minSeconds;
    double maxSeconds;
    double playedAt = 1.0;  // the volume the game plays it at
};

// Every clip of the sound catalogue, whether the game loops it, how long it may sensibly be, and
// (where it is not 1) the volume the game plays it at.
const ClipUse clipUses[] = {
    {"BgMusic", true, 30.0, 180.0, 0.1},
    {"uiClick", false, 0.03, 0.3},
    {"AwardClick", false, 0.3, 2.5},
    {"TurntableClick", false, 4.5, 6.0},  // the wheel spins 5 s
    {"AddCoin", false, 0.1, 0.8},
    {"gameWin", false, 1.0, 4.0, 0.3},
    {"respawnBall", false, 0.15, 1.5},
    {"breach", false, 0.3, 2.0},
    {"Fallintowater", false, 0.4, 2.5},
    {"BianClip", false, 0.3, 2.0},
    {"obstacle", false, 0.1, 1.0},
    {"zhuzicollision", false, 0.1, 1.0},
    {"ballcollision", false, 0.1, 1.0},
    {"slidePath", true, 0.5, 8.0},
    {"slidePipe", true, 0.5, 8.0},
    {"Open_Ball", false, 0.2, 1.5},
    {"eatCoin", false, 0.2, 1.2},
    {"eatKey", false, 0.3, 1.5},
    {"spawnPoint", false, 0.4, 2.5},
    {"Elasticforce", false, 0.2, 1.5},
    {"SpringClip", false, 0.2, 1.5},
    {"TongClip", false, 0.2, 1.5},
    {"FengClip", false, 1.5, 4.0},
    {"Citie", true, 0.5, 8.0},
    {"Dao", true, 0.3, 8.0},
    {"Dianji", false, 0.3, 2.0},
    {"cz", false, 0.3, 1.5},
    {"yyj", false, 0.3, 1.5},
    {"jiguan", false, 0.3, 1.5},
    {"Kan", false, 0.3, 1.5},
};

void PrintTo(const ClipUse& use, std::ostream* out) {
    *out << use.name;
}

std::filesystem::path clipPath(const std::string& name) {
    return std::filesystem::path(ALTRIX_BINARY_DIR) / "assets" / "Audio" / (name + ".wav");
}

WavFile load(const std::string& name) {
    std::string error;
    WavFile wav = readWav(clipPath(name), error);
    EXPECT_EQ(error, "") << name;
    return wav;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const auto at = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

class GeneratedClip : public testing::TestWithParam<ClipUse> {};

TEST_P(GeneratedClip, IsPlayablePcmOfSensibleLength) {
    const ClipUse use = GetParam();
    std::string error;
    const WavFile wav = readWav(clipPath(use.name), error);
    ASSERT_EQ(error, "") << clipPath(use.name);
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.channels, std::string(use.name) == "BgMusic" ? 2 : 1);
    EXPECT_GE(wav.seconds(), use.minSeconds);
    EXPECT_LE(wav.seconds(), use.maxSeconds);
}

// How loud a clip sounds at the volume the game plays it at.
double heardDb(const ClipUse& use, const WavFile& wav) {
    return loudnessDb(wav.channel(0), wav.sampleRate) + 20.0 * std::log10(use.playedAt);
}

const ClipUse& use(const std::string& name) {
    return *std::find_if(std::begin(clipUses), std::end(clipUses),
                         [&](const ClipUse& u) { return u.name == name; });
}

double heardDb(const std::string& name) {
    return heardDb(use(name), load(name));
}

TEST_P(GeneratedClip, PeaksBelowFullScaleAndIsClearlyAudible) {
    const WavFile wav = load(GetParam().name);
    ASSERT_GT(wav.frames(), 0u);
    for (int channel = 0; channel < wav.channels; ++channel)
        EXPECT_LE(peakDb(wav.channel(channel)), -0.9) << "channel " << channel;
    EXPECT_GE(heardDb(GetParam(), wav), -36.0) << "as heard at volume " << GetParam().playedAt;
    const auto clipped = std::count_if(wav.samples.begin(), wav.samples.end(),
                                       [](int16_t sample) { return sample >= 32767 || sample <= -32767; });
    EXPECT_EQ(clipped, 0);
}

std::vector<ClipUse> clipsThatLoop(bool loop) {
    std::vector<ClipUse> list;
    for (const ClipUse& use : clipUses)
        if (use.loop == loop) list.push_back(use);
    return list;
}

std::string clipName(const testing::TestParamInfo<ClipUse>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryClip, GeneratedClip, testing::ValuesIn(clipUses), clipName);

class LoopingClip : public testing::TestWithParam<ClipUse> {};

// A looping clip is heard with its last sample followed by its first: that step, and the bend
// of the waveform across it, must look like any other step inside the clip.
TEST_P(LoopingClip, JoinsWithoutClick) {
    const WavFile wav = load(GetParam().name);
    ASSERT_GT(wav.frames(), 3u);
    for (int channel = 0; channel < wav.channels; ++channel) {
        const std::vector<double> s = wav.channel(channel);
        const size_t n = s.size();
        std::vector<double> steps, bends;
        for (size_t i = 2; i < n; ++i) {
            steps.push_back(std::abs(s[i] - s[i - 1]));
            bends.push_back(std::abs(s[i] - 2.0 * s[i - 1] + s[i - 2]));
        }
        const double stepLimit = std::max(percentile(steps, 0.999), 0.002);
        const double bendLimit = std::max(percentile(bends, 0.999), 0.002);
        EXPECT_LE(std::abs(s[0] - s[n - 1]), stepLimit) << "channel " << channel;
        EXPECT_LE(std::abs(s[0] - 2.0 * s[n - 1] + s[n - 2]), bendLimit) << "channel " << channel;
        EXPECT_LE(std::abs(s[1] - 2.0 * s[0] + s[n - 1]), bendLimit) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopingClip, testing::ValuesIn(clipsThatLoop(true)), clipName);

class OneShotClip : public testing::TestWithParam<ClipUse> {};

// A one-shot clip starts and ends at rest, so neither its start nor its cut-off clicks.
TEST_P(OneShotClip, StartsAndEndsInSilence) {
    const WavFile wav = load(GetParam().name);
    ASSERT_GT(wav.frames(), 0u);
    EXPECT_LE(std::abs(wav.samples.front()), 100);
    EXPECT_LE(std::abs(wav.samples.back()), 100);
}

INSTANTIATE_TEST_SUITE_P(OneShots, OneShotClip, testing::ValuesIn(clipsThatLoop(false)), clipName);

// Effects play side by side: as heard, none may sound much louder or quieter than the rest.
TEST(GeneratedClips, EffectsAreBalancedAsHeard) {
    double loudest = -200.0, quietest = 0.0;
    std::string loudestName, quietestName;
    for (const ClipUse& use : clipUses) {
        if (std::string(use.name) == "BgMusic") continue;
        const double heard = heardDb(use, load(use.name));
        if (heard > loudest) loudest = heard, loudestName = use.name;
        if (heard < quietest) quietest = heard, quietestName = use.name;
    }
    EXPECT_LE(loudest - quietest, 9.0)
        << loudestName << " " << loudest << " dB, " << quietestName << " " << quietest << " dB";
    EXPECT_LE(loudest, -12.0) << loudestName;
}

// The mix as heard at the game's volumes: the tune is a bed just under the effects, not lost
// under them; the win fanfare lands over a coin chime; the rolling loop, heard all the time,
// stays under the effects it accompanies.
TEST(GeneratedClips, TheMixIsBalancedAtTheGamesVolumes) {
    std::vector<double> effects;
    for (const ClipUse& use : clipUses)
        if (!use.loop && use.playedAt == 1.0) effects.push_back(heardDb(use, load(use.name)));
    const double median = percentile(effects, 0.5);
    EXPECT_NEAR(heardDb("BgMusic"), median - 4.0, 3.0) << "effects' median " << median << " dB";
    EXPECT_GE(heardDb("gameWin"), heardDb("eatCoin") + 2.0);
    EXPECT_LE(heardDb("slidePath"), median - 3.0);
    EXPECT_LE(heardDb("slidePipe"), median - 3.0);
}

// The steady loops keep their level across the join instead of swelling or dipping there.
TEST(GeneratedClips, SteadyLoopsKeepTheirLevelAcrossTheJoin) {
    for (const char* name : {"Citie", "slidePath", "slidePipe"}) {
        const WavFile wav = load(name);
        const std::vector<double> s = wav.channel(0);
        const size_t tenth = static_cast<size_t>(wav.sampleRate) / 10;
        ASSERT_GT(s.size(), 4 * tenth) << name;
        const double middle = rmsDb(s, s.size() / 2 - tenth, s.size() / 2 + tenth);
        EXPECT_NEAR(rmsDb(s, 0, tenth), middle, 3.0) << name;
        EXPECT_NEAR(rmsDb(s, s.size() - tenth, s.size()), middle, 3.0) << name;
    }
}

struct Character {
    const char* name;
    double minCentroid;
    double maxCentroid;
};

// What the game asks of each sound, in its brightness: deep thuds, bright chimes and sparkles.
TEST(GeneratedClips, SoundsHaveTheCharacterOfTheirUse) {
    const Character characters[] = {
        {"yyj", 0.0, 250.0},           {"ballcollision", 0.0, 400.0},
        {"obstacle", 0.0, 400.0},      {"zhuzicollision", 0.0, 400.0},
        {"Citie", 0.0, 600.0},         {"slidePath", 0.0, 600.0},
        {"eatCoin", 1000.0, 8000.0},   {"AddCoin", 1000.0, 8000.0},
        {"eatKey", 1500.0, 9000.0},    {"AwardClick", 1000.0, 8000.0},
        {"spawnPoint", 800.0, 8000.0}, {"breach", 2500.0, 12000.0},
        {"uiClick", 800.0, 8000.0},    {"Dianji", 800.0, 8000.0},
    };
    for (const Character& character : characters) {
        const WavFile wav = load(character.name);
        const double centroid = spectralCentroid(wav.channel(0), wav.sampleRate);
        EXPECT_GE(centroid, character.minCentroid) << character.name;
        EXPECT_LE(centroid, character.maxCentroid) << character.name;
    }
}

TEST(GeneratedClips, CoinChimesRiseInPitch) {
    for (const char* name : {"eatCoin", "AddCoin"}) {
        const WavFile wav = load(name);
        const std::vector<double> s = wav.channel(0);
        const double first = dominantFrequency(s, wav.sampleRate, 0.005);
        const double second = dominantFrequency(s, wav.sampleRate, 0.15);
        EXPECT_GT(first, 600.0) << name;
        EXPECT_GT(second, first * 1.2) << name;
    }
}

}  // namespace
}  // namespace sound_test
