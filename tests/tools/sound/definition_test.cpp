// The definitions' reader and the loop wrap, on small definitions made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "signal_measures.h"
#include "tools/sound/clip_renderer.h"
#include "tools/sound/definition_error.h"
#include "tools/sound/definition_parser.h"
#include "tools/sound/notes.h"

namespace {

using tools::sound::DefinitionError;

// The text goes between the list brackets unchanged, so one call can pass two clips separated by a
// comma, as the duplicate name case does.
std::string clipSet(const std::string& clip) {
    return R"({"clips": [)" + clip + "]}";
}

// Each case pairs a definition with a fragment of the message it must raise. The JSON itself has
// to be well formed, because a syntax error would throw a different exception type and leave the
// loop. In the bar case 1 + 4 beats stand before the bar line where 4 are allowed, hence "bar 1
// holds 5".
TEST(ClipDefinitions, MistakesAreReportedWithClipAndField) {
    const struct {
        std::string json;
        std::string expected;
    } cases[] = {
        {clipSet(R"({"name": "a", "seconds": 1, "layers": [{"wave": "sinus", "frequency": 440}]})"),
         "clip \"a\" layer 1 field \"wave\" has an unknown value \"sinus\""},
        {clipSet(R"({"name": "a", "seconds": 1, "layers": [{"wave": "sine"}]})"),
         "clip \"a\" layer 1 follows the note's pitch, but a note has none"},
        {clipSet(R"({"name": "a", "seconds": 1, "notes": "H5:1", "layers": [{"wave": "sine"}]})"),
         "bad pitch \"H5\""},
        {clipSet(R"({"name": "a", "seconds": 1, "beatsPerBar": 4, "notes": "C5:1 D5:4 | E5:4",
                     "layers": [{"wave": "sine"}]})"),
         "bar 1 holds 5"},
        {clipSet(R"({"name": "a", "seconds": 1, "layers": [{"wave": "noise", "length": "loop"}]})"),
         "spans the loop of a clip that does not loop"},
        {clipSet(
             R"({"name": "a", "seconds": 1, "layers": [{"wave": "sine", "frequency": [[0, 100], [0.1, 0]]}]})"),
         "field \"frequency\" must stay above zero"},
        {clipSet(R"({"name": "a", "seconds": 1, "layers": [{"wave": "noise"}]},
                    {"name": "a", "seconds": 1, "layers": [{"wave": "noise"}]})"),
         "clip \"a\" is defined twice"},
        {clipSet(R"({"name": "../a", "seconds": 1, "layers": [{"wave": "noise"}]})"),
         "needs a plain \"name\""},
        {clipSet(R"({"name": "a", "seconds": -1, "layers": [{"wave": "noise"}]})"),
         "field \"seconds\" is -1"},
    };
    for (const auto& broken : cases) {
        try {
            tools::sound::parseClipSet(nlohmann::json::parse(broken.json));
            // Reached when the parser throws nothing. It records the failure without throwing, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted " << broken.json;
        } catch (const DefinitionError& error) {
            // A substring search, so the wording around the expected fragment may change without
            // breaking the test.
            EXPECT_NE(std::string(error.what()).find(broken.expected), std::string::npos) << error.what();
        }
    }
}

TEST(ClipDefinitions, NotesFallOnTheirBeatsAndPitches) {
    // At 0.5 s a beat, A4 lasts 0.5 s, the rest moves the time on to 0.75 s without making a note,
    // and the chord gives two notes at that same moment. The first bar adds up to 1 + 0.5 + 0.5 =
    // 2 beats, so the note after the bar line starts at 1.0 s. That makes four notes in all.
    const auto notes = tools::sound::parseNotes("A4:1 r:0.5 C4+E4:0.5@0.25 | x:2", 0.5, 2.0);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_DOUBLE_EQ(notes[0].frequency, 440.0);
    EXPECT_DOUBLE_EQ(notes[0].length, 0.5);
    EXPECT_DOUBLE_EQ(notes[1].at, 0.75);
    // C4 lies nine semitones below A4 and E4 five: 440 * 2^(-9/12) = 261.626 and 440 * 2^(-5/12) =
    // 329.628.
    EXPECT_NEAR(notes[1].frequency, 261.626, 0.001);
    EXPECT_NEAR(notes[2].frequency, 329.628, 0.001);
    EXPECT_DOUBLE_EQ(notes[2].gain, 0.25);
    EXPECT_DOUBLE_EQ(notes[3].at, 1.0);
    // A note written "x" has no pitch, which shows as frequency zero.
    EXPECT_DOUBLE_EQ(notes[3].frequency, 0.0);
}

// The wheel starts and ends slowly: its ticks are sparse at both ends and dense in the middle.
TEST(ClipDefinitions, EasedTicksFollowTheSpin) {
    // 41 ticks bound 40 equal parts of the turn, so tick 20 is the halfway point and falls at 2.5
    // s by symmetry. On the usual circular ease the first gap is about 0.78 s and the middle one
    // about 0.003 s, far beyond the factor of ten asked for below.
    const auto ticks = tools::sound::tickNotes(41, 5.0, tools::sound::Easing::InOutCirc, 0.0, 0.01);
    ASSERT_EQ(ticks.size(), 41u);
    EXPECT_DOUBLE_EQ(ticks.front().at, 0.0);
    EXPECT_NEAR(ticks.back().at, 5.0, 1e-9);
    EXPECT_NEAR(ticks[20].at, 2.5, 1e-9);
    EXPECT_GT(ticks[1].at - ticks[0].at, 10 * (ticks[21].at - ticks[20].at));
}

// A steady tone whose pitch does not fit the loop a whole number of times would beat against
// itself where the loop's end is laid over its start; the loop must sound as even there as
// anywhere else.
TEST(LoopingClips, AwkwardPitchStaysEvenAcrossTheJoin) {
    // In 0.5 s the 101.3 Hz tone makes 50.65 cycles and the 3.3 Hz tremolo 1.65, so neither comes
    // round to its starting phase at the join.
    const auto set = tools::sound::parseClipSet(nlohmann::json::parse(clipSet(R"(
        {"name": "hum", "seconds": 0.5, "loop": true,
         "layers": [{"wave": "sine", "frequency": 101.3, "partials": [[1, 1], [2.37, 0.5]], "length": "loop",
                     "tremolo": {"rate": 3.3, "depth": 0.2},
                     "envelope": {"attack": 0.1, "release": 0.1, "fade": "linear"}}]})")));
    const tools::sound::Audio audio = tools::sound::renderClip(set.clips.front(), 44100);
    // 0.5 s at 44100 Hz: laying the end over the start must not lengthen or shorten the loop.
    ASSERT_EQ(audio.frames(), 22050u);
    const std::vector<double> s(audio.samples.begin(), audio.samples.end());
    // The first 4410 samples are 0.1 s, as long as the attack and release, so this range holds the
    // overlap. The range compared with it starts at 0.25 s, well away from both ends.
    const double seam = sound_test::rmsDb(s, 0, 4410);
    const double middle = sound_test::rmsDb(s, 11025, 15435);
    EXPECT_NEAR(seam, middle, 1.0);
    double largestStep = 0.0;
    // Starting at 1 leaves the wrap from last sample to first out of the maximum, so the check
    // below compares it with steps inside the loop.
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

}  // namespace
