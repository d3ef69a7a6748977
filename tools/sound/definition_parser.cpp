/*
 * Reads the sound definitions from JSON into a ClipSet and refuses what it cannot use. Control
 * runs downwards from the file to the set, its clips, their tracks and the layers and notes in
 * them. At each object a Node checks the field names and reads the values with their ranges and
 * defaults, and it knows its place in the document, so an error names the clip and the part. A
 * clip's timing, loop flag, seed and instruments are settled before its tracks, which depend on
 * them.
 */
#include "tools/sound/definition_parser.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "tools/sound/definition_error.h"
#include "tools/sound/notes.h"
#include "tools/sound/rng.h"

namespace tools::sound {
namespace {

using nlohmann::json;

// A JSON object seen at a named place of the document.
class Node {
public:
    // Lists the fields that are allowed here, so a misspelt name is an error instead of a setting
    // that silently keeps its default. A new field has to be added to the list as well as read.
    Node(const json& value, std::string where, std::set<std::string> keys)
        : value_(value), where_(std::move(where)) {
        if (!value_.is_object()) fail("is not an object");
        for (const auto& [key, unused] : value_.items())
            if (!keys.contains(key)) fail("has an unknown field \"" + key + "\"");
    }

    // Never returning lets functions that yield a value end in a call to it, as curve() and
    // parseNoteSource() do.
    [[noreturn]] void fail(const std::string& problem) const {
        throw DefinitionError(where_ + " " + problem);
    }
    const std::string& where() const { return where_; }
    bool has(const std::string& key) const { return value_.contains(key); }
    // Throws a JSON error without the place if the field is missing, so ask has() first.
    const json& operator[](const std::string& key) const { return value_.at(key); }

    // The range is inclusive and applies to written values; the fallback is returned as it is.
    double number(const std::string& key, double fallback, double low, double high) const {
        if (!has(key)) return fallback;
        const json& value = value_.at(key);
        if (!value.is_number()) fail("field \"" + key + "\" is not a number");
        const double number = value.get<double>();
        // Put as a negated test so that a value that compares false with everything, NaN, is
        // refused as well.
        if (!(number >= low && number <= high))
            fail("field \"" + key + "\" is " + std::to_string(number) + ", outside " + std::to_string(low) +
                 " to " + std::to_string(high));
        return number;
    }

    std::string text(const std::string& key, const std::string& fallback) const {
        if (!has(key)) return fallback;
        if (!value_.at(key).is_string()) fail("field \"" + key + "\" is not a string");
        return value_.at(key).get<std::string>();
    }

    bool flag(const std::string& key) const {
        if (!has(key)) return false;
        if (!value_.at(key).is_boolean()) fail("field \"" + key + "\" is not true or false");
        return value_.at(key).get<bool>();
    }

    // Matches the exact spelling, case included. A wrong type is reported by text(), an unlisted
    // name here.
    template <typename T>
    T choice(const std::string& key, T fallback, const std::map<std::string, T>& names) const {
        if (!has(key)) return fallback;
        const std::string name = text(key, "");
        const auto found = names.find(name);
        if (found == names.end()) fail("field \"" + key + "\" has an unknown value \"" + name + "\"");
        return found->second;
    }

    // A plain number becomes a constant and a list becomes breakpoints, so [[0, 1], [2, 0]] falls
    // from 1 to 0 over two seconds. The blend matters just for the list.
    Curve curve(const std::string& key, double fallback, Curve::Blend blend) const {
        if (!has(key)) return Curve(fallback);
        const json& value = value_.at(key);
        if (value.is_number()) return Curve(value.get<double>());
        std::vector<std::pair<double, double>> points;
        if (value.is_array() && !value.empty()) {
            for (const json& point : value) {
                // Leaving the loop early keeps `points` shorter than the list, which the size
                // check below notices, so malformed points end in the common error message.
                if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
                    break;
                // Times may repeat but not fall. Two points at the same time make a jump, while
                // falling times would break the ordered search in Curve::at().
                const double t = point[0].get<double>();
                if (!points.empty() && t < points.back().first)
                    fail("field \"" + key + "\" goes back in time");
                points.emplace_back(t, point[1].get<double>());
            }
            if (points.size() == value.size()) return Curve(std::move(points), blend);
        }
        fail("field \"" + key + "\" is neither a number nor a list of [seconds, value] points");
    }

    // Geometric blending divides one value by another, so zero and negative values are turned away
    // here, before a curve is ever evaluated.
    Curve positiveCurve(const std::string& key, double fallback) const {
        Curve result = curve(key, fallback, Curve::Blend::Geometric);
        if (!result.isPositive()) fail("field \"" + key + "\" must stay above zero");
        return result;
    }

private:
    // A reference, not a copy: the JSON value has to outlive the Node. Where a temporary Node is
    // passed to a parse function, the document behind it still stands.
    const json& value_;
    std::string where_;
};

// The spellings the definitions may use, looked up by Node::choice(). A new wave, filter, fade or
// easing needs its entry here before it can be written in a file.
const std::map<std::string, Wave> waveNames = {
    {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"square", Wave::Square},  {"saw", Wave::Saw},
    {"pulse", Wave::Pulse}, {"noise", Wave::Noise},       {"crackle", Wave::Crackle}};
const std::map<std::string, FilterType> filterNames = {
    {"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}};
const std::map<std::string, Fade> fadeNames = {
    {"curved", Fade::Curved}, {"linear", Fade::Linear}, {"power", Fade::Power}};
const std::map<std::string, Easing> easingNames = {{"linear", Easing::Linear},
                                                   {"inOutCirc", Easing::InOutCirc}};

// Tells the waves that need a pitch from the two kinds of noise, which parseTrack() lets sound on
// unpitched notes.
bool isPeriodic(Wave wave) {
    return wave != Wave::Noise && wave != Wave::Crackle;
}

// Starts from the struct's own defaults and hands each back as the fallback, so the defaults are
// kept in one place and a partial envelope changes just the fields it names.
Envelope parseEnvelope(const Node& node) {
    Envelope e;
    e.attack = node.number("attack", e.attack, 0.0, 60.0);
    e.hold = node.number("hold", e.hold, 0.0, 60.0);
    e.decay = node.number("decay", e.decay, 0.0, 60.0);
    e.sustain = node.number("sustain", e.sustain, 0.0, 1.0);
    e.release = node.number("release", e.release, 0.0, 60.0);
    e.curve = node.number("curve", e.curve, 0.1, 20.0);
    e.fade = node.choice("fade", e.fade, fadeNames);
    return e;
}

Motion parseMotion(const Node& node) {
    return {node.number("rate", 0.0, 0.0, 1000.0), node.curve("depth", 0.0, Curve::Blend::Linear)};
}

// `where` names the layer in messages and is extended for the nested objects, as in "layer 2
// filter". `loopClip` tells whether a layer may span the loop.
Layer parseLayer(const json& value, const std::string& where, bool loopClip) {
    const Node node(value, where,
                    {"wave", "frequency", "pitch", "ratio", "width", "density", "partials", "fm", "vibrato",
                     "tremolo", "start", "length", "gain", "pan", "drive", "envelope", "filter"});
    Layer layer;
    layer.wave = node.choice("wave", layer.wave, waveNames);
    // Both set the same absolute pitch, one in Hz and one as a note name. With neither, the layer
    // follows the notes, which parseTrack() checks once it has them.
    if (node.has("frequency") && node.has("pitch")) node.fail("has both \"frequency\" and \"pitch\"");
    if (node.has("frequency")) layer.frequency = node.positiveCurve("frequency", 1.0);
    if (node.has("pitch")) {
        try {
            layer.frequency = Curve(noteFrequency(node.text("pitch", "")));
        } catch (const DefinitionError& error) {
            // The note reader does not know where the name stood, so its message is thrown again
            // with the layer's place in front.
            node.fail(error.what());
        }
    }
    layer.ratio = node.positiveCurve("ratio", 1.0);
    layer.width = node.number("width", layer.width, 0.01, 0.99);
    layer.density = node.number("density", layer.density, 0.0, 44100.0);
    // The default density is zero, so a crackle has to state its own.
    if (layer.wave == Wave::Crackle && layer.density <= 0.0) node.fail("is a crackle without a \"density\"");
    if (node.has("partials")) {
        // The written list replaces the default single partial; without this the plain tone would
        // sound along with it.
        layer.partials.clear();
        const json& list = node["partials"];
        if (!list.is_array() || list.empty()) node.fail("field \"partials\" is not a list of [ratio, gain]");
        for (const json& partial : list) {
            // The ratio has to be above zero because it scales a pitch. The gain may be any
            // number.
            if (!partial.is_array() || partial.size() != 2 || !partial[0].is_number() ||
                !partial[1].is_number() || partial[0].get<double>() <= 0.0)
                node.fail("field \"partials\" is not a list of [ratio, gain] with ratios above zero");
            layer.partials.push_back({partial[0].get<double>(), partial[1].get<double>()});
        }
    }
    if (node.has("fm")) {
        const Node fm(node["fm"], where + " fm", {"ratio", "index"});
        // An empty "fm" object gives ratio 1 and index 1, whereas leaving "fm" out keeps the ratio
        // at 0, which the loop alignment takes as no modulation.
        layer.fmRatio = fm.number("ratio", 1.0, 0.001, 100.0);
        layer.fmIndex = fm.curve("index", 1.0, Curve::Blend::Linear);
    }
    if (node.has("vibrato"))
        layer.vibrato = parseMotion(Node(node["vibrato"], where + " vibrato", {"rate", "depth"}));
    if (node.has("tremolo"))
        layer.tremolo = parseMotion(Node(node["tremolo"], where + " tremolo", {"rate", "depth"}));
    layer.start = node.number("start", 0.0, 0.0, 600.0);
    // "length" is either seconds or the word "loop". The type is looked at first, since number()
    // would refuse the word.
    if (node.has("length") && node["length"].is_string()) {
        if (node.text("length", "") != "loop") node.fail("field \"length\" is neither seconds nor \"loop\"");
        // In a one-shot clip there is no loop for the layer to fill.
        if (!loopClip) node.fail("spans the loop of a clip that does not loop");
        layer.spansLoop = true;
    } else if (node.has("length")) {
        // Set just when written: an absent length stays empty, which tells the renderer to use the
        // note's.
        layer.length = node.number("length", 0.0, 0.0001, 600.0);
    }
    layer.gain = node.number("gain", 1.0, 0.0, 100.0);
    layer.pan = node.number("pan", 0.0, -1.0, 1.0);
    layer.drive = node.number("drive", 0.0, 0.0, 100.0);
    if (node.has("envelope"))
        layer.envelope =
            parseEnvelope(Node(node["envelope"], where + " envelope",
                               {"attack", "hold", "decay", "sustain", "release", "curve", "fade"}));
    if (node.has("filter")) {
        const Node filter(node["filter"], where + " filter", {"type", "cutoff", "q", "stages"});
        // A filter has to name its cutoff, so the fallback of 1000 below is never taken.
        if (!filter.has("cutoff")) filter.fail("has no \"cutoff\"");
        layer.filter = Filter{filter.choice("type", FilterType::Lowpass, filterNames),
                              filter.positiveCurve("cutoff", 1000.0), filter.number("q", 0.707, 0.1, 50.0),
                              static_cast<int>(filter.number("stages", 1, 1, 4))};
    }
    return layer;
}

// Used for instruments and for layers written in a track. Messages count layers from 1, and an
// empty list is refused because the track would be silent.
std::vector<Layer> parseLayers(const json& value, const std::string& where, bool loopClip) {
    if (!value.is_array() || value.empty()) throw DefinitionError(where + " is not a list of layers");
    std::vector<Layer> layers;
    for (size_t i = 0; i < value.size(); ++i)
        layers.push_back(parseLayer(value[i], where + " layer " + std::to_string(i + 1), loopClip));
    return layers;
}

// The form of the value picks the reader: text or a list of texts is parsed as notes, an object
// with "ticks" or "scatter" generates them. `seed` matters for scattered notes alone.
std::vector<Note> parseNoteSource(const Node& track, double secondsPerBeat, std::optional<double> beatsPerBar,
                                  uint64_t seed) {
    const json& value = track["notes"];
    // Long tunes are written as a list of lines, each ending on a bar line.
    if (value.is_array() && !value.empty() &&
        std::all_of(value.begin(), value.end(), [](const json& line) { return line.is_string(); })) {
        // The lines "a" and "b" become "a | b | ", so a bar line closes each line of the list, the
        // last one included.
        std::string text;
        for (const json& line : value) text += line.get<std::string>() + " | ";
        try {
            return parseNotes(text, secondsPerBeat, beatsPerBar);
        } catch (const DefinitionError& error) {
            // The note reader's message speaks of the text alone; the track's place is put in
            // front.
            track.fail(std::string("notes: ") + error.what());
        }
    }
    if (value.is_string()) {
        try {
            return parseNotes(value.get<std::string>(), secondsPerBeat, beatsPerBar);
        } catch (const DefinitionError& error) {
            track.fail(std::string("notes: ") + error.what());
        }
    }
    if (value.is_object() && value.contains("ticks")) {
        // An object that holds both "ticks" and "scatter" comes here first and is refused, because
        // "scatter" is not among these fields.
        const Node ticks(value, track.where() + " ticks", {"ticks", "seconds", "easing", "minGap", "length"});
        return tickNotes(static_cast<int>(ticks.number("ticks", 1, 1, 10000)),
                         ticks.number("seconds", 1.0, 0.0, 600.0),
                         ticks.choice("easing", Easing::Linear, easingNames),
                         ticks.number("minGap", 0.0, 0.0, 10.0), ticks.number("length", 0.05, 0.0001, 10.0));
    }
    if (value.is_object() && value.contains("scatter")) {
        const Node node(value, track.where() + " scatter",
                        {"scatter", "from", "to", "pitch", "gain", "length"});
        Scatter scatter;
        scatter.count = static_cast<int>(node.number("scatter", 1, 1, 10000));
        scatter.from = node.number("from", 0.0, 0.0, 600.0);
        // The lower limit is `from`, so the span cannot run backwards; left out, `to` equals
        // `from`.
        scatter.to = node.number("to", scatter.from, scatter.from, 600.0);
        // Leaves both ends at the Scatter defaults when the field is absent, and otherwise sets
        // them together. Zero is refused for pitch and gain alike.
        const auto range = [&](const std::string& key, double& low, double& high) {
            if (!node.has(key)) return;
            const json& pair = node[key];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number() ||
                pair[0].get<double>() <= 0.0 || pair[1].get<double>() <= 0.0)
                node.fail("field \"" + key + "\" is not a pair of numbers above zero");
            low = pair[0].get<double>();
            high = pair[1].get<double>();
        };
        range("pitch", scatter.lowFrequency, scatter.highFrequency);
        range("gain", scatter.lowGain, scatter.highGain);
        scatter.length = node.number("length", scatter.length, 0.0001, 10.0);
        return scatterNotes(scatter, seed);
    }
    // Reached by values that fit none of the forms, among them an empty list or a list that mixes
    // text with other things.
    track.fail("field \"notes\" is neither note text nor a \"ticks\" or \"scatter\" pattern");
}

// What the tracks need to know of the clip's time: the length of a beat for note text, the bar
// length if one was given, and the clip's length for tracks without notes.
struct ClipTiming {
    double secondsPerBeat;
    std::optional<double> beatsPerBar;
    double seconds;
};

// Reads the clip's seed and loop flag, so the caller has to fill those in first. `index` is the
// track's place in the clip and sets its random seed apart from the other tracks'.
Track parseTrack(const Node& node, const std::map<std::string, std::vector<Layer>>& instruments,
                 const ClipDefinition& clip, const ClipTiming& timing, size_t index) {
    Track track;
    // Equal answers mean that both are there or neither is; exactly one is wanted.
    if (node.has("instrument") == node.has("layers"))
        node.fail("needs either an \"instrument\" or \"layers\"");
    if (node.has("instrument")) {
        const auto found = instruments.find(node.text("instrument", ""));
        if (found == instruments.end())
            node.fail("plays an unknown instrument \"" + node.text("instrument", "") + "\"");
        // The track takes a copy, so several tracks can play one instrument.
        track.layers = found->second;
    } else {
        track.layers = parseLayers(node["layers"], node.where(), clip.loop);
    }
    // Without notes the layers sound once over the whole clip, on a note with no pitch, so
    // periodic layers then need a frequency of their own.
    if (node.has("notes"))
        track.notes =
            parseNoteSource(node, timing.secondsPerBeat, timing.beatsPerBar, Rng::derive(clip.seed, index));
    else
        track.notes = {Note{0.0, timing.seconds, 0.0, 1.0}};
    track.gain = node.number("gain", 1.0, 0.0, 100.0);
    track.pan = node.number("pan", 0.0, -1.0, 1.0);
    track.legato = node.number("legato", 1.0, 0.01, 10.0);
    if (node.has("echo")) {
        const Node echo(node["echo"], node.where() + " echo", {"delay", "feedback", "mix"});
        // The feedback stays below 1 so that the echoes die away. The renderer also divides by its
        // logarithm to find the tail's length, which would be zero at 1.
        track.echo = Echo{echo.number("delay", 0.1, 0.001, 10.0), echo.number("feedback", 0.3, 0.0, 0.95),
                          echo.number("mix", 0.3, 0.0, 1.0)};
    }
    if (node.has("reverb")) {
        const Node reverb(node["reverb"], node.where() + " reverb", {"seconds", "mix", "damping"});
        track.reverb = Reverb{reverb.number("seconds", 1.0, 0.05, 10.0), reverb.number("mix", 0.2, 0.0, 1.0),
                              reverb.number("damping", 0.4, 0.0, 0.95)};
    }
    // Comes last because it needs both layers and notes. A sine layer without a frequency would
    // have no pitch on an unpitched hit, whereas noise passes. Layers of a shared instrument are
    // checked against each track that plays it.
    for (size_t i = 0; i < track.layers.size(); ++i) {
        const Layer& layer = track.layers[i];
        const bool needsPitch = isPeriodic(layer.wave) && !layer.frequency;
        for (const Note& note : track.notes)
            if (needsPitch && note.frequency <= 0.0)
                node.fail("layer " + std::to_string(i + 1) +
                          " follows the note's pitch, but a note has none");
    }
    return track;
}

ClipDefinition parseClip(const json& value, size_t index) {
    const std::string fallbackName = "clip " + std::to_string(index + 1);
    // The name is picked out before the Node exists, so that even an unknown field is reported
    // with the clip's name. The type tests keep a malformed clip from throwing here; the Node then
    // refuses it.
    const std::string name = value.is_object() && value.contains("name") && value["name"].is_string()
                                 ? value["name"].get<std::string>()
                                 : fallbackName;
    const Node node(
        value, "clip \"" + name + "\"",
        {"name", "seconds", "bars", "tempo", "beatsPerBar", "seed", "channels", "loop", "loudness",
         "playedAt", "instruments", "layers", "notes", "echo", "reverb", "legato", "gain", "tracks"});
    // A missing name shows up as the fallback, so a clip actually called "clip 1" in first place
    // is refused too. Slashes, backslashes and dots are not allowed.
    if (name == fallbackName || name.empty() || name.find_first_of("/\\.") != std::string::npos)
        node.fail("needs a plain \"name\"");
    ClipDefinition clip;
    clip.name = name;
    // Numbers are read as doubles, which hold whole numbers exactly up to about 9.007e15; the
    // limit stays below that, so no seed is rounded.
    clip.seed = static_cast<uint64_t>(node.number("seed", 1, 0, 9.0e15));
    clip.channels = static_cast<int>(node.number("channels", 1, 1, 2));
    clip.loop = node.flag("loop");
    clip.loudness = node.number("loudness", 0.0, -40.0, 20.0);
    clip.playedAt = node.number("playedAt", 1.0, 0.01, 1.0);
    const double tempo = node.number("tempo", 60.0, 1.0, 1000.0);
    // 120 beats a minute give 0.5 s per beat. The default tempo of 60 makes a beat one second, so
    // note text without a tempo counts in seconds.
    ClipTiming timing{60.0 / tempo, std::nullopt, 0.0};
    if (node.has("beatsPerBar")) timing.beatsPerBar = node.number("beatsPerBar", 4, 1, 64);
    if (node.has("seconds") == node.has("bars")) node.fail("needs either \"seconds\" or \"bars\"");
    if (node.has("bars")) {
        if (!timing.beatsPerBar) node.fail("counts \"bars\" without \"beatsPerBar\"");
        // 8 bars of 4 beats at tempo 120 make 8 * 4 * 0.5 = 16 seconds.
        clip.seconds = node.number("bars", 1, 1, 1000) * *timing.beatsPerBar * timing.secondsPerBeat;
    } else {
        clip.seconds = node.number("seconds", 1.0, 0.001, 600.0);
    }
    // Has to be set before the tracks are parsed, as a track without notes takes its length from
    // here.
    timing.seconds = clip.seconds;

    // Read before the tracks, which look their instruments up by name. An instrument is checked
    // even if no track plays it.
    std::map<std::string, std::vector<Layer>> instruments;
    if (node.has("instruments")) {
        if (!node["instruments"].is_object()) node.fail("field \"instruments\" is not an object");
        for (const auto& [instrument, layers] : node["instruments"].items())
            instruments[instrument] =
                parseLayers(layers, node.where() + " instrument \"" + instrument + "\"", clip.loop);
    }
    const bool shorthand = node.has("layers");
    if (shorthand == node.has("tracks")) node.fail("needs either \"layers\" or \"tracks\"");
    if (shorthand) {
        // The short form is rewritten as a single track object, so both forms go through
        // parseTrack() and follow the same rules. The copy stays alive until that call is done, as
        // the Node refers to it.
        json track = json::object();
        for (const char* key : {"layers", "notes", "echo", "reverb", "legato", "gain"})
            if (node.has(key)) track[key] = node[key];
        clip.tracks.push_back(
            parseTrack(Node(track, node.where(), {"layers", "notes", "echo", "reverb", "legato", "gain"}),
                       instruments, clip, timing, 0));
    } else {
        // Beside "tracks" these fields would have no effect, so they are refused instead of
        // ignored.
        for (const char* key : {"notes", "echo", "reverb", "legato", "gain"})
            if (node.has(key)) node.fail("sets \"" + std::string(key) + "\" outside its tracks");
        const json& tracks = node["tracks"];
        if (!tracks.is_array() || tracks.empty()) node.fail("field \"tracks\" is not a list");
        for (size_t i = 0; i < tracks.size(); ++i) {
            const Node track(tracks[i], node.where() + " track " + std::to_string(i + 1),
                             {"instrument", "layers", "notes", "gain", "pan", "legato", "echo", "reverb"});
            clip.tracks.push_back(parseTrack(track, instruments, clip, timing, i));
        }
    }
    return clip;
}

}  // namespace

// Goes through the clips in order and stops at the first error, so a ClipSet is returned complete
// or not at all.
ClipSet parseClipSet(const json& document) {
    const Node node(document, "the clip set", {"sampleRate", "peakDb", "loudnessDb", "clips"});
    ClipSet set;
    set.sampleRate = static_cast<int>(node.number("sampleRate", 44100, 8000, 192000));
    set.peakDb = node.number("peakDb", set.peakDb, -60.0, 0.0);
    set.loudnessDb = node.number("loudnessDb", set.loudnessDb, -60.0, 0.0);
    // The presence test has to come first, because reading a missing field would throw an error
    // without a place.
    if (!node.has("clips") || !node["clips"].is_array() || node["clips"].empty())
        node.fail("has no list of \"clips\"");
    std::set<std::string> names;
    for (size_t i = 0; i < node["clips"].size(); ++i) {
        ClipDefinition clip = parseClip(node["clips"][i], i);
        // insert() reports false when the name is already taken, so names are unique within a set.
        if (!names.insert(clip.name).second)
            throw DefinitionError("clip \"" + clip.name + "\" is defined twice");
        set.clips.push_back(std::move(clip));
    }
    return set;
}

// JSON errors are turned into DefinitionError, so callers have one type to catch for a file that
// cannot be opened, is not JSON or holds bad values. The path is put in front of the message.
ClipSet loadClipSet(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) throw DefinitionError("cannot read " + path.string());
    try {
        return parseClipSet(json::parse(file));
    } catch (const json::exception& error) {
        throw DefinitionError(path.string() + " is not valid JSON: " + error.what());
    } catch (const DefinitionError& error) {
        throw DefinitionError(path.string() + ": " + error.what());
    }
}

}  // namespace tools::sound
