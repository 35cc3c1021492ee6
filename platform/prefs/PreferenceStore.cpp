#include "platform/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/DurableFile.h"
#include "platform/core/JsonDepth.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

PreferenceStore* current = nullptr;

constexpr int FormatVersion = 1;
// Far above any real store; a larger file is treated as damaged rather than read into memory.
constexpr uintmax_t MaxFileSize = uintmax_t{64} << 20;

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

fs::path Folder(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Keys can hold anything; log them escaped so a line stays one line.
std::string Quote(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Close reports errors that a delayed write may only show here.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

enum class ReadStatus { Ok, Missing, Damaged };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::map<std::string, PreferenceStore::Value> values;
    std::string reason;
    // Sound JSON that failed the deeper check: still the best start when nothing better is left.
    std::map<std::string, PreferenceStore::Value> unchecked;
};

std::optional<std::string> ReadText(const fs::path& path, ReadStatus& status, std::string& reason) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        status = ec && ec != std::errc::no_such_file_or_directory ? ReadStatus::Damaged
                                                                  : ReadStatus::Missing;
        reason = ec ? ec.message() : "";
        return std::nullopt;
    }
    status = ReadStatus::Damaged;
    if (!fs::is_regular_file(st)) {
        reason = "not a regular file";
        return std::nullopt;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > MaxFileSize) {
        reason = ec ? ec.message() : "too large (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size)) ||
        in.peek() != std::ifstream::traits_type::eof()) {
        reason = "cannot be read whole";
        return std::nullopt;
    }
    status = ReadStatus::Ok;
    return text;
}

// One entry {"t": kind, "v": value}; none, with why, when it does not read.
std::optional<PreferenceStore::Value> ReadEntry(const Json& entry, const char*& why) {
    auto bad = [&why](const char* what) -> std::optional<PreferenceStore::Value> {
        why = what;
        return std::nullopt;
    };
    if (!entry.is_object()) return bad("not an object");
    const auto t = entry.find("t");
    const auto v = entry.find("v");
    if (t == entry.end() || !t->is_string()) return bad("no kind \"t\"");
    if (v == entry.end()) return bad("no value \"v\"");
    const std::string& kind = t->get_ref<const std::string&>();
    if (kind == "s") {
        if (!v->is_string()) return bad("kind s needs a string");
        return v->get<std::string>();
    }
    if (kind == "i") {
        if (!v->is_number_integer()) return bad("kind i needs an integer");
        if (v->is_number_unsigned()
                ? v->get<uint64_t>() > uint64_t{INT32_MAX}
                : (v->get<int64_t>() < INT32_MIN || v->get<int64_t>() > INT32_MAX))
            return bad("integer out of the 32-bit range");
        return static_cast<int32_t>(v->get<int64_t>());
    }
    if (kind == "f") {
        if (v->is_number()) {
            const double d = v->get<double>();
            // Converting a double beyond the float range is undefined, so refuse it.
            if (!(std::fabs(d) <= FLT_MAX)) return bad("number out of the float range");
            return static_cast<float>(d);
        }
        if (v->is_string() && *v == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (v->is_string() && *v == "Infinity") return std::numeric_limits<float>::infinity();
        if (v->is_string() && *v == "-Infinity") return -std::numeric_limits<float>::infinity();
        return bad("kind f needs a number");
    }
    return bad("unknown kind");
}

// Checks the whole file before taking anything from it: one bad entry makes the file damaged.
// With skipped given, an entry that does not read is named there and left out rather than
// failing the whole file (salvage).
bool Parse(const std::string& text, std::map<std::string, PreferenceStore::Value>& values,
           std::string& reason, std::vector<std::string>* skipped = nullptr) {
    if (!JsonDepthWithin(text)) {
        reason = "nested deeper than " + std::to_string(MaxJsonDepth) + " levels";
        return false;
    }
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        reason = text.empty() ? "empty" : "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        reason = "the top level is not an object";
        return false;
    }
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer()) {
        reason = "no format version";
        return false;
    }
    if (*version != FormatVersion) {
        reason = "unknown format version " + version->dump();
        return false;
    }
    const auto entries = root.find("values");
    if (entries == root.end() || !entries->is_object()) {
        reason = "no \"values\" object";
        return false;
    }
    for (const auto& [key, entry] : entries->items()) {
        const char* why = nullptr;
        auto value = ReadEntry(entry, why);
        if (value) {
            values[key] = std::move(*value);
            continue;
        }
        reason = "value " + Quote(key) + ": " + why;
        if (!skipped) return false;
        skipped->push_back(reason);
        reason.clear();
    }
    return true;
}

ReadResult ReadStore(const fs::path& path, const PreferenceStore::Check& check) {
    ReadResult result;
    auto text = ReadText(path, result.status, result.reason);
    if (!text) return result;
    try {
        if (!Parse(*text, result.values, result.reason)) {
            result.status = ReadStatus::Damaged;
            result.values.clear();
        } else if (check) {
            // Sound JSON is not enough: what the game keeps inside must read too, or a good
            // backup would lose to a file the game cannot use.
            if (auto fault = check(result.values)) {
                result.status = ReadStatus::Damaged;
                result.unchecked = std::move(result.values);
                result.values.clear();
                result.reason = *fault;
            }
        }
    } catch (const std::exception& e) {
        result.status = ReadStatus::Damaged;
        result.values.clear();
        result.reason = e.what();
    }
    return result;
}

std::string ProcessSuffix() {
    return ".tmp-" + std::to_string(::getpid());
}

std::string Serialise(const std::map<std::string, PreferenceStore::Value>& values) {
    Json entries = Json::object();
    for (const auto& [key, value] : values) {
        Json entry = Json::object();
        if (const auto* s = std::get_if<std::string>(&value)) {
            entry["t"] = "s";
            entry["v"] = *s;
        } else if (const auto* i = std::get_if<int32_t>(&value)) {
            entry["t"] = "i";
            entry["v"] = *i;
        } else {
            const float f = std::get<float>(value);
            entry["t"] = "f";
            // Through double, the shortest text that reads back as the same double, hence the
            // same float.
            if (std::isnan(f))
                entry["v"] = "NaN";
            else if (std::isinf(f))
                entry["v"] = f > 0 ? "Infinity" : "-Infinity";
            else
                entry["v"] = static_cast<double>(f);
        }
        entries[key] = std::move(entry);
    }
    Json root = Json::object();
    root["version"] = FormatVersion;
    root["values"] = std::move(entries);
    return root.dump(1) + "\n";
}

void RequireUtf8(const std::string& text, const char* what) {
    try {
        (void)Json(text).dump();
    } catch (const JsonError&) {
        throw std::invalid_argument(std::string("PreferenceStore: the ") + what +
                                    " is not valid UTF-8");
    }
}

// Moves a damaged file to a name with the UTC time in it; the name of the copy, or none.
std::optional<fs::path> KeepAside(const fs::path& file) {
    const std::string stamp = DamagedStamp();
    std::optional<std::string> text;  // read only when a link cannot be made
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = WithSuffix(file, stamp.c_str());
        if (n > 1) aside += "-" + std::to_string(n);
        // A link never replaces an earlier copy and works even for a file that cannot be read.
        if (::link(file.c_str(), aside.c_str()) != 0) {
            if (errno == EEXIST) continue;
            if (!text) {
                ReadStatus status;
                std::string reason;
                text = ReadText(file, status, reason);
                if (!text) return std::nullopt;
            }
            int err = WriteFileFlushed(aside, *text, true);
            if (err == EEXIST) continue;
            if (err != 0) {
                ::unlink(aside.c_str());
                return std::nullopt;
            }
        }
        // The copy's name must be on disk before the original's goes.
        if (FlushFolder(Folder(file)) != 0) {
            ::unlink(aside.c_str());
            return std::nullopt;
        }
        // With the copy safe, the damaged file goes, so the next open does not copy it again.
        ::unlink(file.c_str());
        FlushFolder(Folder(file));
        return aside;
    }
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

PreferenceStore::PreferenceStore(fs::path file, Check check)
    : file_(std::move(file)), check_(std::move(check)) {
    std::error_code ec;
    fs::create_directories(Folder(file_), ec);
    if (ec)
        Log::Warning("Preferences: cannot create the folder " + Folder(file_).string() + ": " +
                     ec.message());
    Load();
}

PreferenceStore::~PreferenceStore() {
    if (current == this) current = nullptr;
}

PreferenceStore& PreferenceStore::Current() {
    if (!current) throw std::logic_error("PreferenceStore::Current: no store has been opened");
    return *current;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) {
    current = store;
}

fs::path PreferenceStore::BackupFile() const {
    return WithSuffix(file_, ".bak");
}
fs::path PreferenceStore::TempFile() const {
    // One name per process: two writers never share a half-written file.
    return WithSuffix(file_, ProcessSuffix().c_str());
}

void PreferenceStore::RemoveStaleTempFiles() const {
    const std::string names[] = {file_.filename().string() + ".tmp",
                                 BackupFile().filename().string() + ".tmp"};
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(file_), ec)) {
        const std::string name = entry.path().filename().string();
        for (const auto& prefix : names)
            if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(ec))
                fs::remove(entry.path(), ec);
    }
}

PreferenceStore::Inspection PreferenceStore::Inspect(const fs::path& file, const Check& check) {
    ReadResult r = ReadStore(file, check);
    Inspection out;
    out.status = r.status == ReadStatus::Ok        ? FileStatus::Ok
                 : r.status == ReadStatus::Missing ? FileStatus::Missing
                                                   : FileStatus::Damaged;
    out.reason = std::move(r.reason);
    out.values = std::move(r.values);
    return out;
}

PreferenceStore::Salvaged PreferenceStore::Salvage(const fs::path& file) {
    Salvaged out;
    ReadStatus status;
    auto text = ReadText(file, status, out.reason);
    if (!text) return out;
    try {
        if (!Parse(*text, out.values, out.reason, &out.dropped)) out.values.clear();
    } catch (const std::exception& e) {
        out.values.clear();
        out.reason = e.what();
    }
    return out;
}

void PreferenceStore::ReplaceAll(ValueMap values) {
    for (const auto& [key, value] : values) {
        RequireUtf8(key, "key");
        if (const auto* s = std::get_if<std::string>(&value)) RequireUtf8(*s, "value");
    }
    values_ = std::move(values);
    Write();
}

void PreferenceStore::Load() {
    ReadResult main = ReadStore(file_, check_);
    if (main.status == ReadStatus::Ok) {
        values_ = std::move(main.values);
        fileGood_ = true;
        return;
    }

    std::string head;
    if (main.status == ReadStatus::Damaged) {
        keptAside_ = KeepAside(file_);
        if (keptAside_) {
            head = "Preferences: " + file_.string() + " is damaged (" + main.reason +
                   "); kept it aside as " + keptAside_->string();
        } else {
            // Replacing it now would lose what a tool might still recover.
            writeBlocked_ = true;
            Log::Error("Preferences: " + file_.string() + " is damaged (" + main.reason +
                       ") and cannot be kept aside; changes will not be written to it");
        }
    }

    const fs::path backup = BackupFile();
    ReadResult bak = ReadStore(backup, check_);
    if (bak.status == ReadStatus::Ok) {
        values_ = std::move(bak.values);
        if (head.empty()) head = "Preferences: " + file_.string() + " is missing";
        Log::Warning(head + "; starting from the backup " + backup.string());
        return;
    }
    // No whole copy is left: the file's own values are still better than nothing, and the
    // reader then drops only the parts that do not read. It stays unfit to become the backup.
    ReadResult& partial = !main.unchecked.empty() ? main : bak;
    if (!partial.unchecked.empty() && !writeBlocked_) {
        values_ = std::move(partial.unchecked);
        if (head.empty()) head = "Preferences: " + file_.string() + " is missing";
        Log::Warning(head + "; no good copy is left, starting from what " +
                     (&partial == &main ? file_ : backup).string() + " holds");
    } else if (!head.empty()) {
        Log::Warning(head + "; starting empty");
    }
    if (bak.status == ReadStatus::Damaged) {
        // The backup is replaced by the next good write; keep what it held first.
        auto aside = KeepAside(backup);
        Log::Warning("Preferences: the backup " + backup.string() + " is damaged (" + bak.reason +
                     ")" + (aside ? "; kept it aside as " + aside->string() : ""));
    }
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    RequireUtf8(key, "key");
    RequireUtf8(value, "value");
    auto [it, added] = values_.try_emplace(key, value);
    const bool changed = added || it->second != Value(value);
    it->second = value;
    Changed(changed);
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
    RequireUtf8(key, "key");
    auto [it, added] = values_.try_emplace(key, value);
    const bool changed = added || it->second != Value(value);
    it->second = value;
    Changed(changed);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    RequireUtf8(key, "key");
    auto [it, added] = values_.try_emplace(key, value);
    // Compared by bits: -0 differs from 0, and NaN is the same as itself.
    const float* old = std::get_if<float>(&it->second);
    const bool changed = added || !old || std::memcmp(old, &value, sizeof value) != 0;
    it->second = value;
    Changed(changed);
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    Changed(values_.erase(key) != 0);
}

void PreferenceStore::DeleteAll() {
    const bool changed = !values_.empty();
    values_.clear();
    Changed(changed);
}

bool PreferenceStore::Save() {
    return Write();
}

void PreferenceStore::Changed(bool changed) {
    // An unchanged value needs no write, unless an earlier write is still owed.
    if (changed || dirty_) Write();
}

bool PreferenceStore::Write() {
    dirty_ = true;
    if (writeBlocked_) return false;

    const fs::path temp = TempFile();
    const fs::path backup = BackupFile();
    const fs::path backupTemp = WithSuffix(backup, ProcessSuffix().c_str());
    const std::string text = Serialise(values_);

    const char* failedStep = nullptr;
    int err = 0;
    auto fail = [&](const char* step, int e) {
        failedStep = step;
        err = e;
        return false;
    };
    auto steps = [&]() -> bool {
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.get() < 0) return fail("write-temp", errno);
        // A refused write still leaves part of the text behind, as a full disk would.
        const bool writeAllowed = Allow("write-temp");
        if (!WriteAll(fd.get(), text.data(), writeAllowed ? text.size() : text.size() / 2))
            return fail("write-temp", errno);
        if (!writeAllowed) return fail("write-temp", ENOSPC);

        if (!Allow("flush-temp")) return fail("flush-temp", EIO);
        if (::fsync(fd.get()) != 0) return fail("flush-temp", errno);
        if (!fd.Close()) return fail("flush-temp", errno);

        // Only a file known to be sound becomes the backup: a damaged one was moved aside,
        // and the first file ever written has no predecessor.
        if (fileGood_) {
            if (!Allow("backup")) return fail("backup", EIO);
            ::unlink(backupTemp.c_str());
            // The old file is never changed in place, so a second name for it is a full copy.
            if (::link(file_.c_str(), backupTemp.c_str()) != 0) {
                ReadStatus status;
                std::string reason;
                auto old = ReadText(file_, status, reason);
                if (!old) return fail("backup", EIO);
                if (int e = WriteFileFlushed(backupTemp, *old, false)) return fail("backup", e);
            }
            if (::rename(backupTemp.c_str(), backup.c_str()) != 0) return fail("backup", errno);
        }

        if (!Allow("rename")) return fail("rename", EIO);
        if (::rename(temp.c_str(), file_.c_str()) != 0) return fail("rename", errno);
        fileGood_ = true;

        if (!Allow("flush-dir")) return fail("flush-dir", EIO);
        if (int e = FlushFolder(Folder(file_))) return fail("flush-dir", e);
        return true;
    };

    if (steps()) {
        dirty_ = false;
        return true;
    }
    ::unlink(temp.c_str());
    ::unlink(backupTemp.c_str());
    Log::Warning("Preferences: could not write " + file_.string() + " (" + failedStep + ": " +
                 std::strerror(err) +
                 "); the values are kept and written again on the next change");
    return false;
}

fs::path DefaultDataFolder(bool create) {
    fs::path base;
    // Relative XDG paths are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw && pw->pw_dir ? pw->pw_dir : nullptr;
        }
        if (home && *home) {
            base = fs::path(home) / ".local" / "share";
        } else {
            base = fs::current_path();
            Log::Warning("Preferences: no home folder; keeping data in " + base.string());
        }
    }
    fs::path folder = base / "stickfire";
    if (!create) return folder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Log::Warning("Preferences: cannot create " + folder.string() + ": " + ec.message());
    return folder;
}

}  // namespace engine
