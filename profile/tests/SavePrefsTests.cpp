/*
 * Checks the encrypted save store from end to end: typed reads and writes, version counting,
 * persistence, damaged text and settings from a content file. SavePrefs works on whichever
 * PreferenceStore is current and keeps all its entries there as one text, under SavePrefsData
 * unless the settings name another key. The fixture gives each test its own directory, store file
 * and cipher settings. It leaves Init to the test, because several tests must first plant damaged
 * text or a settings file for Init to find. A restart throws away what SavePrefs holds in memory,
 * so only what Save wrote comes back.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/Resources.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/EngineFixture.h"
#include "profile/SavePrefs.h"

namespace Tollvane {
namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

// The key is 64 hex digits, 32 bytes, and the IV 32 digits, 16 bytes. The expected ciphertext in
// the empty string test depends on both, so changing either means changing that text too.
constexpr const char* TestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* TestIv = "00112233445566778899aabbccddeeff";

class SavePrefsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes that run side by side out of each
        // other's files. Removing the directory first clears what an earlier run with the same id
        // may have left.
        dir = fs::path(::testing::TempDir()) /
              ("savep-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        Crypto::UseSettings(TestKey, TestIv);
        OpenStore();
    }
    // Undoes the setup in reverse. The current pointer is cleared before the store is destroyed,
    // so it never points at a dead object, and the store goes before its directory does. The
    // content root is put back because one test points it into that directory.
    void TearDown() override {
        SavePrefs::Reset();
        Crypto::ResetSettings();
        PreferenceStore::SetCurrent(nullptr);
        store.reset();
        engine::Resources::SetRoot(STICKFIRE_SOURCE_CONTENT_DIR);
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // The old store is destroyed before the new one is built. A plain assignment would construct
    // the new store first, and both would then be alive on the same prefs.json.
    void OpenStore() {
        PreferenceStore::SetCurrent(nullptr);
        store.reset();
        store = std::make_unique<PreferenceStore>(dir / "prefs.json");
        PreferenceStore::SetCurrent(store.get());
    }
    // As a new process: the store reopened from disk, the save store not yet loaded.
    void Restart() {
        SavePrefs::Reset();
        OpenStore();
        Crypto::UseSettings(TestKey, TestIv);
    }
    // Looks only at the top level of the directory and in no fixed order, so callers rely on the
    // count and use an index only after checking that there is one copy.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                out.push_back(e.path());
        return out;
    }
    // Reads in binary so that the comparison with the planted text is byte for byte. A file that
    // can't be opened gives an empty string.
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir;
    std::unique_ptr<PreferenceStore> store;
};

using E = NrbfDictionary::Entry;

// Reading before Init is a logic_error, not a default value. The entries are compared as a vector,
// so their order counts as well as their types: globalversion is 32 bits wide, version 64.
TEST_F(SavePrefsTest, FirstStartHoldsExactlyTheTwoCounters) {
    EXPECT_THROW(SavePrefs::GetInt("x"), std::logic_error);
    SavePrefs::Init();
    EXPECT_TRUE(SavePrefs::Initialized());
    EXPECT_EQ(SavePrefs::Data().Entries(),
              (std::vector<E>{{"globalversion", int32_t{0}}, {"version", int64_t{0}}}));
    EXPECT_EQ(SavePrefs::Version(), 0);
    SavePrefs::SetInt("a", 1);
    SavePrefs::Init();  // a second call does nothing
    // The value was never saved, so an Init that loaded again would lose it and this would return
    // the default.
    EXPECT_EQ(SavePrefs::GetInt("a"), 1);
}

// The version counts calls, not changes: writing the same value again and deleting a key that
// isn't there each add one.
TEST_F(SavePrefsTest, EverySetAndDeleteCountsOneVersionAndSaveNone) {
    SavePrefs::Init();
    // Written with a hashed key so that the later DeleteKey with true has an entry to remove.
    SavePrefs::SetString("present", "x", true);
    const std::pair<const char*, std::function<void()>> ops[] = {
        {"SetInt clear", [] { SavePrefs::SetInt("i", 5); }},
        {"SetInt crypto", [] { SavePrefs::SetInt("i", 5, true); }},
        {"SetFloat", [] { SavePrefs::SetFloat("f", 0.5f); }},
        {"SetFloat crypto", [] { SavePrefs::SetFloat("f", 0.5f, true); }},
        {"SetString", [] { SavePrefs::SetString("s", "v"); }},
        {"SetString same value again", [] { SavePrefs::SetString("s", "v"); }},
        {"Set<int64_t> crypto", [] { SavePrefs::Set<int64_t>("lastEnergyGain", 7, true); }},
        {"Set<int64_t> clear", [] { SavePrefs::Set<int64_t>("t", 7); }},
        {"DeleteKey present", [] { SavePrefs::DeleteKey("present", true); }},
        {"DeleteKey absent", [] { SavePrefs::DeleteKey("never-there"); }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        const int64_t before = SavePrefs::Version();
        op();
        EXPECT_EQ(SavePrefs::Version(), before + 1);
    }
    const int64_t before = SavePrefs::Version();
    // The dictionary keeps a count of its own beside the stored version entry. Comparing both
    // shows that Save leaves the entries alone as well as the number.
    const int32_t mutations = SavePrefs::Data().Version();
    SavePrefs::Save();
    EXPECT_EQ(SavePrefs::Version(), before);
    EXPECT_EQ(SavePrefs::Data().Version(), mutations);
}

TEST_F(SavePrefsTest, ClearAndHashedKeysAreDifferentEntries) {
    SavePrefs::Init();
    SavePrefs::SetString("usersave_main", "{\"level\":3}", true);
    EXPECT_EQ(SavePrefs::GetString("usersave_main", "d", true), "{\"level\":3}");
    // The clear name has no entry of its own, so the caller gets the default and not the encrypted
    // value.
    EXPECT_EQ(SavePrefs::GetString("usersave_main", "d", false), "d");
    EXPECT_FALSE(SavePrefs::HasKey("usersave_main"));
    EXPECT_TRUE(SavePrefs::HasKey("usersave_main", true));
    // Stored under the hash, as encrypted bytes that do not hold the text.
    const NrbfScalar* stored = SavePrefs::Data().Find(Crypto::SHA256("usersave_main"));
    ASSERT_NE(stored, nullptr);
    const Bytes& bytes = std::get<Bytes>(*stored);
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin("level"), std::end("level") - 1),
              bytes.end());

    // Without encryption the two integer widths are stored differently: SetInt keeps a plain int32
    // scalar, while Set<int64_t> keeps the serialized bytes. The error texts for mismatched reads
    // depend on this.
    SavePrefs::SetInt("Tutorial_Talents_State", 2);
    EXPECT_EQ(*SavePrefs::Data().Find("Tutorial_Talents_State"), NrbfScalar(int32_t{2}));
    SavePrefs::Set<int64_t>("t", 9);
    EXPECT_EQ(std::get<Bytes>(*SavePrefs::Data().Find("t")), Crypto::SerializeToBytes(int64_t{9}));
}

TEST_F(SavePrefsTest, EmptyStringIsEncryptedBecauseItsByteFormIsNot) {
    SavePrefs::Init();
    SavePrefs::SetString("k", "", true);
    const NrbfScalar* stored = SavePrefs::Data().Find(Crypto::SHA256("k"));
    ASSERT_NE(stored, nullptr);
    // Pins the exact ciphertext, 32 bytes here, so a change to the string's serialized form or to
    // the cipher shows up even if reading back still works.
    EXPECT_EQ(Crypto::ConvertToHex(std::get<Bytes>(*stored)),
              "6027a97454e3b34e24806563e7becd83308728cfd32fc57376158e93b2f60a96");
    // The default is a different text, so a lookup that missed the entry would fail here and not
    // pass by accident.
    EXPECT_EQ(SavePrefs::GetString("k", "default", true), "");
}

TEST_F(SavePrefsTest, ValuesSurviveARestartAndAnUnchangedStoreIsRewrittenIdentically) {
    SavePrefs::Init();
    SavePrefs::SetInt("lastLevelUp", 12, true);
    SavePrefs::SetFloat("f", -1.5f, true);
    SavePrefs::SetString("firemode", "inMove");
    SavePrefs::Set<int64_t>("lastEnergyGain", 638'000'000'000'000'000, true);
    // Removing an entry between others and then adding g makes the byte comparison below cover a
    // dictionary with a deletion behind it, not just one built by appending.
    SavePrefs::DeleteKey("f", true);
    SavePrefs::SetFloat("g", 3.25f);
    SavePrefs::Save();
    const std::string written = store->GetString("SavePrefsData");

    Restart();
    SavePrefs::Init();
    EXPECT_EQ(SavePrefs::GetInt("lastLevelUp", 0, true), 12);
    EXPECT_EQ(SavePrefs::GetString("firemode", "", false), "inMove");
    // Far beyond the 32-bit range, so a value cut to int32 on the way would show.
    EXPECT_EQ(SavePrefs::Get<int64_t>("lastEnergyGain", 0, true), 638'000'000'000'000'000);
    EXPECT_EQ(SavePrefs::GetFloat("g"), 3.25f);
    EXPECT_FALSE(SavePrefs::HasKey("f", true));
    // Five sets and one delete make six. Saving, loading and reading add nothing.
    EXPECT_EQ(SavePrefs::Version(), 6);
    SavePrefs::Save();
    EXPECT_EQ(store->GetString("SavePrefsData"), written);
}

TEST_F(SavePrefsTest, AValueOfAnotherKindOrUnderAnotherKeyIsAnErrorToTheCaller) {
    SavePrefs::Init();
    SavePrefs::SetInt("i", 1);
    SavePrefs::SetInt("c", 1, true);
    SavePrefs::Set<int64_t>("l", 1, true);
    SavePrefs::Set<int64_t>("t", 1);
    // Each label is also the text the error must contain. Entries stored clear fail on what the
    // dictionary holds; encrypted ones are decrypted first and fail on the type found inside.
    const std::pair<const char*, std::function<void()>> wrong[] = {
        {"holds int32, expected string", [] { SavePrefs::GetString("i"); }},
        {"holds int32, expected float", [] { SavePrefs::GetFloat("i"); }},
        {"holds bytes, expected int32", [] { SavePrefs::GetInt("t"); }},
        {"is int64, expected int32", [] { SavePrefs::GetInt("l", 0, true); }},
        {"is int32, expected int64", [] { SavePrefs::Get<int64_t>("c", 0, true); }},
    };
    for (const auto& [says, op] : wrong) {
        SCOPED_TRACE(says);
        // Caught by hand, not with EXPECT_THROW, because the message is checked as well as the
        // type.
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const SavePrefsError& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
    // The same IV hashes to the same key, but the value was written under another cipher key.
    Crypto::UseSettings("1f1e1d1c1b1a191817161514131211100f0e0d0c0b0a09080706050403020100", TestIv);
    EXPECT_THROW(SavePrefs::GetInt("c", 0, true), SavePrefsError);
}

// DeleteAll also empties the underlying preference store, including keys that SavePrefs never
// wrote, such as soundLevel. The two counters return at zero, in the opposite order to a first
// start.
TEST_F(SavePrefsTest, DeleteAllClearsBothStoresAndAddsVersionThenGlobalVersion) {
    SavePrefs::Init();
    store->SetFloat("soundLevel", 0.5f);
    SavePrefs::SetInt("a", 1);
    SavePrefs::DeleteAll();
    EXPECT_FALSE(store->HasKey("soundLevel"));
    EXPECT_EQ(SavePrefs::Data().Entries(),
              (std::vector<E>{{"version", int64_t{0}}, {"globalversion", int32_t{0}}}));
}

TEST_F(SavePrefsTest, DamagedStoreIsKeptAsideWarnedAboutAndTheGameStartsFresh) {
    // A fixed clock makes the name of the copy predictable: this moment becomes 20260304T050607Z.
    engine::Time::SetClock([] { return engine::DateTime::FromCivil(2026, 3, 4, 5, 6, 7); });
    const std::string good = [] {
        NrbfDictionary d;
        d.Add("version", int64_t{3});
        return SavePrefs::Encode(d);
    }();
    struct Damage {
        const char* what;
        std::string text;
    };
    // Each case is meant to stop loading in its own way. Dropping one digit leaves an odd count,
    // "zz" keeps the length but isn't hex, and the header case replaces the third digit, the high
    // half of the second byte. The last is well-formed data of the wrong kind.
    const Damage damages[] = {
        {"odd length", good.substr(1)},
        {"not hex", "zz" + good.substr(2)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a bit flipped in the header", good.substr(0, 2) + "1" + good.substr(3)},
        {"a string, not a dictionary",
         Crypto::ConvertToHex(Crypto::SerializeToBytes(std::string("x")))},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        // Clears the copy left by the case before, so that exactly one is expected each time. The
        // first restart then opens a store on the emptied directory, and the second makes Init
        // read the damaged text back from disk.
        fs::remove_all(dir);
        Restart();
        store->SetString("SavePrefsData", d.text);
        store->SetInt("soundLevel", 1);
        Restart();
        // With the log emptied here, the warning found below must come from this case's Init.
        log->Clear();

        SavePrefs::Init();
        const auto copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].filename(), "SavePrefsData.damaged-20260304T050607Z.txt");
        EXPECT_EQ(ReadFile(copies[0]), d.text);
        EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, copies[0].string())) << d.what;
        EXPECT_EQ(SavePrefs::Version(), 0);
        EXPECT_EQ(SavePrefs::Data().Count(), 2);

        // The game goes on: the next save replaces the damaged text, the copy stays.
        SavePrefs::SetString("usersave_main", "{}", true);
        SavePrefs::Save();
        Restart();
        SavePrefs::Init();
        EXPECT_EQ(SavePrefs::GetString("usersave_main", "", true), "{}");
        // Still one: the second Init read the newly saved text without trouble and had nothing to
        // set aside.
        EXPECT_EQ(DamagedCopies().size(), 1u);
    }
    engine::Time::SetClock(nullptr);
}

// The clock stands still, so both copies would get the same time in their names. The second must
// get another name and not overwrite the first.
TEST_F(SavePrefsTest, SecondDamageInTheSameSecondGetsItsOwnCopy) {
    engine::Time::SetClock([] { return engine::DateTime::FromCivil(2026, 3, 4, 5, 6, 7); });
    for (int i = 0; i < 2; ++i) {
        // A single digit can't form a byte, so this counts as damage.
        store->SetString("SavePrefsData", "0");
        Restart();
        SavePrefs::Init();
    }
    EXPECT_EQ(DamagedCopies().size(), 2u);
    engine::Time::SetClock(nullptr);
}

TEST_F(SavePrefsTest, SettingsComeFromTheContentFile) {
    const fs::path content = dir / "content";
    fs::create_directories(content / "Tollvane");
    auto write = [&](const std::string& json) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Init reads it.
        std::ofstream(content / "Tollvane" / "SavePreferences.json") << json;
    };
    engine::Resources::SetRoot(content);

    write(R"({"Preferences": {"StorageKey": "Other", "UseCryptoToKeys": false}})");
    SavePrefs::Init();
    SavePrefs::SetString("usersave_main", "v", true);
    // The key stays clear while the value is still encrypted.
    ASSERT_NE(SavePrefs::Data().Find("usersave_main"), nullptr);
    EXPECT_TRUE(std::holds_alternative<Bytes>(*SavePrefs::Data().Find("usersave_main")));
    EXPECT_EQ(SavePrefs::GetString("usersave_main", "", true), "v");
    SavePrefs::Save();
    EXPECT_TRUE(store->HasKey("Other"));
    EXPECT_FALSE(store->HasKey("SavePrefsData"));

    // A string where a boolean belongs must stop Init with an error that names both the file and
    // the field. Reset is needed because Init does nothing once the store is loaded.
    write(R"({"Preferences": {"UseCryptoToKeys": "yes"}})");
    SavePrefs::Reset();
    try {
        SavePrefs::Init();
        ADD_FAILURE();
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Tollvane/SavePreferences"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("\"UseCryptoToKeys\""), std::string::npos);
    }
}

TEST_F(SavePrefsTest, TheCipherSettingsNeverReachTheLog) {
    store->SetString("SavePrefsData", "not a store");
    Restart();
    SavePrefs::Init();
    SavePrefs::SetString("usersave_main", "x", true);
    SavePrefs::Save();
    // The unreadable text makes Init log a warning. Without this check an empty log would let the
    // loop below pass without testing anything.
    ASSERT_GT(log->Lines().size(), 0u);
    for (const auto& line : log->Lines()) {
        EXPECT_EQ(line.text.find(TestKey), std::string::npos);
        EXPECT_EQ(line.text.find(TestIv), std::string::npos);
    }
}

}  // namespace
}  // namespace Tollvane
