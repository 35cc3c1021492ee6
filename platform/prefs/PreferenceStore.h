#pragma once
// The key-value preference store: string, int and float values in one file of the data folder.
// Every change is written through with the safe sequence (temp file, flush, rename, flush the
// folder); the previous good file is kept as a backup. A damaged file is kept aside, logged, and
// the store starts from the backup or empty; it is never silently overwritten.
// The file is JSON that keeps each value's kind:
//   {"version": 1, "values": {"name": {"t": "s", "v": "text"}, "n": {"t": "i", "v": 3},
//                             "x": {"t": "f", "v": 0.5}}}
// Floats read back bit for bit; NaN and the infinities are written as "NaN", "Infinity",
// "-Infinity". Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<std::string, int32_t, float>;
    using ValueMap = std::map<std::string, Value>;
    // A deeper check of what a file holds, by the code that reads it: the reason the values
    // cannot be used, or none when they can. A file that fails it counts as damaged.
    using Check = std::function<std::optional<std::string>(const ValueMap&)>;

    // Opens (or creates) the store file; loading problems are logged, never thrown.
    explicit PreferenceStore(std::filesystem::path file, Check check = {});
    ~PreferenceStore();

    // The game's store. Open it once at start-up; before that, Current() throws.
    static PreferenceStore& Current();
    static void SetCurrent(PreferenceStore* store);

    // A key that holds a value of another kind reads as the fallback.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    // Keys and string values must be valid UTF-8 (std::invalid_argument otherwise), since the
    // file could not hold them faithfully.
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes now (changes are written through already; this retries a failed write).
    bool Save();
    // True while the file is behind the values in memory (the last write failed).
    bool Dirty() const { return dirty_; }

    // Beside the file: the previous good file, and this process's write in progress.
    std::filesystem::path BackupFile() const;
    std::filesystem::path TempFile() const;
    // Removes write-in-progress files that crashed processes left behind. Only the holder of
    // the data folder's lock may call it.
    void RemoveStaleTempFiles() const;

    // Reads a file as the store would, changing nothing on disk.
    enum class FileStatus { Ok, Missing, Damaged };
    struct Inspection {
        FileStatus status = FileStatus::Missing;
        std::string reason;  // why it is damaged
        ValueMap values;     // when Ok
    };
    static Inspection Inspect(const std::filesystem::path& file, const Check& check = {});
    // What a damaged file still holds: each value that reads, and a line for each that does
    // not. Empty, with the reason, when the file is no store at all (not JSON, no "values").
    struct Salvaged {
        ValueMap values;
        std::vector<std::string> dropped;
        std::string reason;
    };
    static Salvaged Salvage(const std::filesystem::path& file);
    // Replaces every value and writes the file, once, even when nothing changed (a restore
    // must not pass through half states that the next write would turn into the backup).
    void ReplaceAll(ValueMap values);

    const std::map<std::string, Value>& Values() const { return values_; }
    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file was kept at the last open, if it was.
    const std::optional<std::filesystem::path>& KeptAside() const { return keptAside_; }

    // Fault injection for tests: called before each step of a write with the step's name
    // ("write-temp", "flush-temp", "backup", "rename", "flush-dir"); returning false makes that
    // step fail as a disk would.
    using FaultHook = std::function<bool(const char* step)>;
    void SetFaultHook(FaultHook hook) { faultHook_ = std::move(hook); }

private:
    void Load();
    void Changed(bool changed);
    bool Write();
    bool Allow(const char* step) const { return !faultHook_ || faultHook_(step); }

    std::filesystem::path file_;
    Check check_;
    std::map<std::string, Value> values_;
    std::optional<std::filesystem::path> keptAside_;
    FaultHook faultHook_;
    // The file on disk was read as sound or written by us, so it may become the backup.
    bool fileGood_ = false;
    bool dirty_ = false;
    // A damaged file that could not be kept aside must not be replaced.
    bool writeBlocked_ = false;
};

// The data folder: --data-dir, else $XDG_DATA_HOME/stickfire, else ~/.local/share/stickfire.
// Created unless create is false (tools that only read).
std::filesystem::path DefaultDataFolder(bool create = true);

}  // namespace engine
