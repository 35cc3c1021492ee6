// Damaged and crafted stores, opened as the game opens them: the preference store with the save
// store's own check, then the save store, then the profile.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/EngineFixture.h"
#include "profile/Crypto.h"
#include "profile/JsonTime.h"
#include "profile/KeysInfo.h"
#include "profile/MainInfo.h"
#include "profile/SavePrefs.h"
#include "profile/StatisticsInfo.h"
#include "profile/User.h"
#include "profile/WalletInfo.h"

namespace Data::PlayerInfo {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PreferenceStore;
using Tollvane::Bytes;
using Tollvane::Crypto;
using Tollvane::NrbfDictionary;
using Tollvane::SavePrefs;
using M = WalletInfo::MoneyType;

constexpr const char* TestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* TestIv = "00112233445566778899aabbccddeeff";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

class DamagedStoreTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::path(::testing::TempDir()) /
              ("damaged-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        Quit();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // A start of the game: the store with its deep check, the save store, the profile.
    User& Start() {
        Crypto::UseSettings(TestKey, TestIv);
        store = std::make_unique<PreferenceStore>(dir / "prefs.json", SavePrefs::StoreCheck());
        PreferenceStore::SetCurrent(store.get());
        SavePrefs::Init();
        User::LoadCurrent("123");
        return *User::Current;
    }
    void Quit() {
        if (User::Current) engine::DestroyImmediate(User::Current->GetGameObject());
        SavePrefs::Reset();
        Crypto::ResetSettings();
        PreferenceStore::SetCurrent(nullptr);
        store.reset();
    }
    // The preference file of a game that saved a wallet with this much soft money.
    std::string SavedWith(int soft) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        return SaveAgain(soft);
    }
    // One more game that saves: the file before it becomes the backup.
    std::string SaveAgain(int soft) {
        Start().UserInfo.Wallet->Set(M::Soft, soft);
        User::Save();
        Quit();
        return ReadFile(dir / "prefs.json");
    }
    // The preference file with its store string changed.
    static std::string WithStore(const std::string& file,
                                 const std::function<std::string(std::string)>& edit) {
        Crypto::UseSettings(TestKey, TestIv);
        engine::Json j = engine::Json::parse(file);
        auto& v = j["values"]["SavePrefsData"]["v"];
        v = edit(v.get<std::string>());
        return j.dump(1);
    }
    std::vector<std::string> Copies(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0 && n.find(".damaged-") != std::string::npos)
                out.push_back(n);
        }
        return out;
    }

    fs::path dir;
    std::unique_ptr<PreferenceStore> store;
};

// A damaged store string, with a good backup beside it: the backup's profile is played, the
// damaged file is kept aside, and after saving the good copy is still there.
TEST_F(DamagedStoreTest, DeepDamageWithAGoodBackupPlaysTheBackupAndKeepsIt) {
    struct Case {
        const char* what;
        std::function<std::string(std::string)> edit;
    };
    std::vector<Case> cases = {
        {"hex cut to an odd length", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"hex cut in half", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"hex cut by one byte", [](std::string s) { return s.substr(0, s.size() - 2); }},
        {"not hex", [](std::string s) { return "zz" + s.substr(2); }},
        {"a cipher byte changed in the wallet",
         [](std::string s) {
             NrbfDictionary d = SavePrefs::Decode(s);
             Bytes b = std::get<Bytes>(*d.Find(Crypto::SHA256("usersave_wallet")));
             b.resize(b.size() - 5);  // no longer whole cipher blocks
             d.Set(Crypto::SHA256("usersave_wallet"), b);
             return SavePrefs::Encode(d);
         }},
    };
    // Every cut of the string's last bytes, where the dictionary's end record lives.
    for (size_t cut = 3; cut <= 40; cut += 3)
        cases.push_back({"cut at the end", [cut](std::string s) { return s.substr(0, s.size() - cut); }});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SavedWith(77);
        // The newest save (soft 99) is the one that gets damaged; 77 is its backup.
        SaveAgain(99);
        const std::string bakBefore = ReadFile(dir / "prefs.json.bak");
        WriteFile(dir / "prefs.json", WithStore(ReadFile(dir / "prefs.json"), c.edit));
        log->Clear();

        User& user = Start();
        EXPECT_EQ(user.UserInfo.Wallet->Get(M::Soft), 77);
        EXPECT_TRUE(log->Contains(LogLevel::Warning, "starting from the backup"));
        EXPECT_EQ(Copies("prefs.json").size(), 1u);
        user.UserInfo.Wallet->Add(M::Soft, 1);
        User::Save();
        // The good copy was not replaced by the damaged file; later it only gives way to a
        // file this game wrote.
        EXPECT_EQ(ReadFile(dir / "prefs.json.bak"), bakBefore);
        User::Save();
        EXPECT_EQ(PreferenceStore::Inspect(dir / "prefs.json.bak", SavePrefs::StoreCheck()).status,
                  PreferenceStore::FileStatus::Ok);
        Quit();
        EXPECT_EQ(Start().UserInfo.Wallet->Get(M::Soft), 78);
        Quit();
    }
}

// With no good copy left the file's readable parts are still used: only the record that does
// not read starts afresh, and the damaged file stays aside.
TEST_F(DamagedStoreTest, DeepDamageWithoutABackupKeepsWhatStillReads) {
    SavedWith(77);
    {
        Start().UserInfo.Main->Name = "Keeper";
        User::Current->UserInfo.Wallet->Set(M::Soft, 77);
        User::Save();
        Quit();
    }
    fs::remove(dir / "prefs.json.bak");
    WriteFile(dir / "prefs.json", WithStore(ReadFile(dir / "prefs.json"), [](std::string s) {
                  NrbfDictionary d = SavePrefs::Decode(s);
                  d.Set(Crypto::SHA256("usersave_wallet"), Bytes(32, 7));
                  return SavePrefs::Encode(d);
              }));
    User& user = Start();
    EXPECT_EQ(user.UserInfo.Main->Name, "Keeper");
    EXPECT_EQ(user.UserInfo.Wallet->Get(M::Soft), 0);
    EXPECT_EQ(Copies("prefs.json").size(), 1u);
    EXPECT_EQ(Copies("usersave_wallet").size(), 1u);
}

// Crafted values: each is refused where it is read, never wrapped or left to overflow.
TEST_F(DamagedStoreTest, CraftedRecordsAreRecordFaultsWithDefaults) {
    struct Case {
        const char* record;
        std::string json;
        std::function<void(UserInfo&)> expect;
    };
    const Case cases[] = {
        {"wallet", R"({"values":[5000000000,50,0,20,0,0]})",
         [](UserInfo& u) { EXPECT_EQ(u.Wallet->values, (std::vector<int>{0, 50, 0, 20, 0, 0})); }},
        {"wallet", R"({"values":[-2147483649]})",
         [](UserInfo& u) { EXPECT_EQ(u.Wallet->Get(M::Soft), 0); }},
        {"wallet", R"({"values":[1.5]})", [](UserInfo& u) { EXPECT_EQ(u.Wallet->Get(M::Soft), 0); }},
        {"stats", R"({"values":[2147483648]})",
         [](UserInfo& u) { EXPECT_EQ(u.Statistics->values, std::vector<int>(8, 0)); }},
        {"main", R"({"Name":"Crafty","Rating":99999999999})",
         [](UserInfo& u) { EXPECT_NE(u.Main->Name, "Crafty"); }},
        {"main", R"({"Name":"Crafty","PlayedTime":"99999999.23:59:59.9999999"})",
         [](UserInfo& u) { EXPECT_EQ(u.Main->PlayedTime, 0); }},
        {"market", R"({"ItemsData":"[{\"Key\":\"a\",\"LastUpdate\":\"2026-01-01T00:00:00Z\",\"Count\":4294967296}]"})",
         [](UserInfo& u) { EXPECT_FALSE(u.Keys->KeyExist("a")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        SavedWith(5);
        Start();
        User::Current->UserInfo.Main->Name = "Kept";
        User::Save();
        SavePrefs::SetString(std::string("usersave_") + c.record, c.json, true);
        SavePrefs::Save();
        Quit();
        log->Clear();

        User& user = Start();
        c.expect(user.UserInfo);
        EXPECT_TRUE(log->Contains(LogLevel::Error, std::string("record \"") + c.record + "\""));
        EXPECT_EQ(Copies(std::string("usersave_") + c.record).size(), 1u);
        // The other records load as saved.
        if (std::string(c.record) != "main") {
            EXPECT_EQ(user.UserInfo.Main->Name, "Kept");
        }
        if (std::string(c.record) != "wallet") {
            EXPECT_EQ(user.UserInfo.Wallet->Get(M::Soft), 5);
        }
        Quit();
    }
    EXPECT_FALSE(ParseTimeSpan("99999999.00:00:00"));
    EXPECT_EQ(ParseTimeSpan("10675199.02:48:05.4775807"), INT64_MAX);
    EXPECT_FALSE(ParseTimeSpan("10675199.02:48:05.4775808"));
}

// Counters of another kind, as a hand-written store may hold: repaired with a warning, and
// the game goes on changing and saving.
TEST_F(DamagedStoreTest, CountersOfTheWrongKindAreRepaired) {
    struct Case {
        Tollvane::NrbfScalar version, global;
        int64_t expectVersion;
    };
    const Case cases[] = {
        {int32_t{41}, int32_t{0}, 41},
        {std::string("seven"), int64_t{3}, 0},
        {1.5f, int64_t{int64_t{1} << 40}, 0},
    };
    for (const auto& c : cases) {
        SavedWith(5);
        {
            PreferenceStore raw(dir / "prefs.json");
            NrbfDictionary d = SavePrefs::Decode(raw.GetString("SavePrefsData"));
            d.Set("version", c.version);
            d.Set("globalversion", c.global);
            raw.SetString("SavePrefsData", SavePrefs::Encode(d));
        }
        log->Clear();
        User& user = Start();
        EXPECT_TRUE(log->Contains(LogLevel::Warning, "the counter \"version\""));
        EXPECT_EQ(SavePrefs::Version(), c.expectVersion);
        EXPECT_EQ(user.UserInfo.Wallet->Get(M::Soft), 5);
        EXPECT_NO_THROW(SavePrefs::SetInt("Tutorial_Talents_State", 1));
        EXPECT_NO_THROW(User::Save());
        EXPECT_TRUE(std::holds_alternative<int32_t>(*SavePrefs::Data().Find("globalversion")));
        Quit();
    }
}

// A preference file far larger than any store is damaged, not read into memory.
TEST_F(DamagedStoreTest, AnOversizedFileIsDamagedAndTheBackupUsed) {
    SavedWith(31);
    SaveAgain(32);
    {
        std::ofstream grow(dir / "prefs.json", std::ios::app);
    }
    fs::resize_file(dir / "prefs.json", (uintmax_t{64} << 20) + 1);  // sparse: no disk used
    log->Clear();
    User& user = Start();
    EXPECT_EQ(user.UserInfo.Wallet->Get(M::Soft), 31);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "too large"));
}

TEST_F(DamagedStoreTest, TheWalletRefusesAnUnknownMoneyKind) {
    WalletInfo wallet;
    const auto unknown = static_cast<M>(6);
    EXPECT_THROW(wallet.Add(unknown, 5), std::out_of_range);
    EXPECT_THROW(wallet.Add(WalletInfo::Price(static_cast<M>(-1), 5)), std::out_of_range);
    EXPECT_THROW((void)wallet.Check(unknown, 1), std::out_of_range);
    EXPECT_EQ(wallet.values, (std::vector<int>{0, 50, 0, 20, 0, 0}));
    StatisticsInfo stats;
    EXPECT_THROW(stats.Add(static_cast<StatisticsInfo::ParamType>(8), 1), std::out_of_range);
}

}  // namespace
}  // namespace Data::PlayerInfo
