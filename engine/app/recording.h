#pragma once
// A run's recording: everything from outside the program that decides what a run does, so that a
// replay repeats it record for record. It is a JSON-lines file written as the run goes (so a crash
// loses nothing before its last frame):
//
//   {"altrix_recording": 1, "seed": 1, "epoch_ms": ..., "platform": "desktop", "dt": 0.0166,
//    "windowed": false, "config": "<document>"|null, "sets": ["K=V"], "settings": [["K", "int", 3]]}
//   {"section": "deployment", "value": {...}}           parts of the program's own set-up
//   {"frame": 12, "dt": 0.017, "clock": 1766..., "screen": [540, 960], "pause": [true],
//    "events": [["press", x, y], ["move", x, y], ["release"], ["keydown", "f9"], ["keyup", "f9"]],
//    "uuids": ["<hex>"], "http": [[3, 200, "<error>", "<hex body>"]],
//    "trace": [["log", "<hash>"], ...]}                  only what happened in that frame
//   {"end": "exit"|"crash"|"report", "frames": 1200}
//
// `dt` appears when the frame delta changed, `clock` when the wall clock was read in a windowed
// run (headless runs derive it from epoch_ms), `trace` holds a hash of each trace record, which is
// how a replay proves it repeats the run and names the first record that differs.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/math.h"
#include "engine/input/input.h"
#include "engine/net/http_operation.h"
#include "engine/storage/setting_value.h"

namespace engine {

struct RecordedReply {
    uint64_t request = 0;
    HttpResponse response;
};

struct RecordedTrace {
    std::string kind;
    uint64_t hash = 0;
};

struct RecordedFrame {
    int64_t frame = 0;
    std::optional<float> dt;
    std::optional<int64_t> clockMs;
    std::optional<Vec2> screen;
    std::vector<bool> pauses;  // application pause changes before the frame runs
    std::vector<InputEvent> events;
    std::vector<std::string> uuids;  // 32 hex digits each
    std::vector<RecordedReply> replies;
    std::vector<RecordedTrace> trace;

    bool empty() const;
};

struct RecordedSetting {
    std::string key;
    SettingValue value;
};

struct RecordingHeader {
    uint64_t seed = 1;
    int64_t epochMs = 0;
    std::string platform = "desktop";
    double dt = 1.0 / 60.0;
    bool windowed = false;
    std::optional<std::string> config;  // the document given with --config, if any
    std::vector<std::string> sets;      // --set KEY=VALUE, applied after the stored settings
    std::vector<RecordedSetting> settings;
};

struct Recording {
    static constexpr int kVersion = 1;

    RecordingHeader header;
    nlohmann::ordered_json sections = nlohmann::ordered_json::object();
    std::vector<RecordedFrame> frames;  // in frame order, only frames where something happened
    int64_t frameCount = 0;
    std::string endReason;

    // Empty with an error naming the file and the line when the file is not a whole recording
    // of a version this build reads.
    static std::optional<Recording> load(const std::filesystem::path& file, std::string& error);
};

// The hash a recording keeps of one trace line (FNV-1a, 64 bits).
uint64_t traceHash(std::string_view line);

// One line of the file for each part.
std::string headerLine(const RecordingHeader& header);
std::string sectionLine(const std::string& name, const nlohmann::ordered_json& value);
std::string frameLine(const RecordedFrame& frame);
std::string endLine(std::string_view reason, int64_t frames);

}  // namespace engine
