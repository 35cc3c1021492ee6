/*
 * Drives a player's profile against a real preference file in a temporary folder: default values,
 * the JSON of single records, repair of damaged ones, prices, received records and the energy
 * refill. The fixtures own the file and the clock. Open and Close stand for starting and closing
 * the game, so a test can save, close, move the clock, open again and check what comes back. Time
 * stands still unless a test changes now, which makes ages and refills exact.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/EngineFixture.h"
#include "profile/Crypto.h"
#include "profile/EnergyCounter.h"
#include "profile/KeysInfo.h"
#include "profile/MainInfo.h"
#include "profile/MapProgress.h"
#include "profile/SavePrefs.h"
#include "profile/StatisticsInfo.h"
#include "profile/User.h"
#include "profile/WalletInfo.h"

namespace Data::PlayerInfo {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::LogLevel;
using engine::PreferenceStore;
using Tollvane::Crypto;
using Tollvane::SavePrefs;
using M = WalletInfo::MoneyType;
using P = StatisticsInfo::ParamType;

constexpr const char* TestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* TestIv = "00112233445566778899aabbccddeeff";
constexpr int64_t Second = DateTime::TicksPerSecond;

// The fixture owns the store, but the code under test reaches it through a global pointer, and
// User and EnergyCounter are global too. Close therefore has to take them down before the next
// Open or the next test.
class ProfileTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep simultaneous runs apart; remove_all then clears what an
        // earlier run with the same id may have left.
        dir = fs::path(::testing::TempDir()) /
              ("profile-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        now = DateTime::FromCivil(2026, 12, 22, 12, 0, 0);
        // The lambda reads the member at each call, so changing now or its ticks moves the game's
        // time at once.
        engine::Time::SetClock([this] { return now; });
        Open();
    }
    // Objects and store are gone before their folder is deleted and the base fixture shuts down.
    void TearDown() override {
        Close();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    void Open() {
        // The store becomes current and the key is set before SavePrefs::Init runs. Key and IV are
        // the same at each Open, so text encrypted before a Close can be read after the next one.
        store = std::make_unique<PreferenceStore>(dir / "prefs.json");
        PreferenceStore::SetCurrent(store.get());
        Crypto::UseSettings(TestKey, TestIv);
        SavePrefs::Init();
    }
    // As when the game is closed: objects gone, the save store forgotten, the file kept.
    void Close() {
        if (User::Current) engine::DestroyImmediate(User::Current->GetGameObject());
        if (EnergyCounter::IsInstanced())
            engine::DestroyImmediate(EnergyCounter::Instance()->GetGameObject());
        SavePrefs::Reset();
        Crypto::ResetSettings();
        // Cleared before store.reset(), so the global pointer never refers to a destroyed store.
        PreferenceStore::SetCurrent(nullptr);
        store.reset();
    }
    User& Profile() {
        User::LoadCurrent("123");
        return *User::Current;
    }
    // Finds the copies of unreadable records by their name prefix; rfind with position 0 matches
    // at the start of the name and nowhere else.
    std::vector<fs::path> KeptAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("usersave_", 0) == 0) out.push_back(e.path());
        return out;
    }

    fs::path dir;
    DateTime now;
    std::unique_ptr<PreferenceStore> store;
};

TEST_F(ProfileTest, NewProfileHasItsDefaultsAndWritesNothingUntilSaved) {
    UserInfo& info = Profile().UserInfo;
    EXPECT_EQ(info.Main->Level, 1);
    EXPECT_EQ(info.Main->Rating, 0);
    // Asserted, since the next line cuts off these seven characters and stoi throws on text that
    // does not start with a number.
    ASSERT_EQ(info.Main->Name.rfind("Player#", 0), 0u);
    int number = std::stoi(info.Main->Name.substr(7));
    EXPECT_GE(number, 2759);
    EXPECT_LT(number, 98462);
    EXPECT_EQ(info.Statistics->values, std::vector<int>(8, 0));
    EXPECT_EQ(info.Wallet->values, (std::vector<int>{0, 50, 0, 20, 0, 0}));
    EXPECT_TRUE(info.Keys->Items().empty());
    std::vector<std::string> keys;
    for (const auto* record : info.Infos) keys.push_back(record->Key());
    // The order counts here as well as the set of keys, because vectors compare element by
    // element.
    EXPECT_EQ(keys, (std::vector<std::string>{"main", "stats", "wallet", "talents", "maps",
                                              "inventory", "equipped", "market"}));
    // Loading must leave the store untouched; the key appears after the explicit Save.
    EXPECT_FALSE(SavePrefs::HasKey("usersave_main", true));
    User::Save();
    EXPECT_TRUE(SavePrefs::HasKey("usersave_main", true));
}

TEST_F(ProfileTest, RecordsReadAndWriteTheirExactJson) {
    struct Case {
        // A factory and not a record, so that each row starts from a new object of its own type.
        std::function<std::unique_ptr<UserInfo::StoredInfo>()> make;
        // Written exactly as the record prints it, so reading and writing must return the same
        // text. An offset such as -05:30 survives, a date's fraction drops trailing zeros (.5)
        // while a played time keeps seven digits (.5000000), and ItemsData is JSON text inside a
        // JSON string, hence the escaped quotes.
        std::string json;
    } cases[] = {
        {[] { return std::make_unique<MainInfo>(); },
         R"({"Name":"Player#4242","Rating":7,"Level":3,"PremiumExpires":"2026-12-22T15:04:05.1234567+03:00",)"
         R"("LastActivity":"2026-01-02T03:04:05-05:30","PlayedTime":"1.02:03:04.5000000"})"},
        {[] { return std::make_unique<MainInfo>(); },
         R"({"Name":"Ёжик","Rating":0,"Level":1,"PremiumExpires":"2026-12-22T12:00:00.5+00:00",)"
         R"("LastActivity":"2026-12-22T12:00:00+00:00","PlayedTime":"00:00:00"})"},
        {[] { return std::make_unique<StatisticsInfo>(); }, R"({"values":[3,1,0,0,0,0,2,0]})"},
        {[] { return std::make_unique<WalletInfo>(); }, R"({"values":[120,50,900,20,1,0]})"},
        {[] { return std::make_unique<KeysInfo>(); }, R"({"ItemsData":null})"},
        {[] { return std::make_unique<KeysInfo>(); },
         R"({"ItemsData":"[{\"Key\":\"offer_1\",\"LastUpdate\":\"2026-12-20T08:30:00.25Z\",\"Count\":2},)"
         R"({\"Key\":\"map_0_5\",\"LastUpdate\":\"2026-12-21T00:00:00Z\",\"Count\":1}]"})"},
    };
    for (const auto& c : cases) {
        auto record = c.make();
        ASSERT_TRUE(record->TrySetValues(c.json)) << c.json;
        EXPECT_EQ(record->SerializedData(), c.json);
    }
    MainInfo fresh;
    fresh.Name = "Hero";
    fresh.PremiumExpires = fresh.LastActivity = StoredDateTime::FromUtc(now);
    // The kind decides the suffix: Local prints an offset, +00:00 here, where the UTC times in
    // KeysInfo end in Z.
    fresh.PremiumExpires.kind = fresh.LastActivity.kind = StoredDateTime::Kind::Local;
    EXPECT_EQ(fresh.SerializedData(),
              R"({"Name":"Hero","Rating":0,"Level":1,"PremiumExpires":"2026-12-22T12:00:00+00:00",)"
              R"("LastActivity":"2026-12-22T12:00:00+00:00","PlayedTime":"00:00:00"})");
}

TEST_F(ProfileTest, CheckFieldsRepairsWhatItKnows) {
    StatisticsInfo stats;
    // Short lists are filled up to eight, long ones are cut to eight, and a missing list resets
    // the values instead of keeping those of the load before.
    stats.SetValues(R"({"values":[1,2,3,4,5]})");
    EXPECT_EQ(stats.values, (std::vector<int>{1, 2, 3, 4, 5, 0, 0, 0}));
    stats.SetValues(R"({"values":[1,2,3,4,5,6,7,8,9,10]})");
    EXPECT_EQ(stats.values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    stats.SetValues(R"({})");
    EXPECT_EQ(stats.values, std::vector<int>(8, 0));

    WalletInfo wallet;
    // Missing places take their own default, not zero: index 3 is energy and gets 20. The 6 at
    // index 1 was given, so the default of 50 does not apply there.
    wallet.SetValues(R"({"values":[5,6]})");
    EXPECT_EQ(wallet.values, (std::vector<int>{5, 6, 0, 20, 0, 0}));

    MainInfo main;
    // The name "Ab" gives way to a generated one, and the negative played time becomes zero.
    main.SetValues(R"({"Name":"Ab","PlayedTime":"-00:00:05"})");
    EXPECT_EQ(main.Name.rfind("Player#", 0), 0u);
    EXPECT_EQ(main.PlayedTime, 0);

    KeysInfo keys;
    // The entry with an empty key is dropped, and its neighbour is kept.
    keys.SetValues(
        R"({"ItemsData":"[{\"Key\":\"\",\"LastUpdate\":\"2026-12-20T08:30:00Z\",\"Count\":4},)"
        R"({\"Key\":\"a\",\"LastUpdate\":\"2026-12-20T08:30:00Z\",\"Count\":1}]"})");
    ASSERT_EQ(keys.Items().size(), 1u);
    EXPECT_EQ(keys.Items()[0].Key, "a");

    // A JSON error leaves the record as it was, and says so.
    int changes = 0;
    // Added after the valid load above, so a count of zero means that the two failed loads
    // announced no change.
    wallet.OnChanged.AddListener([&](UserInfo::StoredInfo&) { ++changes; });
    EXPECT_FALSE(wallet.TrySetValues(R"({"values":"lots"})"));
    EXPECT_FALSE(wallet.TrySetValues("{broken"));
    EXPECT_EQ(wallet.values, (std::vector<int>{5, 6, 0, 20, 0, 0}));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "record \"wallet\""));
}

TEST_F(ProfileTest, OneDamagedRecordKeepsItsDefaultsAndTheOthersLoad) {
    User& user = Profile();
    user.UserInfo.Main->Name = "Keeper";
    user.UserInfo.Wallet->Set(M::Soft, 777);
    user.UserInfo.Statistics->Add(P::Session, 5);
    User::Save();
    // The statistics text is not JSON; the wallet's value is not a cipher text of ours.
    SavePrefs::SetString("usersave_stats", "{not json", true);
    // Written under the stored form of the key with encryption off, so the later load meets text
    // that it can't decrypt.
    SavePrefs::SetString(SavePrefs::StoreKey("usersave_wallet", true), "plain, not encrypted",
                         false);
    // Nested far past any record: refused before the reader recurses into it.
    SavePrefs::SetString("usersave_maps",
                         R"({"names":)" + std::string(100000, '[') + std::string(100000, ']') +
                             R"(,"progress":null,"currentMap":"x"})",
                         true);
    SavePrefs::Save();
    Close();

    Open();
    User& again = Profile();
    EXPECT_EQ(again.UserInfo.Main->Name, "Keeper");
    EXPECT_EQ(again.UserInfo.Statistics->values, std::vector<int>(8, 0));
    // The 777 saved earlier is gone: the whole wallet falls back to its defaults, 0 for Soft and
    // 50 for Hard.
    EXPECT_EQ(again.UserInfo.Wallet->Get(M::Soft), 0);
    EXPECT_EQ(again.UserInfo.Wallet->Get(M::Hard), 50);
    EXPECT_EQ(again.UserInfo.Maps->names, std::nullopt);
    auto kept = KeptAside();
    // One file for each damaged record: stats, wallet and maps.
    ASSERT_EQ(kept.size(), 3u);
    std::ifstream in(*std::find_if(kept.begin(), kept.end(), [](const auto& p) {
        return p.string().find("stats") != std::string::npos;
    }));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The copy holds the decrypted text, so what the player had stored stays readable after the
    // record went back to defaults.
    EXPECT_EQ(text, "{not json");
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "kept aside"));
}

TEST_F(ProfileTest, PricesAreCheckedAndPaidAgainstTheWallet) {
    WalletInfo wallet;
    wallet.Set(M::Soft, 100);
    struct Case {
        WalletInfo::Price price;
        bool affordable;
        int after;
    } cases[] = {
        {{M::Soft, 99}, true, 1},
        {{M::Soft, 100}, true, 0},
        {{M::Soft, 101}, false, 100},
        {{M::Hard, 50}, true, 0},
    };
    for (const auto& c : cases) {
        // A copy for each row, so the row finds 100 Soft and the default 50 Hard whatever was paid
        // before. A price equal to the balance is affordable: 100 of 100 leaves 0, while 101 is
        // refused and leaves 100.
        WalletInfo w = wallet;
        bool ok = w.Check(c.price);
        EXPECT_EQ(ok, c.affordable);
        if (ok) w.Add(-c.price);
        EXPECT_EQ(w.Get(c.price.Type), c.after);
    }
    EXPECT_EQ((-WalletInfo::Price(M::Energy, 5)), WalletInfo::Price(M::Energy, -5));

    // A save may hold any int; earning or counting past the range stops at its ends.
    WalletInfo full;
    full.Set(M::Soft, INT32_MAX);
    full.Add(M::Soft, 1000);
    EXPECT_EQ(full.Get(M::Soft), INT32_MAX);
    // INT32_MIN + 1 - 5 would lie four below the range, so the sum stops at INT32_MIN instead of
    // wrapping round to a huge balance.
    full.Set(M::Hard, INT32_MIN + 1);
    full.Add({M::Hard, -5});
    EXPECT_EQ(full.Get(M::Hard), INT32_MIN);
    StatisticsInfo stats;
    stats.Add(P::Session, INT32_MAX);
    stats.Add(P::Session, 1);
    EXPECT_EQ(stats.Get(P::Session), INT32_MAX);
}

TEST_F(ProfileTest, MarketRegisterCountsAndAges) {
    KeysInfo keys;
    // A key that was never added reads as the greatest possible age, so "long enough ago" holds
    // for it without a special case.
    EXPECT_EQ(keys.KeyOld("never"), KeysInfo::MaxTimeSpan);
    EXPECT_EQ(keys.KeyCount("never"), 0);
    keys.AddKey("offer");
    now.ticks += 90 * Second;
    keys.AddKey("offer");
    EXPECT_EQ(keys.KeyCount("offer"), 2);
    // The second add restarted the age, so it is 30 seconds here and not 120. The stored time is
    // that of the second add: 12:00:00 plus 90 seconds, 12:01:30.
    now.ticks += 30 * Second;
    EXPECT_EQ(keys.KeyOld("offer"), 30 * Second);
    EXPECT_EQ(
        keys.SerializedData(),
        R"({"ItemsData":"[{\"Key\":\"offer\",\"LastUpdate\":\"2026-12-22T12:01:30Z\",\"Count\":2}]"})");
}

TEST_F(ProfileTest, ReceivedRecordsApplyOnTheNextFrameAndFaultsAreDroppedOnce) {
    User& user = Profile();
    // An answer is a list of command, record key and record text. These three bring no record to
    // apply: together they log two errors and queue nothing.
    user.OnReceive({"getsave"});
    user.OnReceive({"getsave", "error"});
    user.OnReceive({"getsave", "main"});  // no record text: an error answer
    EXPECT_EQ(log->Count(LogLevel::Error), 2);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "User: server answer error"));
    EXPECT_TRUE(user.dataContainer.empty());

    user.OnReceive(
        {"getsave", "main",
         R"({"Name":"Remote","Rating":1,"Level":9,"PremiumExpires":"2026-12-22T12:00:00Z",)"
         R"("LastActivity":"2026-12-22T12:00:00Z","PlayedTime":"00:01:00"})"});
    user.OnReceive({"getsave", "stats", "{broken"});
    user.OnReceive({"getsave", "nosuchrecord", "{}"});
    // Still the old name: OnReceive just queues the text, and the next frame applies it.
    EXPECT_NE(user.UserInfo.Main->Name, "Remote");
    Frames(1);
    EXPECT_EQ(user.UserInfo.Main->Name, "Remote");
    EXPECT_EQ(user.UserInfo.Main->Level, 9);
    // Taken after the frame that met the broken and the unknown record. Five more frames must not
    // raise it, which shows that a faulty entry leaves the queue instead of being tried again.
    int errors = log->Count(LogLevel::Error);
    Frames(5);
    EXPECT_EQ(log->Count(LogLevel::Error), errors);
    EXPECT_TRUE(user.dataContainer.empty());
}

TEST_F(ProfileTest, UserPropertiesComeFromTheRecords) {
    User& user = Profile();
    user.UserInfo.Wallet->Set(M::Soft, 12);
    user.UserInfo.Statistics->Add(P::GameStart, 3);
    auto props = user.UserInfo.AnaliticsProperties();
    // std::get throws if the property is not held as int32_t, so the type is checked along with
    // the number.
    EXPECT_EQ(std::get<int32_t>(props.at("Money_current")), 12);
    EXPECT_EQ(std::get<int32_t>(props.at("Crystalls_current")), 50);
    EXPECT_EQ(std::get<int32_t>(props.at("Battle_started")), 3);
    EXPECT_EQ(props.size(), 8u);
}

class EnergyTest : public ProfileTest {
protected:
    // The profile comes first because the energy that the counter refills lies in its wallet.
    EnergyCounter& StartHangar() {
        Profile();
        EnergyCounter& counter = *EnergyCounter::Instance();
        counter.Init();
        return counter;
    }
    // Asks User::Current anew at each call, since a Close and Open in between replaces the user.
    int Energy() { return User::Current->UserInfo.Wallet->Get(M::Energy); }
    void SetEnergy(int v) { User::Current->UserInfo.Wallet->Set(M::Energy, v); }
};

TEST_F(EnergyTest, FirstStartStoresLastGain) {
    StartHangar();
    // The moment is stored at the first start, so a later one has a point to measure from. No time
    // has passed, so energy stays at its default of 20.
    EXPECT_EQ(SavePrefs::Get<int64_t>(EnergyCounter::StoreKey, 0, true), now.ticks);
    EXPECT_EQ(Energy(), 20);
}

TEST_F(EnergyTest, ClosedGameRefillsAtTheIntervalAfterSpendingFromFull) {
    StartHangar();
    Seconds(3.0);
    // Full for an hour of play: the stored moment must follow, or the refill would be free.
    now.ticks += 3600 * Second;
    // Lets the counter run at the new time while energy is still full. If the stored moment stayed
    // an hour back, the refill below would count two more units and give 19.
    Seconds(2.0);
    SetEnergy(15);  // a run is bought
    User::Save();
    Close();

    // Multiplied before dividing, so the half is not lost: 9000 / 2 = 4500 seconds. That makes two
    // units, 15 + 2 = 17, and 900 seconds towards the third, with 900 to go.
    now.ticks += 1800 * Second * 5 / 2;  // closed for 2.5 intervals
    Open();
    EnergyCounter& counter = StartHangar();
    EXPECT_EQ(Energy(), 17);
    EXPECT_EQ(counter.NextEnergy(), 900 * Second);  // the half interval carries over
}

TEST_F(EnergyTest, RefillTableAcrossAClosedGame) {
    struct Case {
        int energy;
        int64_t closedSeconds;
        int expected;
        int64_t nextSeconds;
    } cases[] = {
        {15, 2 * 3600 + 10 * 60, 19, 20 * 60},  // four units, the next 20 minutes later
        {18, 3 * 3600, 20, 1800},               // only two fit; full
        {25, 5 * 3600, 25, 1800},               // above the maximum stays
    };
    // In the first row 7800 seconds hold four intervals of 1800 with 600 over, so 1200 remain. In
    // the second six intervals pass, but two units reach the maximum of 20 and the wait shows a
    // full interval. In the third 25 is neither filled nor cut.
    for (const auto& c : cases) {
        StartHangar();
        SetEnergy(c.energy);
        User::Save();
        Close();
        now.ticks += c.closedSeconds * Second;
        Open();
        EnergyCounter& counter = StartHangar();
        EXPECT_EQ(Energy(), c.expected) << c.energy;
        EXPECT_EQ(counter.NextEnergy(), c.nextSeconds * Second) << c.energy;
        // The next row needs a new profile and a new stored moment, so the folder is wiped while
        // the store is closed; otherwise this row's energy and time would carry over.
        Close();
        fs::remove_all(dir);
        Open();
    }
}

}  // namespace
}  // namespace Data::PlayerInfo
