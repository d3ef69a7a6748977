#pragma once
// Logging: information lines go to standard output, errors to standard error. Sinks can be
// added (the trace writes every line; tests capture them).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace log {
void info(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Adds a sink that sees every line; returns an id for removeSink.
int addSink(LogSink sink);
void removeSink(int id);
// Standard streams on or off (tests and the trace-only runs silence them).
void setConsole(bool on);
}  // namespace log

// Captures every log line while alive: tests read the lines back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& text() const { return text_; }
    bool contains(std::string_view fragment) const { return text_.find(fragment) != std::string::npos; }
    void clear() { text_.clear(); }

private:
    int id_;
    std::string text_;
};

}  // namespace engine
