#pragma once
// The key-value preference store: string, int and float values in one file of the data folder.
// Every change is written through with the safe sequence (temp file, flush, rename, flush the
// folder); the previous good file is kept as a backup. A damaged file is kept aside, logged, and
// the store starts from the backup or empty; it is never silently overwritten.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<std::string, int32_t, float>;

    // Opens (or creates) the store file; loading problems are logged, never thrown.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();

    // The game's store. Open it once at start-up; before that, Current() throws.
    static PreferenceStore& Current();
    static void SetCurrent(PreferenceStore* store);

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes now (changes are written through already; this retries a failed write).
    bool Save();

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
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    std::optional<std::filesystem::path> keptAside_;
    FaultHook faultHook_;
};

// The data folder: --data-dir, else $XDG_DATA_HOME/stickfire, else ~/.local/share/stickfire.
std::filesystem::path DefaultDataFolder();

}  // namespace engine
