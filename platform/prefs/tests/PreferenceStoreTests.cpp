/*
 * Exercises the preference store through real files in a fresh temporary folder, with the log
 * captured so that warnings can be checked. Tests usually plant or write files, open a store on
 * them, then open a second store on the same path, which shows what reached the disk rather than
 * what the first one holds in memory. Failing steps are forced through the store's fault hook, and
 * damage is written as raw bytes. The log, the clock, the current store and the environment belong
 * to the whole process, so a test that changes them has to leave them usable for the next.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, which the comparisons with damaged content need. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes when the function returns, so a store opened on the next line sees the whole
// text.
void WriteRaw(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Lets floats be compared by bit pattern: 0.0f == -0.0f holds, but their bits differ in the sign,
// so a lost minus sign would show.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Gives each test its own folder and log capture, so files and warnings from one test cannot
// satisfy or spoil the checks of another.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        log = std::make_unique<LogCapture>();
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so the pattern must be a writable string. A
        // failure here is fatal to the test, before dir is set.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.json";
    }
    void TearDown() override {
        // Drops the fixed clock a test may have set; otherwise later tests would go on living in
        // that second.
        Time::SetClock(nullptr);
        log.reset();
        Log::SetConsoleEnabled(true);
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Files of the folder other than the store, its backup and damaged copies.
    std::vector<std::string> Strays() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // Calling rfind with position 0 can match at the very start alone, so this is a prefix
            // test: the time stamp after "damaged-" may be anything.
            if (name != "prefs.json" && name != "prefs.json.bak" &&
                name.rfind("prefs.json.damaged-", 0) != 0)
                out.push_back(name);
        }
        return out;
    }

    std::unique_ptr<LogCapture> log;
    fs::path dir, file;
};

// A sound store with a single key. Reading "backup" under "keep" proves that the values came from
// this text and not from the file planted beside it.
const std::string kBackup = R"({"version":1,"values":{"keep":{"t":"s","v":"backup"}}})";

TEST_F(PreferenceStoreTest, ValuesOfEachKindAndOddKeysSurviveAReopen) {
    // Each key is used twice, bare for an int and behind "s:" for a string, so the two kinds never
    // compete for one name. The empty key, control characters and "a/b/../c" show that a key is
    // plain data, neither trimmed nor treated as a path.
    const std::string keys[] = {
        "",          "plain",    "with space", "quote\"inside", "back\\",
        "new\nline", "\x01\x1f", "ключ 鍵 🔑",  "a/b/../c",      std::string(300, 'k')};
    // Later checks find entries by position ("str1", "int3", "float3", "float9"), so new samples
    // belong at the end of these three tables. The NUL is added through a counted string because a
    // literal would end at it.
    const std::string strings[] = {"",
                                   "SavePrefsData hex 0a1b",
                                   "line\nbreak\ttab\r",
                                   "\"{}\"",
                                   "язык",
                                   std::string(1, '\0') + "nul inside",
                                   std::string(100000, 'x')};
    const int32_t ints[] = {0, 1, -1, INT32_MAX, INT32_MIN};
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f / 3.0f,
                            -123.456f,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_MIN,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    {
        PreferenceStore store(file);
        for (const auto& k : keys) store.SetString("s:" + k, k);
        for (size_t i = 0; i < std::size(strings); ++i)
            store.SetString("str" + std::to_string(i), strings[i]);
        for (size_t i = 0; i < std::size(ints); ++i)
            store.SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("float" + std::to_string(i), floats[i]);
        // NaN stays out of the table because the file holds just the word "NaN", not its bits. The
        // reopened value is therefore tested with isnan instead of Bits.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        for (const auto& k : keys) store.SetInt(k, 7);
        EXPECT_FALSE(store.Dirty());
    }  // no Save(): every change is already on disk

    PreferenceStore store(file);
    // Nothing kept aside means the file was accepted as sound, so the values below come from it
    // and not from a backup.
    EXPECT_FALSE(store.KeptAside());
    for (const auto& k : keys) {
        EXPECT_TRUE(store.HasKey(k)) << k;
        EXPECT_EQ(store.GetInt(k), 7) << k;
        EXPECT_EQ(store.GetString("s:" + k), k);
    }
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store.GetString("str" + std::to_string(i)), strings[i]) << i;
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store.GetInt("int" + std::to_string(i)), ints[i]);
    // Equality of bits also covers the smallest denormal and -0.0f, which rounding or a plain ==
    // could let slip.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Bits(store.GetFloat("float" + std::to_string(i))), Bits(floats[i])) << floats[i];
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));

    // The file keeps the kind of each value in the documented form.
    const Json json = Json::parse(ReadAll(file));
    EXPECT_EQ(json["version"], 1);
    // Position 3 of the int table is INT32_MAX, 2147483647, so the top of the range must appear as
    // a plain number and not as a float or text.
    EXPECT_EQ(json["values"]["int3"], Json::parse(R"({"t":"i","v":2147483647})"));
    EXPECT_EQ(json["values"]["str1"], Json::parse(R"({"t":"s","v":"SavePrefsData hex 0a1b"})"));
    EXPECT_EQ(json["values"]["float3"]["t"], "f");
    EXPECT_EQ(json["values"]["float9"]["v"], "Infinity");
    EXPECT_TRUE(Strays().empty());
}

TEST_F(PreferenceStoreTest, KindsFallbacksAndDeletesAreWrittenThrough) {
    {
        PreferenceStore store(file);
        store.SetInt("level", 4);
        store.SetString("name", "hero");
        store.SetFloat("music", 0.5f);
        store.SetString("level", "four");  // another kind replaces the value
        // "level" now holds a string, so reading it as an int gives the fallback -9; the earlier 4
        // must be gone, not hidden behind the new kind.
        EXPECT_EQ(store.GetInt("level", -9), -9);
        EXPECT_EQ(store.GetFloat("name", 2.5f), 2.5f);
        EXPECT_EQ(store.GetString("music", "none"), "none");
        EXPECT_EQ(store.GetString("absent", "fb"), "fb");
        store.DeleteKey("name");
        // Deleting an absent key is allowed and must leave the other values as they are.
        store.DeleteKey("never there");
    }
    {
        PreferenceStore store(file);
        EXPECT_EQ(store.GetString("level"), "four");
        EXPECT_FALSE(store.HasKey("name"));
        EXPECT_EQ(store.GetFloat("music"), 0.5f);
        // The empty state has to be written as a file. Merely removing the file would bring old
        // values back at the next open, since a missing file starts from the backup.
        store.DeleteAll();
    }
    PreferenceStore store(file);
    EXPECT_TRUE(store.Values().empty());
    EXPECT_FALSE(store.KeptAside());
}

TEST_F(PreferenceStoreTest, InvalidUtf8IsRefusedAndChangesNothing) {
    PreferenceStore store(file);
    store.SetInt("a", 1);
    // The key is good and the value is bad, so the old value 1 must survive. The next line
    // reverses this: a lone lead byte as the key, which must not add an entry.
    EXPECT_THROW(store.SetString("a", "\xff\xfe"), std::invalid_argument);
    EXPECT_THROW(store.SetInt("\xc3", 2), std::invalid_argument);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.Values().size(), 1u);
    EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
}

// A write that fails at any step leaves the old or the new file, a sound backup, no temp file,
// and the values in memory; the next Save() completes it.
TEST_F(PreferenceStoreTest, AFailedStepLeavesOldOrNewFileAndSaveRetries) {
    // Each case starts from file 2 and backup 1 and then writes 3. Up to "backup" a failure
    // changes neither. At "rename" the backup has already become 2 while the file is still 2. At
    // "flush-dir" the new file is in place, so 3 is on disk, yet the write still counts as failed.
    struct Case {
        const char* step;
        int onDisk;    // value of "a" in the file after the failure
        int inBackup;  // value of "a" in the backup after the failure
    } cases[] = {
        {"write-temp", 2, 1}, {"flush-temp", 2, 1}, {"backup", 2, 1},
        {"rename", 2, 2},     {"flush-dir", 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Both files must go: with the file alone removed, the store would start from the backup
        // left by the previous case.
        fs::remove(file);
        fs::remove(fs::path(file) += ".bak");
        PreferenceStore store(file);
        store.SetInt("a", 1);
        store.SetInt("a", 2);  // file 2, backup 1
        ASSERT_EQ(PreferenceStore(store.BackupFile()).GetInt("a"), 1);

        std::vector<std::string> seen;
        // Records the steps in order and fails just the one under test, so the last name seen also
        // shows that nothing is attempted after a failure.
        store.SetFaultHook([&](const char* step) {
            seen.push_back(step);
            return std::strcmp(step, c.step) != 0;
        });
        // Clears earlier messages, so the warning found below must come from this write.
        log->Clear();
        store.SetInt("a", 3);
        EXPECT_EQ(seen.back(), c.step);
        EXPECT_TRUE(store.Dirty());
        EXPECT_EQ(store.GetInt("a"), 3);
        EXPECT_TRUE(log->Contains(LogLevel::Warning, std::string("(") + c.step + ":"));

        PreferenceStore onDisk(file);
        // The file must read as sound as well as hold the right number; a half-written file would
        // be kept aside here.
        EXPECT_FALSE(onDisk.KeptAside());
        EXPECT_EQ(onDisk.GetInt("a"), c.onDisk);
        PreferenceStore backup(store.BackupFile());
        EXPECT_FALSE(backup.KeptAside());
        EXPECT_EQ(backup.GetInt("a"), c.inBackup);
        // The streamed message is evaluated only when the check fails, that is when there is a
        // stray, so front() is not called on an empty list.
        EXPECT_TRUE(Strays().empty()) << Strays().front();

        // An empty hook lets every step pass, so Save() can now finish the write that failed.
        store.SetFaultHook(nullptr);
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.Dirty());
        EXPECT_EQ(PreferenceStore(file).GetInt("a"), 3);
    }
}

TEST_F(PreferenceStoreTest, AFailedWriteIsRetriedByTheNextChange) {
    PreferenceStore store(file);
    store.SetFaultHook([](const char* step) { return std::strcmp(step, "rename") != 0; });
    store.SetInt("a", 1);
    EXPECT_FALSE(fs::exists(file));
    store.SetFaultHook(nullptr);
    // A write stores the whole map, not just the changed key, so this one also brings "a" to disk.
    store.SetInt("b", 2);
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_EQ(reopened.GetInt("b"), 2);
}

TEST_F(PreferenceStoreTest, LeftoverTempFilesFromACrashAreIgnoredAndClearedByTheLockHolder) {
    WriteRaw(file, kBackup);
    // Three forms of leftover: a temp name without a process number, one with the number of
    // another process, and one for the backup. All hold cut-off JSON that must never be loaded.
    WriteRaw(fs::path(file) += ".tmp", "{\"version\":1,\"val");
    WriteRaw(fs::path(file) += ".tmp-999999", "{\"version\":1,\"val");
    WriteRaw(fs::path(file) += ".bak.tmp-999999", "{");
    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("keep"), "backup");
    EXPECT_FALSE(store.KeptAside());
    // Each process writes through its own temporary name.
    EXPECT_NE(store.TempFile().filename(), "prefs.json.tmp-999999");
    store.SetInt("n", 1);
    // Still three after a write: the store has cleaned up its own temp file and left those of
    // others alone.
    EXPECT_EQ(Strays().size(), 3u);
    store.RemoveStaleTempFiles();
    EXPECT_TRUE(Strays().empty());
    EXPECT_EQ(PreferenceStore(file).GetInt("n"), 1);
}

// A file that is sound JSON but fails the reader's own check counts as damaged: it is kept
// aside, the backup is used, and the backup is never replaced by it.
TEST_F(PreferenceStoreTest, AFileThatFailsTheDeepCheckNeverReplacesAGoodBackup) {
    // Plays the part of the code that reads the values: it rejects one particular text in "keep",
    // which is perfectly valid JSON.
    const PreferenceStore::Check check =
        [](const PreferenceStore::ValueMap& v) -> std::optional<std::string> {
        auto it = v.find("keep");
        if (it != v.end() && std::get<std::string>(it->second) == "cut")
            return std::string("the save is cut short");
        return std::nullopt;
    };
    WriteRaw(file, R"({"version":1,"values":{"keep":{"t":"s","v":"cut"}}})");
    WriteRaw(fs::path(file) += ".bak", kBackup);
    {
        PreferenceStore store(file, check);
        ASSERT_TRUE(store.KeptAside());
        EXPECT_TRUE(log->Contains(LogLevel::Warning, "the save is cut short"));
        EXPECT_EQ(store.GetString("keep"), "backup");
        // Two changes are needed, because the second finds a file already written and can turn it
        // into the backup. If the rejected file were ever promoted, "keep" would read "cut" below.
        store.SetInt("n", 1);
        store.SetInt("n", 2);
    }
    EXPECT_EQ(PreferenceStore(fs::path(file) += ".bak").GetString("keep"), "backup");
    EXPECT_EQ(PreferenceStore(file, check).GetInt("n"), 2);
    // Read-only inspection says the same and changes nothing.
    WriteRaw(file, R"({"version":1,"values":{"keep":{"t":"s","v":"cut"}}})");
    // The same bytes are damaged with the check and sound without it, so the verdict comes from
    // the check alone.
    const auto inspected = PreferenceStore::Inspect(file, check);
    EXPECT_EQ(inspected.status, PreferenceStore::FileStatus::Damaged);
    EXPECT_EQ(inspected.reason, "the save is cut short");
    EXPECT_EQ(PreferenceStore::Inspect(file).status, PreferenceStore::FileStatus::Ok);
    EXPECT_EQ(ReadAll(file), R"({"version":1,"values":{"keep":{"t":"s","v":"cut"}}})");
}

// Whatever the file holds, the store opens, keeps the file aside, names the copy in a warning,
// and starts from the backup; the damaged file never becomes the backup.
TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndTheBackupUsed) {
    const std::string valid = R"({"version":1,"values":{"a":{"t":"i","v":5}}})";
    // Covers unreadable text, wrong shapes, missing members, unknown kinds and values that do not
    // fit. 2147483648 and -2147483649 lie one step outside int32_t, 18446744073709551615 would
    // become -1 if wrapped to signed, and 1e39 exceeds FLT_MAX, about 3.4e38. The garbage string
    // has an explicit length because it begins with a NUL.
    const std::string cases[] = {
        "",
        std::string("\x00\xff\x13garbage\x89PNG", 13),
        valid.substr(0, valid.size() / 2),
        valid.substr(0, valid.size() - 1),
        "[1,2,3]",
        "\"just a string\"",
        R"({"values":{}})",
        R"({"version":"1","values":{}})",
        R"({"version":2,"values":{}})",
        R"({"version":1,"values":[]})",
        R"({"version":1,"values":{"a":5}})",
        R"({"version":1,"values":{"a":{"v":5}}})",
        R"({"version":1,"values":{"a":{"t":"i"}}})",
        R"({"version":1,"values":{"a":{"t":"x","v":5}}})",
        R"({"version":1,"values":{"a":{"t":"i","v":"5"}}})",
        R"({"version":1,"values":{"a":{"t":"i","v":1.5}}})",
        R"({"version":1,"values":{"a":{"t":"i","v":2147483648}}})",
        R"({"version":1,"values":{"a":{"t":"i","v":-2147483649}}})",
        R"({"version":1,"values":{"a":{"t":"i","v":18446744073709551615}}})",
        R"({"version":1,"values":{"a":{"t":"f","v":1e39}}})",
        R"({"version":1,"values":{"a":{"t":"f","v":"fast"}}})",
        R"({"version":1,"values":{"a":{"t":"s","v":5}}})",
        R"({"version":1,"values":{"a":{"t":"s","v":null}}})",
        "{\"version\":1,\"values\":{\"a\":{\"t\":\"s\",\"v\":\"\xc3\x28\"}}}",
        std::string(200000, '[') + std::string(200000, ']'),
        // Deep nesting under a member the store ignores: the reader must not recurse on it.
        R"({"version":1,"zzz":)" + std::string(100000, '[') + std::string(100000, ']') +
            R"(,"values":{"a":{"t":"i","v":5}}})",
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Empties the folder so that copies kept for one case are not there for the next.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        WriteRaw(file, cases[i]);
        WriteRaw(fs::path(file) += ".bak", kBackup);
        log->Clear();

        PreferenceStore store(file);
        ASSERT_TRUE(store.KeptAside());
        EXPECT_EQ(ReadAll(*store.KeptAside()), cases[i]);
        EXPECT_EQ(store.KeptAside()->parent_path(), dir);
        EXPECT_TRUE(log->Contains(LogLevel::Warning, store.KeptAside()->string()));
        EXPECT_TRUE(log->Contains(LogLevel::Warning, "starting from the backup"));
        EXPECT_EQ(store.GetString("keep"), "backup");
        // One bad part rejects the whole file: even where "a" is well formed, as in the last case,
        // it must not be mixed into the backup's values.
        EXPECT_FALSE(store.HasKey("a"));

        store.SetInt("after", 1);
        store.SetInt("after", 2);
        // Later writes must leave the kept copy untouched, byte for byte.
        EXPECT_EQ(ReadAll(*store.KeptAside()), cases[i]);
        EXPECT_EQ(PreferenceStore(file).GetInt("after"), 2);
        PreferenceStore backup(store.BackupFile());
        EXPECT_FALSE(backup.KeptAside());
        EXPECT_EQ(backup.GetString("keep"), "backup");
    }
}

TEST_F(PreferenceStoreTest, DamagedFileAndBackupBothKeptAsideStartsEmpty) {
    // A fixed clock makes the names predictable: 2030-01-02 03:04:05 becomes the suffix
    // 20300102T030405Z. It also keeps both openings below in the same second.
    Time::SetClock([] { return DateTime::FromCivil(2030, 1, 2, 3, 4, 5); });
    WriteRaw(file, "not json");
    WriteRaw(fs::path(file) += ".bak", "{\"version\":1");
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.Values().empty());
        ASSERT_TRUE(store.KeptAside());
        EXPECT_EQ(store.KeptAside()->filename(), "prefs.json.damaged-20300102T030405Z");
        EXPECT_TRUE(log->Contains(LogLevel::Warning, "starting empty"));
        const fs::path bakAside = dir / "prefs.json.bak.damaged-20300102T030405Z";
        EXPECT_EQ(ReadAll(bakAside), "{\"version\":1");
        EXPECT_TRUE(log->Contains(LogLevel::Warning, bakAside.string()));
    }
    // Damaged again within the same second: the first copy is not replaced.
    WriteRaw(file, "damaged twice");
    // The stamped name is already taken, so this copy gets "-2", and the first copy still holds
    // "not json".
    PreferenceStore store(file);
    ASSERT_TRUE(store.KeptAside());
    EXPECT_EQ(store.KeptAside()->filename(), "prefs.json.damaged-20300102T030405Z-2");
    EXPECT_EQ(ReadAll(*store.KeptAside()), "damaged twice");
    EXPECT_EQ(ReadAll(dir / "prefs.json.damaged-20300102T030405Z"), "not json");
}

TEST_F(PreferenceStoreTest, AMissingFileStartsFromTheBackupAndFirstStartIsQuiet) {
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.Values().empty());
        // With neither file nor backup there is nothing to warn about; that is an ordinary first
        // start.
        EXPECT_EQ(log->Count(LogLevel::Warning), 0);
    }
    WriteRaw(fs::path(file) += ".bak", kBackup);
    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("keep"), "backup");
    // The file was absent, not damaged, so there is nothing to keep aside even though the backup
    // was used.
    EXPECT_FALSE(store.KeptAside());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "is missing; starting from the backup"));
}

TEST_F(PreferenceStoreTest, ADamagedFileThatCannotBeKeptAsideIsNotReplaced) {
    fs::create_directory(file);  // not a file: it can be neither read nor moved aside
    PreferenceStore store(file);
    EXPECT_FALSE(store.KeptAside());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "cannot be kept aside"));
    store.SetInt("a", 1);
    // The store refuses to write over what it could not preserve. Changes still work in memory for
    // this run, but Save() keeps reporting failure.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(PreferenceStoreTest, CurrentStore) {
    // Clears any store set earlier in the process, so the throw below does not depend on test
    // order.
    PreferenceStore::SetCurrent(nullptr);
    EXPECT_THROW(PreferenceStore::Current(), std::logic_error);
    {
        PreferenceStore store(file);
        // The store is still the current one when the block ends, so it is its destruction that
        // must clear the pointer.
        PreferenceStore::SetCurrent(&store);
        EXPECT_EQ(&PreferenceStore::Current(), &store);
    }
    // A destroyed store is never handed out.
    EXPECT_THROW(PreferenceStore::Current(), std::logic_error);
}

TEST_F(PreferenceStoreTest, DefaultDataFolderFollowsTheEnvironment) {
    struct Env {
        const char* name;
        std::optional<std::string> old;
    } saved[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
    // Copies each value, since later setenv calls may invalidate the pointer getenv returned. An
    // unset variable stays an empty optional, distinct from one set to "".
    for (auto& e : saved)
        if (const char* v = std::getenv(e.name)) e.old = v;

    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(DefaultDataFolder(), dir / "xdg" / "stickfire");
    EXPECT_TRUE(fs::is_directory(dir / "xdg" / "stickfire"));

    ::setenv("HOME", (dir / "home").c_str(), 1);
    // An empty or relative XDG_DATA_HOME counts as unset, so the folder falls back to the one
    // under HOME.
    for (const char* xdg : {"", "relative/path"}) {
        ::setenv("XDG_DATA_HOME", xdg, 1);
        EXPECT_EQ(DefaultDataFolder(), dir / "home" / ".local" / "share" / "stickfire") << xdg;
    }
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultDataFolder(), dir / "home" / ".local" / "share" / "stickfire");
    EXPECT_TRUE(fs::is_directory(dir / "home" / ".local" / "share" / "stickfire"));

    // The checks above do not return early when they fail, so this restore is still reached and
    // later tests see the real environment.
    for (auto& e : saved) {
        if (e.old)
            ::setenv(e.name, e.old->c_str(), 1);
        else
            ::unsetenv(e.name);
    }
}

TEST_F(PreferenceStoreTest, OpensInAFolderThatDoesNotExistYet) {
    const fs::path deep = dir / "a" / "b" / "prefs.json";
    {
        PreferenceStore store(deep);
        // Neither "a" nor "b" exists when the store opens, so the missing parent folders must be
        // created for this write to succeed.
        store.SetString("k", "v");
    }
    EXPECT_EQ(PreferenceStore(deep).GetString("k"), "v");
}

}  // namespace
}  // namespace engine
