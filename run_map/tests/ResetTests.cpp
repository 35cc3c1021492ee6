// Leaving a battle from the pause menu banks its gains in the profile and saves it.

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/prefs/PreferenceStore.h"
#include "profile/Crypto.h"
#include "profile/SavePrefs.h"
#include "profile/User.h"
#include "profile/WalletInfo.h"
#include "run_map/tests/RunFixture.h"

namespace RunTests {

namespace fs = std::filesystem;
using Data::PlayerInfo::User;
using Money = Data::PlayerInfo::WalletInfo::MoneyType;

// Start installs this same pair each time, so data written before a Quit can be read after the
// next Start.
constexpr const char* TestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* TestIv = "00112233445566778899aabbccddeeff";

// Gives a test its own preference file and lets it act out a restart: Quit drops the user, the
// save settings and the store, and Start builds them again from the same directory.
class ResetTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        // The process id and test name keep parallel runs apart; a leftover directory of the same
        // name is emptied first.
        dir = fs::path(::testing::TempDir()) /
              ("run-reset-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Start();
    }
    void TearDown() override {
        // The user is an engine object and the store works in dir, so both go before the directory
        // and the engine.
        Quit();
        fs::remove_all(dir);
        RunTest::TearDown();
    }
    // A start of the game: the store, the save store, the profile.
    void Start() {
        Tollvane::Crypto::UseSettings(TestKey, TestIv);
        store = std::make_unique<engine::PreferenceStore>(dir / "prefs.json",
                                                          Tollvane::SavePrefs::StoreCheck());
        engine::PreferenceStore::SetCurrent(store.get());
        Tollvane::SavePrefs::Init();
        User::LoadCurrent("123");
    }
    void Quit() {
        // Destroyed at once rather than at the end of the frame, while the store still exists.
        if (User::Current) engine::DestroyImmediate(User::Current->GetGameObject());
        Tollvane::SavePrefs::Reset();
        Tollvane::Crypto::ResetSettings();
        // Cleared before the store is freed, so the current pointer never dangles.
        engine::PreferenceStore::SetCurrent(nullptr);
        store.reset();
    }
    // Looks the user up on each call; a reference kept across Quit would point into the destroyed
    // user.
    static Data::PlayerInfo::WalletInfo& Wallet() { return *User::Current->UserInfo.Wallet; }

    fs::path dir;
    std::unique_ptr<engine::PreferenceStore> store;
};

TEST_F(ResetTest, TheBattlesMoneyAndExperienceGoToTheWalletAndTheProfileIsSaved) {
    // Balances are read first, so the checks measure the gain and not a fixed total.
    const int soft = Wallet().Get(Money::Soft);
    const int experience = Wallet().Get(Money::Experience);
    hero->UnitLevel()->AddExp(300);
    ASSERT_FLOAT_EQ(hero->UnitLevel()->TotalExpEarned(), 300);
    info->GameStart();
    // This enemy stays alive, so killing the other one does not empty the field.
    SpawnWith(Enemy("Keep"), 0);
    Kill(*SpawnWith(Enemy("Rich"), 120), hero);
    ASSERT_EQ(info->Money(), 120);
    info->Reset();
    EXPECT_EQ(info->Money(), 0);
    EXPECT_EQ(Wallet().Get(Money::Soft), soft + 120);
    EXPECT_EQ(Wallet().Get(Money::Experience), experience + 300);
    EXPECT_FLOAT_EQ(hero->UnitLevel()->TotalExpEarned(), 0) << "the run's experience is reset";
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"progress", "menu"}));
    // Read back by the next start: it was written, not only changed in memory.
    Quit();
    Start();
    EXPECT_EQ(Wallet().Get(Money::Soft), soft + 120);
    EXPECT_EQ(Wallet().Get(Money::Experience), experience + 300);
}

}  // namespace RunTests
