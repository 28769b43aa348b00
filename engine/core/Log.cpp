/*
 * Routes engine messages through one shared spdlog logger that writes to stderr, and lets a
 * LogCapture listen in. A capture adds its own sink to that logger for its lifetime, and the
 * logger then hands each message that passes its level to both. The query methods work on a copy
 * of the recorded messages, so they can run while logging goes on.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine {

namespace {
LogLevel FromSpd(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
        case spdlog::level::debug:
            return LogLevel::Debug;
        case spdlog::level::info:
            return LogLevel::Info;
        case spdlog::level::warn:
            return LogLevel::Warning;
        // Takes err and critical alike, so a captured critical message counts as an Error.
        default:
            return LogLevel::Error;
    }
}
}  // namespace

namespace log {
std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("engine", sink);
        l->set_pattern("[%l] %v");
        // The logger's level is tested before any sink sees a message, so debug lines stop here
        // until the level is lowered.
        l->set_level(spdlog::level::info);
        return l;
    }();
    return logger;
}

void SetLevel(LogLevel level) {
    // Indexed by the numeric value of LogLevel, so the order here must follow the enum: Warning is
    // 2 and picks warn.
    static constexpr spdlog::level::level_enum kMap[] = {spdlog::level::debug, spdlog::level::info,
                                                         spdlog::level::warn, spdlog::level::err};
    Logger()->set_level(kMap[static_cast<int>(level)]);
}

void DebugText(const std::string& text) {
    // The text goes in as an argument, not as the format string, so braces such as "{x}" are
    // printed as they are.
    Logger()->debug("{}", text);
}
void InfoText(const std::string& text) {
    Logger()->info("{}", text);
}
void WarningText(const std::string& text) {
    Logger()->warn("{}", text);
}
void ErrorText(const std::string& text) {
    Logger()->error("{}", text);
}
}  // namespace log

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogRecord> Snapshot() {
        // base_sink holds this same mutex while it calls sink_it_, so the copy never sees a
        // half-added record.
        std::lock_guard lock(mutex_);
        return m_records;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        m_records.clear();
    }

protected:
    // Runs with the mutex already held by base_sink; locking it again here would deadlock. The
    // payload is a view that ends with the call, hence the string copy, and it is the bare message
    // without the "[%l]" prefix.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        m_records.push_back({FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<LogRecord> m_records;
};

LogCapture::LogCapture() : m_sink(std::make_shared<Sink>()) {
    auto& logger = log::Logger();
    logger->sinks().push_back(m_sink);
    // Capture everything, including debug lines, while a test watches.
    logger->set_level(spdlog::level::debug);
    m_sink->set_level(spdlog::level::debug);
    // The logger now lets debug lines through, so the other sinks are held at info to keep those
    // lines off the console.
    for (auto& s : logger->sinks()) {
        if (s != m_sink)
            s->set_level(spdlog::level::info);
    }
}

LogCapture::~LogCapture() {
    auto& sinks = log::Logger()->sinks();
    // Matches by pointer, so only this capture's sink leaves the logger.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
}

std::vector<LogRecord> LogCapture::Records() const {
    return m_sink->Snapshot();
}

bool LogCapture::Contains(LogLevel level, const std::string& message) const {
    auto records = Records();
    return std::any_of(records.begin(), records.end(),
                       [&](const LogRecord& r) { return r.level == level && r.message == message; });
}

bool LogCapture::ContainsSubstring(const std::string& fragment) const {
    auto records = Records();
    return std::any_of(records.begin(), records.end(),
                       [&](const LogRecord& r) { return r.message.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    auto records = Records();
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [&](const LogRecord& r) { return r.level == level; }));
}

void LogCapture::Clear() {
    m_sink->Reset();
}

}  // namespace engine
