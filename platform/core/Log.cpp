#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleEnabled = true;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;

    LogState() {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console = std::make_shared<spdlog::logger>("stickfire", sink);
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", message);
        if (s.file) s.file->log(ToSpd(level), "{}", message);
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        s.file = std::make_shared<spdlog::logger>("stickfire-file", sink);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file->flush_on(spdlog::level::warn);
    } catch (const std::exception& e) {
        s.file.reset();
        s.console->warn("cannot open the log file {}: {}", path, e.what());
    }
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
