#pragma once
// The platform log: three levels, lines to the console (and the log file when one is set).
// Several game texts are fixed log lines, so tests can capture what is written.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Console output can be silenced (tests, tools); capture sinks still see every line.
    static void SetConsoleEnabled(bool enabled);
    // Appends every line to this file as well.
    static void SetFile(const std::string& path);
    // The game's log: FolderFileName in folder, rotated (RotatedFiles older files of at most
    // MaxFileBytes each). Creates the folder; false (and a console warning) when it cannot.
    static bool SetFolder(const std::filesystem::path& folder);
    // $XDG_STATE_HOME/stickfire, else ~/.local/state/stickfire.
    static std::filesystem::path DefaultFolder();
    static constexpr const char* FolderFileName = "stickfire.log";
    static constexpr size_t MaxFileBytes = size_t{4} << 20;
    static constexpr size_t RotatedFiles = 3;
    // Text that must never reach a log: it is masked in every line from now on (sinks too).
    static void AddSecret(const std::string& secret);
    static void ClearSecrets();

    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects the lines written while it lives.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int id_;
};

}  // namespace engine
