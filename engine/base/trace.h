#pragma once
// The run's trace: one JSON object per line with the frame number, the run-clock time and the
// kind of record ("event", "log", "native", "http", "panel", "sound", "setting"), written by the
// parts that produce each kind. Nothing is made unless a trace file is open or a record observer
// (a run's recording or replay) is watching.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine::trace {

struct Stamp {
    int64_t frame = 0;
    double time = 0;
};

// Opens (truncates) the trace file; false when it cannot be written.
bool open(const std::filesystem::path& file);
void close();
bool enabled();
// Where frame numbers and times come from (the runner's scene).
void setClock(std::function<Stamp()> clock);
// Writes one record: {"frame", "time", "kind", ...fields}.
void record(std::string_view kind, const nlohmann::ordered_json& fields);

// Sees every record as the line written for it (without the line break).
using RecordObserver = std::function<void(const Stamp& stamp, std::string_view kind, std::string_view line)>;
void setObserver(RecordObserver observer);

// While one lives, records still reach the trace file but not the observer: what the runner says
// about the machine (its window, its GL driver) is not part of the run a replay repeats.
class MachineRecords {
public:
    MachineRecords();
    ~MachineRecords();
    MachineRecords(const MachineRecords&) = delete;
    MachineRecords& operator=(const MachineRecords&) = delete;
};

}  // namespace engine::trace
