#include "engine/app/recording.h"

#include "engine/base/json_input.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Limits on what a recording file may hold: it comes from outside (a player's bug report).
constexpr std::uintmax_t kMaxFileBytes = 512u << 20;
constexpr int kMaxDepth = 6;
// A frame's HTTP replies are kept in hex, and a reply is capped at 8 MiB.
constexpr std::size_t kMaxLineBytes = std::size_t{64} << 20;

constexpr const char* kEventNames[] = {"press", "move", "release", "keydown", "keyup", "text", "composition"};

std::string toHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

std::optional<std::string> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string bytes(hex.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<char>(hi * 16 + lo);
    }
    return bytes;
}

Json settingJson(const RecordedSetting& s) {
    return std::visit(
        [&](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            const char* type = std::is_same_v<T, int> ? "int" : std::is_same_v<T, float> ? "float" : "string";
            return Json::array({s.key, type, v});
        },
        s.value);
}

Json eventJson(const InputEvent& e) {
    Json j = Json::array({kEventNames[e.kind]});
    if (e.kind == InputEvent::Press || e.kind == InputEvent::Move) {
        j.push_back(e.position.x);
        j.push_back(e.position.y);
    } else if (e.kind != InputEvent::Release) {
        j.push_back(e.key);
    }
    return j;
}

// Reading: every accessor throws a `Malformed` with what is wrong; load() turns it into the error.
struct Malformed {
    std::string what;
};

const Json& field(const Json& j, const char* name) {
    if (!j.is_object() || !j.contains(name)) throw Malformed{std::string("no \"") + name + "\""};
    return j[name];
}

double number(const Json& j, const char* what) {
    if (!j.is_number() || !std::isfinite(j.get<double>()))
        throw Malformed{std::string(what) + " is not a finite number"};
    return j.get<double>();
}

int64_t integer(const Json& j, const char* what) {
    if (!j.is_number_integer()) throw Malformed{std::string(what) + " is not an integer"};
    return j.get<int64_t>();
}

std::string text(const Json& j, const char* what) {
    if (!j.is_string()) throw Malformed{std::string(what) + " is not a string"};
    return j.get<std::string>();
}

const Json& array(const Json& j, const char* what) {
    if (!j.is_array()) throw Malformed{std::string(what) + " is not a list"};
    return j;
}

RecordedSetting readSetting(const Json& j) {
    if (!j.is_array() || j.size() != 3) throw Malformed{"a setting is not [key, type, value]"};
    RecordedSetting s{text(j[0], "a setting's key"), 0};
    const std::string type = text(j[1], "a setting's type");
    if (type == "int") {
        const int64_t v = integer(j[2], "an int setting");
        if (v < INT32_MIN || v > INT32_MAX) throw Malformed{"an int setting is out of range"};
        s.value = static_cast<int>(v);
    } else if (type == "float") {
        const double v = number(j[2], "a float setting");
        if (std::abs(v) > std::numeric_limits<float>::max())
            throw Malformed{"a float setting is out of range"};
        s.value = static_cast<float>(v);
    } else if (type == "string") {
        s.value = text(j[2], "a string setting");
    } else {
        throw Malformed{"a setting's type is not int, float or string"};
    }
    return s;
}

RecordingHeader readHeader(const Json& j) {
    RecordingHeader h;
    h.seed = static_cast<uint64_t>(integer(field(j, "seed"), "seed"));
    h.epochMs = integer(field(j, "epoch_ms"), "epoch_ms");
    h.platform = text(field(j, "platform"), "platform");
    h.dt = number(field(j, "dt"), "dt");
    if (!(h.dt > 0 && h.dt <= 1)) throw Malformed{"dt is out of range"};
    if (!field(j, "windowed").is_boolean()) throw Malformed{"windowed is not true or false"};
    h.windowed = j["windowed"].get<bool>();
    if (!field(j, "config").is_null()) h.config = text(j["config"], "config");
    for (const Json& s : array(field(j, "sets"), "sets")) h.sets.push_back(text(s, "a set"));
    for (const Json& s : array(field(j, "settings"), "settings")) h.settings.push_back(readSetting(s));
    return h;
}

InputEvent readEvent(const Json& j) {
    if (!j.is_array() || j.empty()) throw Malformed{"an event is not a list"};
    const std::string name = text(j[0], "an event's name");
    for (int kind = InputEvent::Press; kind <= InputEvent::Composition; ++kind) {
        if (name != kEventNames[kind]) continue;
        InputEvent e{static_cast<InputEvent::Kind>(kind), Vec2(0), {}};
        if (e.kind == InputEvent::Press || e.kind == InputEvent::Move) {
            if (j.size() != 3) throw Malformed{"a pointer event is not [name, x, y]"};
            e.position = Vec2(static_cast<float>(number(j[1], "x")), static_cast<float>(number(j[2], "y")));
        } else if (e.kind != InputEvent::Release) {
            if (j.size() != 2) throw Malformed{"a key event is not [name, key]"};
            e.key = text(j[1], "a key");
        }
        return e;
    }
    throw Malformed{"unknown event \"" + name + "\""};
}

RecordedReply readReply(const Json& j) {
    if (!j.is_array() || j.size() != 4) throw Malformed{"a reply is not [request, status, error, body]"};
    RecordedReply r;
    r.request = static_cast<uint64_t>(integer(j[0], "a reply's request"));
    r.response.status = static_cast<long>(integer(j[1], "a reply's status"));
    r.response.error = text(j[2], "a reply's error");
    auto body = fromHex(text(j[3], "a reply's body"));
    if (!body) throw Malformed{"a reply's body is not hex"};
    r.response.body = std::move(*body);
    r.response.ok = r.response.error.empty();
    return r;
}

RecordedFrame readFrame(const Json& j, int64_t previous) {
    RecordedFrame f;
    f.frame = integer(j["frame"], "frame");
    if (f.frame <= previous) throw Malformed{"frames are not in order"};
    if (j.contains("dt")) {
        const double dt = number(j["dt"], "dt");
        if (!(dt >= 0 && dt <= 1)) throw Malformed{"dt is out of range"};
        f.dt = static_cast<float>(dt);
    }
    if (j.contains("clock")) f.clockMs = integer(j["clock"], "clock");
    if (j.contains("screen")) {
        const Json& s = array(j["screen"], "screen");
        if (s.size() != 2) throw Malformed{"screen is not [width, height]"};
        f.screen =
            Vec2(static_cast<float>(number(s[0], "width")), static_cast<float>(number(s[1], "height")));
    }
    if (j.contains("pause"))
        for (const Json& p : array(j["pause"], "pause")) {
            if (!p.is_boolean()) throw Malformed{"a pause is not true or false"};
            f.pauses.push_back(p.get<bool>());
        }
    if (j.contains("events"))
        for (const Json& e : array(j["events"], "events")) f.events.push_back(readEvent(e));
    if (j.contains("uuids"))
        for (const Json& u : array(j["uuids"], "uuids")) {
            std::string hex = text(u, "a uuid");
            if (hex.size() != 32 || !fromHex(hex)) throw Malformed{"a uuid is not 32 hex digits"};
            f.uuids.push_back(std::move(hex));
        }
    if (j.contains("http"))
        for (const Json& r : array(j["http"], "http")) f.replies.push_back(readReply(r));
    if (j.contains("trace"))
        for (const Json& t : array(j["trace"], "trace")) {
            if (!t.is_array() || t.size() != 2) throw Malformed{"a trace entry is not [kind, hash]"};
            auto hash = fromHex(text(t[1], "a trace hash"));
            if (!hash || hash->size() != 8) throw Malformed{"a trace hash is not 16 hex digits"};
            uint64_t h = 0;
            for (unsigned char c : *hash) h = (h << 8) | c;
            f.trace.push_back({text(t[0], "a trace kind"), h});
        }
    return f;
}

// Parses one line, refusing nesting deeper than any line of a recording has.
Json parseLine(const std::string& line) {
    std::string why;
    auto j = parseJson(line, why, {.maxBytes = kMaxLineBytes, .maxDepth = kMaxDepth});
    if (!j) throw Malformed{why};
    if (!j->is_object()) throw Malformed{"it is not a JSON object"};
    return std::move(*j);
}

}  // namespace

bool RecordedFrame::empty() const {
    return !dt && !clockMs && !screen && pauses.empty() && events.empty() && uuids.empty() &&
           replies.empty() && trace.empty();
}

uint64_t traceHash(std::string_view line) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : line) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

std::string headerLine(const RecordingHeader& h) {
    Json j;
    j["altrix_recording"] = Recording::kVersion;
    j["seed"] = h.seed;
    j["epoch_ms"] = h.epochMs;
    j["platform"] = h.platform;
    j["dt"] = h.dt;
    j["windowed"] = h.windowed;
    j["config"] = h.config ? Json(*h.config) : Json();
    j["sets"] = h.sets;
    j["settings"] = Json::array();
    for (const auto& s : h.settings) j["settings"].push_back(settingJson(s));
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string sectionLine(const std::string& name, const nlohmann::ordered_json& value) {
    return Json{{"section", name}, {"value", value}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string frameLine(const RecordedFrame& f) {
    Json j;
    j["frame"] = f.frame;
    if (f.dt) j["dt"] = *f.dt;
    if (f.clockMs) j["clock"] = *f.clockMs;
    if (f.screen) j["screen"] = {f.screen->x, f.screen->y};
    if (!f.pauses.empty()) j["pause"] = f.pauses;
    if (!f.events.empty())
        for (const auto& e : f.events) j["events"].push_back(eventJson(e));
    if (!f.uuids.empty()) j["uuids"] = f.uuids;
    for (const auto& r : f.replies)
        j["http"].push_back(
            Json::array({r.request, r.response.status, r.response.error, toHex(r.response.body)}));
    for (const auto& t : f.trace) {
        std::string bytes(8, '\0');
        for (int i = 0; i < 8; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(t.hash >> (56 - 8 * i));
        j["trace"].push_back(Json::array({t.kind, toHex(bytes)}));
    }
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string endLine(std::string_view reason, int64_t frames) {
    return Json{{"end", reason}, {"frames", frames}}.dump();
}

std::optional<Recording> Recording::load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        error = "cannot read the recording " + file.string();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = "the recording " + file.string() + " is larger than a recording can be";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    Recording recording;
    std::string line;
    int64_t lineNumber = 0;
    int64_t lastFrame = -1;
    bool ended = false;
    const auto truncated = [&] {
        error = "the recording " + file.string() + " is truncated: it has no end after line " +
                std::to_string(lineNumber);
        return std::nullopt;
    };
    try {
        while (std::getline(in, line)) {
            ++lineNumber;
            if (ended) throw Malformed{"there are lines after its end"};
            // Every line is written whole with its line break: a last line without one was cut off.
            if (in.eof()) {
                --lineNumber;
                return truncated();
            }
            const Json j = parseLine(line);
            if (lineNumber == 1) {
                if (!j.contains("altrix_recording")) throw Malformed{"it does not start as a recording"};
                const Json& version = j["altrix_recording"];
                if (!version.is_number_integer() || version.get<int64_t>() != kVersion) {
                    error = "the recording " + file.string() + " has format version " + version.dump() +
                            "; this build reads version " + std::to_string(kVersion);
                    return std::nullopt;
                }
                recording.header = readHeader(j);
            } else if (j.contains("section")) {
                recording.sections[text(j["section"], "section")] = field(j, "value");
            } else if (j.contains("frame")) {
                recording.frames.push_back(readFrame(j, lastFrame));
                lastFrame = recording.frames.back().frame;
            } else if (j.contains("end")) {
                recording.endReason = text(j["end"], "end");
                recording.frameCount = integer(field(j, "frames"), "frames");
                if (recording.frameCount <= lastFrame) throw Malformed{"it ends before its last frame"};
                ended = true;
            } else {
                throw Malformed{"it is neither a section, a frame nor the end"};
            }
        }
    } catch (const Malformed& m) {
        error = "the recording " + file.string() + " is malformed at line " + std::to_string(lineNumber) +
                ": " + m.what;
        return std::nullopt;
    }
    if (lineNumber == 0) {
        error = "the recording " + file.string() + " is empty";
        return std::nullopt;
    }
    if (!ended) return truncated();
    return recording;
}

}  // namespace engine
