/*
 * Delivers each line to the console, if that is on, and then to the registered sinks in the order
 * they were added. One process-wide Sinks holds the list and the console switch.
 */
#include "engine/base/log.h"

#include <iostream>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Sinks {
    std::vector<std::pair<int, LogSink>> list;
    int nextId = 1;
    bool console = true;
};

Sinks& sinks() {
    static Sinks s;
    return s;
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
    Sinks& s = sinks();
    if (s.console) {
        std::ostream& out = level == LogLevel::Error ? std::cerr : std::cout;
        out << text << '\n';
    }
    // A sink may remove itself while the line is delivered.
    auto snapshot = s.list;
    // Going through the copy also means that a sink added during delivery first sees the next
    // line.
    for (auto& [id, sink] : snapshot) sink(level, text);
}

void info(std::string_view text) {
    write(LogLevel::Info, text);
}
void error(std::string_view text) {
    write(LogLevel::Error, text);
}

int addSink(LogSink sink) {
    Sinks& s = sinks();
    s.list.emplace_back(s.nextId, std::move(sink));
    // Ids count up and are not handed out again after a removal.
    return s.nextId++;
}

void removeSink(int id) {
    auto& list = sinks().list;
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

void setConsole(bool on) {
    sinks().console = on;
}

}  // namespace log

// The sink holds this, so the object must stay at its address and the destructor must take the
// sink out.
LogCapture::LogCapture()
    : id_(log::addSink([this](LogLevel, std::string_view line) {
          text_.append(line);
          text_.push_back('\n');
      })) {}

LogCapture::~LogCapture() {
    log::removeSink(id_);
}

}  // namespace engine
