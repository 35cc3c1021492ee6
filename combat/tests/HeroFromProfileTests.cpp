// The hero built from a profile's records as the battle start builds it: a fresh profile's
// default skin and items, owned talents, item bonuses counted at every run, and unreadable
// stored items left behind.

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <memory>
#include <string>

#include "CombatFixture.h"
#include "combat/CombatTypes.h"
#include "combat/HeroUnitInfo.h"
#include "combat/PlayerSkinController.h"
#include "combat/PlayerUnit.h"
#include "items/Armor.h"
#include "items/Backpack.h"
#include "items/ItemCreator.h"
#include "items/Skins.h"
#include "items/Talents.h"
#include "items/TalentsInfo.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/FrameRenderer.h"
#include "profile/Crypto.h"
#include "profile/Equipped.h"
#include "profile/Inventory.h"
#include "profile/SavePrefs.h"
#include "profile/User.h"

namespace CombatTests {
namespace {

namespace fs = std::filesystem;
using Data::Items::Item;
using Data::PlayerInfo::User;
using ItemType = Item::ItemType;

// Gives the shortest text that reads back as the same float, whatever the locale. to_chars writes
// no terminating zero, so the string ends at the returned pointer.
std::string Num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Gives each test a new profile in its own directory. The current store, the crypto settings,
// SavePrefs and User::Current are global, so TearDown has to undo what SetUp puts there.
class HeroFromProfileTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::RegisterAnimationTypes();
        engine::FrameRenderer::RegisterTypes();
        RegisterCombatTypes();
        Data::RegisterProgressionTypes();
        Data::RegisterTalentTypes();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run in parallel out of each other's
        // files.
        dir = fs::path(::testing::TempDir()) /
              ("hero-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = std::make_unique<engine::PreferenceStore>(dir / "prefs.json");
        engine::PreferenceStore::SetCurrent(store.get());
        Tollvane::Crypto::UseSettings(
            "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
            "00112233445566778899aabbccddeeff");
        Tollvane::SavePrefs::Init();
        User::LoadCurrent("123");
        // A fatal failure in SetUp skips the test body but still runs TearDown, which is why
        // TearDown checks for a user first.
        ASSERT_TRUE(User::Current);
        ASSERT_NE(Data::Items::ItemCreator::Instance(), nullptr);
    }
    void TearDown() override {
        // The profile goes first, while the preferences it was loaded with still exist.
        if (User::Current) engine::DestroyImmediate(User::Current->GetGameObject());
        Tollvane::SavePrefs::Reset();
        Tollvane::Crypto::ResetSettings();
        // SetCurrent was given a raw pointer, so it is cleared before the store it points to is
        // destroyed.
        engine::PreferenceStore::SetCurrent(nullptr);
        store.reset();
        fs::remove_all(dir);
        CombatTest::TearDown();
    }
    // Needs a loaded profile; after User::Current has been destroyed this would dereference
    // nothing.
    static Data::PlayerInfo::UserInfo& Records() { return User::Current->UserInfo; }
    // The health that the worn armour and backpack give on top of the hero's own 50.
    static float ItemHealth(const Game::UnitInfo& info) {
        float sum = 0;
        for (const auto& slot : info.Equipped) {
            // dynamic_cast of a null pointer gives null, so empty slots add nothing, just like
            // items of other kinds.
            if (auto* a = dynamic_cast<const Data::Items::Armor*>(slot.Item.get())) sum += a->Health;
            if (auto* b = dynamic_cast<const Data::Items::Backpack*>(slot.Item.get())) sum += b->Health;
        }
        return sum;
    }

    fs::path dir;
    std::unique_ptr<engine::PreferenceStore> store;
};

// The expected health is worked out from the items actually worn, so the test holds when the
// content's numbers change. The two later runs must both give the defaults plus 20 from the bonus
// and 10 from the talent: a bonus missed on a run, or added twice, would show.
TEST_F(HeroFromProfileTest, FreshProfileWearsTheDefaultsAndTheSecondRunCountsItsBonus) {
    auto& equipped = *Records().Equipped;
    const auto& creator = *Data::Items::ItemCreator::Instance();
    PlayerUnit& hero = PlayerUnit::Create();
    hero.Init(MakeUnitInfoFromProfile(), {});

    EXPECT_EQ(hero.UnitInfo().Team, 0);
    EXPECT_EQ(hero.UnitInfo().Skin.Name, Data::Skins::Instance()->defaultSkinId);
    EXPECT_NE(hero.GetGameObject().GetComponentInChildren<PlayerSkinController>(true), nullptr);
    for (ItemType type : {ItemType::Weapon, ItemType::Armor, ItemType::Backpack}) {
        auto worn = equipped.Get(type, "");
        ASSERT_TRUE(worn) << static_cast<int>(type);
        EXPECT_EQ(worn->ItemPresetName(), creator.GetDefault(type)->ItemPresetName());
        bool onHero = false;
        // Compares pointers: the hero wears the very item held by the profile's record, not an
        // equal copy.
        for (const auto& slot : hero.UnitInfo().Equipped) onHero |= slot.Item == worn;
        EXPECT_TRUE(onHero) << worn->ItemPresetName();
    }
    const float defaults = 50 + ItemHealth(hero.UnitInfo());
    // If the default items gave no health, the comparison below could not tell whether they were
    // counted.
    ASSERT_GT(defaults, 50);
    EXPECT_FLOAT_EQ(hero.Health.Max(), defaults);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Player Init"));
    // The closing comma stops a longer number that begins with the same digits from matching.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "maxHealth: " + Num(defaults) + ","));

    // An armour with a +20 health addition, and a bought talent: both reach every run's hero.
    auto armour = creator.GetDefault(ItemType::Armor);
    auto heartstone = creator.GetBonusPreset("Heartstone");
    ASSERT_TRUE(heartstone);
    armour->Bonuses.push_back(Data::Items::Bonus(heartstone, 20.0f));
    equipped.Equip(armour, Records().Inventory.get(), "");
    Records().Talents->AddTalent("Toughness");  // +10 health at level 1
    for (int run = 1; run <= 2; ++run) {
        // Without this, the line logged by run 1 would satisfy the check of run 2.
        log->Clear();
        hero.Init(MakeUnitInfoFromProfile(), {});
        EXPECT_FLOAT_EQ(hero.Health.Max(), defaults + 30) << "run " << run;
        EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "maxHealth: " + Num(defaults + 30) + ","))
            << "run " << run;
    }
}

// One bad item must cost only itself: the hero still starts with the health of the other items,
// and the record keeps the text it could not read.
TEST_F(HeroFromProfileTest, AnUnreadableStoredItemIsNotWornAndStaysInTheRecord) {
    auto& equipped = *Records().Equipped;
    engine::Json stored = engine::Json::parse(equipped.SerializedData());
    bool damaged = false;
    for (auto& slot : stored["Slots"])
        if (slot["Type"] == static_cast<int>(ItemType::Backpack)) {
            // The text is still well-formed JSON; it fails because it names a bonus that does not
            // exist.
            slot["ItemData"] = "{\"Type\":4,\"BonusesData\":[\"[\\\"NoSuchBonus\\\",\\\"1\\\"]\"]}";
            damaged = true;
        }
    // Without a backpack slot to damage, the rest of the test would pass without proving anything.
    ASSERT_TRUE(damaged);
    ASSERT_TRUE(equipped.TrySetValues(stored.dump()));
    // Taken after loading, so the last check compares two outputs of the same serializer and
    // ignores differences in JSON layout.
    const std::string before = equipped.SerializedData();
    ASSERT_FALSE(equipped.Get(ItemType::Backpack, ""));

    PlayerUnit& hero = PlayerUnit::Create();
    Game::UnitInfo info = MakeUnitInfoFromProfile();
    for (const auto& slot : info.Equipped) {
        // The unreadable text stays with the record and is not carried into the hero's info.
        EXPECT_TRUE(slot.KeptText.empty()) << slot.Name;
        if (slot.Type == ItemType::Backpack) {
            EXPECT_FALSE(slot.Item);
        }
    }
    // The info is moved into the hero, so every check on it has to come before this line.
    hero.Init(std::move(info), {});
    EXPECT_FLOAT_EQ(hero.Health.Max(), 50 + ItemHealth(hero.UnitInfo()));
    EXPECT_FLOAT_EQ(hero.Shield.Max(), 0);
    EXPECT_EQ(equipped.SerializedData(), before);  // the record keeps the text for the next save
}

// A battle can start with no user loaded: the default skin and three worn items still come back,
// and no parameter values are added.
TEST_F(HeroFromProfileTest, WithoutAProfileTheHeroGetsANewProfilesDefaults) {
    engine::DestroyImmediate(User::Current->GetGameObject());
    ASSERT_FALSE(User::Current);
    Game::UnitInfo info = MakeUnitInfoFromProfile();
    EXPECT_EQ(info.Skin.Name, Data::Skins::Instance()->defaultSkinId);
    int worn = 0;
    // Each filled slot adds 1, so empty slots may be present without changing the count.
    for (const auto& slot : info.Equipped) worn += slot.Item != nullptr;
    EXPECT_EQ(worn, 3);
    EXPECT_EQ(info.ParamValues.size(), 0u);
}

}  // namespace
}  // namespace CombatTests
