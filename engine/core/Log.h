#pragma once
// Engine logging on spdlog: one "engine" logger at debug, info, warning and error level.
// Tests install a LogCapture to assert on exact messages.
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {
std::shared_ptr<spdlog::logger>& Logger();
void SetLevel(LogLevel level);

template <class... Args>
void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->debug(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Warning(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->error(fmt, std::forward<Args>(args)...);
}
// Plain-text forms, for messages that are already formatted (or contain braces).
void DebugText(const std::string& text);
void InfoText(const std::string& text);
void WarningText(const std::string& text);
void ErrorText(const std::string& text);
}  // namespace log

struct LogRecord {
    LogLevel level;
    std::string message;
};

// Records every message logged while it lives (on top of the normal sinks).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> Records() const;
    bool Contains(LogLevel level, const std::string& message) const;
    bool ContainsSubstring(const std::string& fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> m_sink;
};

}  // namespace engine
