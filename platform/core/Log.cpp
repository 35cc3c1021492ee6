/*
 * Sends each log line to the console, to an optional file and to registered callbacks, after
 * masking known secrets in it. All settings sit in one shared state behind a mutex, which Write
 * holds while it masks and prints but releases before it calls the callbacks. LogCapture is built
 * on top: its constructor registers a callback that stores lines, and its destructor removes it.
 * Secrets have to be added before the lines that contain them, since masking happens as a line is
 * written.
 */
#include "platform/core/Log.h"

#include <pwd.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <unistd.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <map>
#include <set>

namespace engine {
namespace {

// One mutex guards all the members below. Sink ids count up from 1 and are not reused, so an old
// id cannot remove a newer sink.
struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleEnabled = true;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::set<std::string> secrets;

    LogState() {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console = std::make_shared<spdlog::logger>("stickfire", sink);
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
};

// The static local is built on first use, so logging also works from constructors of globals in
// other source files.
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
    // Reached only by a value outside the enum, for instance one cast from an int; it is logged as
    // info.
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // These outlive the lock: message points either at the caller's text or into masked, and is
    // still read when the sinks run.
    std::map<int, Sink> sinks;
    std::string masked;
    std::string_view message = text;
    {
        std::lock_guard lock(s.mutex);
        for (const auto& secret : s.secrets) {
            if (message.find(secret) == std::string_view::npos) continue;
            // The copy is made only when a secret is found, so ordinary lines cost no allocation
            // here. Later secrets work on the same copy, which cannot be empty again because it
            // holds at least one "***".
            if (masked.empty()) masked = std::string(text);
            // The search resumes after the three stars. With the secret "abcdefgh",
            // "key=abcdefgh!" matches at 4, becomes "key=***!" and is searched again from 7.
            for (size_t at = masked.find(secret); at != std::string::npos;
                 at = masked.find(secret, at + 3))
                masked.replace(at, secret.size(), "***");
            message = masked;
        }
        // The text goes in as an argument, not as the format, so braces in a message are printed
        // as they are.
        if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", message);
        if (s.file) s.file->log(ToSpd(level), "{}", message);
        sinks = s.sinks;
    }
    // Sinks run on a copy and without the lock, so a sink may itself log or add and remove sinks;
    // under the non-recursive mutex that would deadlock.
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
        // false means append: lines from earlier runs stay in the file.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        s.file = std::make_shared<spdlog::logger>("stickfire-file", sink);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        // Info lines may wait in the buffer; a warning or error flushes them along with itself.
        s.file->flush_on(spdlog::level::warn);
    } catch (const std::exception& e) {
        s.file.reset();
        s.console->warn("cannot open the log file {}: {}", path, e.what());
    }
}

bool Log::SetFolder(const std::filesystem::path& folder) {
    LogState& s = State();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::lock_guard lock(s.mutex);
    if (ec) {
        if (s.consoleEnabled)
            s.console->warn("cannot create the log folder {}: {}", folder.string(), ec.message());
        // Returns before s.file is touched, so a log file opened earlier stays in use. A failure
        // to open the new file, below, drops it instead.
        return false;
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (folder / FolderFileName).string(), MaxFileBytes, RotatedFiles);
        s.file = std::make_shared<spdlog::logger>("stickfire-file", sink);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file->flush_on(spdlog::level::warn);
        return true;
    } catch (const std::exception& e) {
        s.file.reset();
        if (s.consoleEnabled)
            s.console->warn("cannot open the log in {}: {}", folder.string(), e.what());
        return false;
    }
}

std::filesystem::path Log::DefaultFolder() {
    // Relative XDG paths are to be ignored.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "stickfire";
    const char* home = std::getenv("HOME");
    // Without HOME, as in some service environments, the password database supplies the home
    // folder; if that fails too, the current directory is used.
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : nullptr;
    }
    if (home && *home) return std::filesystem::path(home) / ".local" / "state" / "stickfire";
    return std::filesystem::current_path() / "stickfire-state";
}

void Log::AddSecret(const std::string& secret) {
    // Very short texts would mask ordinary words.
    if (secret.size() < 8) return;
    // The length check above also keeps out the empty string, which is found at every position and
    // would keep the masking loop in Write running forever.
    std::lock_guard lock(State().mutex);
    State().secrets.insert(secret);
}

void Log::ClearSecrets() {
    std::lock_guard lock(State().mutex);
    State().secrets.clear();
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
    // The callback holds this, which is why copying is deleted. It needs its own mutex_ because
    // Log calls sinks after releasing its lock, possibly from several threads. The text is copied
    // since the view is valid only during the call.
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

// Returns a copy, so the caller can walk it while other threads go on logging.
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
