/*
 * Writes each record as one line of JSON to the trace file and hands the same text to the
 * observer. Both outlets, the clock and the count of live MachineRecords sit in one process-wide
 * Sink, and record does nothing while neither outlet is set.
 */
#include "engine/base/trace.h"

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

namespace engine::trace {
namespace {

struct Sink {
    std::unique_ptr<std::ofstream> out;
    std::function<Stamp()> clock;
    RecordObserver observer;
    int machineScopes = 0;
};

Sink& sink() {
    static Sink s;
    return s;
}

}  // namespace

bool open(const std::filesystem::path& file) {
    auto out = std::make_unique<std::ofstream>(file, std::ios::trunc);
    // A failed open leaves a trace that is already open in place.
    if (!*out) return false;
    sink().out = std::move(out);
    return true;
}

void close() {
    sink().out.reset();
}

bool enabled() {
    return sink().out != nullptr || sink().observer != nullptr;
}

void setClock(std::function<Stamp()> clock) {
    sink().clock = std::move(clock);
}

void setObserver(RecordObserver observer) {
    sink().observer = std::move(observer);
}

MachineRecords::MachineRecords() {
    ++sink().machineScopes;
}
MachineRecords::~MachineRecords() {
    --sink().machineScopes;
}

void record(std::string_view kind, const nlohmann::ordered_json& fields) {
    Sink& s = sink();
    if (!enabled()) return;
    // Without a clock, records carry frame 0 and time 0.
    const Stamp stamp = s.clock ? s.clock() : Stamp{};
    nlohmann::ordered_json line;
    line["frame"] = stamp.frame;
    // Rounded to microseconds so that traces of identical runs compare equal as text.
    line["time"] = static_cast<double>(static_cast<int64_t>(stamp.time * 1e6 + 0.5)) / 1e6;
    line["kind"] = kind;
    // A field named frame, time or kind replaces the value set above.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Invalid UTF-8 (from outside input) is replaced rather than throwing.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (s.out) *s.out << text << '\n';
    // A count rather than a flag, so scopes can nest: the observer hears records again once the
    // last one has ended.
    if (s.observer && s.machineScopes == 0) s.observer(stamp, kind, text);
}

}  // namespace engine::trace
