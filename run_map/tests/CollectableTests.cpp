// Pick-ups: the pools per name, the settling second, the once-per-drop guard, the pull at the
// room's end and what each kind gives.

#include <memory>

#include "combat/BuffsManager.h"
#include "combat/ILevelUpUi.h"
#include "items/Item.h"
#include "profile/Inventory.h"
#include "profile/User.h"
#include "run_map/Buff.h"
#include "run_map/Health.h"
#include "run_map/Item.h"
#include "run_map/MapInfo.h"
#include "run_map/tests/LootFixture.h"
#include "items/ItemCreator.h"
#include "services/Localizator.h"

#include <cmath>
#include <cstdio>

namespace LootTests {

namespace {
// Keeps the lines shown to the player, in order, so a test can compare them.
struct NoticeRecorder : ILevelUpUi {
    std::vector<std::string> notices;
    void ShowPerkInfo(const std::string& text) override { notices.push_back(text); }
};

// Starts a fresh list and records the amount of each heal of the unit. The listener holds its own
// share of the list, so a heal raised after the test's pointer is gone still has somewhere to
// write.
int HealsOf(Alive& unit, std::shared_ptr<std::vector<float>>& amounts) {
    amounts = std::make_shared<std::vector<float>>();
    auto sink = amounts;
    unit.OnHeal.AddListener([sink](Alive*, Destroyable*, float a) { sink->push_back(a); });
    return 0;
}
}  // namespace

using CollectableTest = LootTest;

TEST_F(CollectableTest, ThreeDropsWithOneIdleReuseItAndMakeTwo) {
    CollectableObject* first = controller->Drop("HealthSphere", {1, 0, 1});
    ASSERT_NE(first, nullptr);
    // Puts the only sphere on the idle list, so the first of the next three drops takes it and the
    // other two have to make new ones.
    controller->Return(*first);
    ASSERT_EQ(controller->Idle("HealthSphere")->size(), 1u);

    CollectableObject* a = controller->Drop("HealthSphere", {1, 0, 1});
    CollectableObject* b = controller->Drop("HealthSphere", {2, 0, 1});
    CollectableObject* c = controller->Drop("HealthSphere", {3, 0, 1});
    EXPECT_EQ(a, first);
    EXPECT_NE(b, first);
    EXPECT_NE(c, first);
    EXPECT_NE(b, c);
    EXPECT_TRUE(controller->Idle("HealthSphere")->empty());
    EXPECT_EQ(controller->Active().size(), 3u);
    // Counts inactive objects as well, so a spare sphere made on the way would show.
    EXPECT_EQ(engine::FindObjectsOfType<Collectables::Health>(true).size(), 3u);
}

TEST_F(CollectableTest, ANameWithoutTemplateDropsNothing) {
    const size_t before = engine::FindObjectsOfType<CollectableObject>(true).size();
    EXPECT_EQ(controller->Drop("Nothing", {1, 0, 1}), nullptr);
    EXPECT_TRUE(controller->Active().empty());
    // Null rather than an empty list: the failed drop has not opened a pool for the name.
    EXPECT_EQ(controller->Idle("Nothing"), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<CollectableObject>(true).size(), before);
}

TEST_F(CollectableTest, ATouchInTheFirstSecondIsNoCollectALaterTouchIs) {
    CollectableObject* sphere = controller->Drop("HealthSphere", {0, 0, 0});
    Touch({0, 0, 0});  // a few frames after the drop
    EXPECT_FALSE(sphere->Collected());
    EXPECT_TRUE(sphere->GetGameObject().ActiveSelf());
    // Standing on it past the second is no new touch.
    Seconds(1.1);
    EXPECT_TRUE(sphere->Dropped());
    EXPECT_FALSE(sphere->Collected());
    // Only a new contact counts as a touch, so the hero has to leave the sphere before coming
    // back.
    StepAway();
    Touch({0, 0, 0});
    EXPECT_TRUE(sphere->Collected());
    EXPECT_FALSE(sphere->GetGameObject().ActiveSelf());
    EXPECT_EQ(controller->Idle("HealthSphere")->size(), 1u);
}

TEST_F(CollectableTest, TwoHeroCollidersInOneStepCollectOnceAndReturnOnce) {
    // A child with a collider of its own gives the hero two contacts with the sphere in the same
    // step.
    engine::GameObject& arm = engine::GameObject::Create("Arm", &hero->GetTransform());
    arm.SetLayer(8);
    arm.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
    // A high maximum leaves room for a second heal, should one slip through.
    hero->Health.SetMax(1000);
    hero->Health.Value = 100;
    std::shared_ptr<std::vector<float>> heals;
    HealsOf(*hero, heals);

    CollectableObject* sphere = controller->Drop("HealthSphere", {0, 0, 0});
    Seconds(1.1);
    Touch({0, 0, 0});
    EXPECT_EQ(heals->size(), 1u);
    EXPECT_EQ(controller->Idle("HealthSphere")->size(), 1u);

    // A stray second return must not put it on the idle list twice.
    controller->Return(*sphere);
    ASSERT_EQ(controller->Idle("HealthSphere")->size(), 1u);
    // Were the sphere listed twice, both drops would hand out the same object.
    CollectableObject* a = controller->Drop("HealthSphere", {5, 0, 5});
    CollectableObject* b = controller->Drop("HealthSphere", {6, 0, 5});
    EXPECT_EQ(a, sphere);
    EXPECT_NE(a, b);
}

// The expected health is start + 75 + bonus, cut at the maximum of 200 unless overHeal is set: 180
// + 75 + 10 gives 265 with the flag and 200 without it.
struct HealCase {
    const char* name;
    float bonus;
    bool overHeal;
    float start;
    float expected;
};

class SphereHealTest : public LootTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(SphereHealTest, HealsItsAmountAndTheBonusWithItsOverHealFlag) {
    const HealCase& c = GetParam();
    hero->UnitInfo().GetAdditionParam(AdditionParamsType::HealSphereBonus)->Value = c.bonus;
    hero->Health.SetMax(200);
    hero->Health.Value = c.start;
    std::shared_ptr<std::vector<float>> heals;
    HealsOf(*hero, heals);
    auto* sphere = static_cast<Collectables::Health*>(controller->Drop("HealthSphere", {0, 0, 0}));
    sphere->overHeal = c.overHeal;
    // Collected directly, so neither the settling second nor a physics contact plays a part.
    sphere->Collect(*hero);
    ASSERT_EQ(heals->size(), 1u);
    // The event carries the full amount even where the maximum cuts the heal: 85 is reported
    // although health rises by only 20 from 180.
    EXPECT_FLOAT_EQ((*heals)[0], 75 + c.bonus);
    EXPECT_FLOAT_EQ(hero->Health.Value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Spheres, SphereHealTest,
    ::testing::Values(HealCase{"Plain", 0, false, 50, 125}, HealCase{"WithBonus", 10, false, 50, 135},
                      HealCase{"CappedAtMaximum", 10, false, 180, 200},
                      HealCase{"OverHealPassesMaximum", 10, true, 180, 265}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectableTest, TheRoomsEndPullsEverySphereIntoTheHero) {
    hero->Health.SetMax(1000);
    hero->Health.Value = 100;
    std::shared_ptr<std::vector<float>> heals;
    HealsOf(*hero, heals);
    hero->GetTransform().SetPosition({0, 0, 0});
    // Hands the hero's new position to physics at once, so the drops below meet the hero where it
    // now stands.
    engine::Physics::SyncTransforms();
    // One right under the hero (no new touch will come) and two a few units away.
    controller->Drop("HealthSphere", {0, 0, 0});
    controller->Drop("HealthSphere", {4, 0, 0});
    controller->Drop("HealthSphere", {0, 0, -6});
    // Enough for the sphere under the hero to make its contact while still settling, which
    // collects nothing. From then on only the pull can bring it in.
    Frames(2);
    controller->MoveToPlayer(*hero);
    Seconds(2);
    EXPECT_EQ(heals->size(), 3u);
    EXPECT_TRUE(controller->Active().empty());
    EXPECT_EQ(controller->Idle("HealthSphere")->size(), 3u);
}

// Both calls empty the active list; they differ in what the hero gets. Clear gives neither health
// nor a buff, while CollectAll uses each pick-up before it goes back to its pool.
TEST_F(CollectableTest, ClearReturnsUnusedAndCollectAllUsesForTheHero) {
    hero->Health.SetMax(1000);
    hero->Health.Value = 100;
    std::shared_ptr<std::vector<float>> heals;
    HealsOf(*hero, heals);
    controller->Drop("HealthSphere", {3, 0, 0});
    controller->Drop("SpeedBuff", {4, 0, 0});
    controller->Clear();
    EXPECT_TRUE(controller->Active().empty());
    EXPECT_TRUE(heals->empty());
    // Still null, so the hero has not even been given a buff manager.
    EXPECT_EQ(hero->BuffsIfAny(), nullptr);

    CollectableObject* sphere = controller->Drop("HealthSphere", {3, 0, 0});
    CollectableObject* buff = controller->Drop("SpeedBuff", {4, 0, 0});
    controller->CollectAll();
    EXPECT_TRUE(controller->Active().empty());
    EXPECT_EQ(heals->size(), 1u);
    EXPECT_TRUE(sphere->Collected());
    EXPECT_TRUE(buff->Collected());
    EXPECT_EQ(controller->Idle("HealthSphere")->size(), 1u);
    EXPECT_EQ(controller->Idle("SpeedBuff")->size(), 1u);
}

TEST_F(CollectableTest, ABuffPickupPutsItsTimedBuffOnTheHero) {
    auto preset = std::make_shared<BuffPreset>();
    auto* buff = static_cast<Collectables::Buff*>(controller->Drop("SpeedBuff", {3, 0, 0}));
    // Swapped for a preset the test holds, so the buff on the hero can be matched by identity. The
    // 3 seconds expected below still come from the pick-up.
    buff->buffPreset = preset;
    buff->Collect(*hero);
    ASSERT_NE(hero->BuffsIfAny(), nullptr);
    const auto& buffs = hero->BuffsIfAny()->ActiveBuffs();
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_EQ(buffs[0]->Preset(), preset);
    EXPECT_FLOAT_EQ(buffs[0]->Time(), 3);
    EXPECT_EQ(buffs[0]->Owner(), hero);
    EXPECT_EQ(buffs[0]->Sender(), hero);
    EXPECT_EQ(buffs[0]->StackCount(), 1);
}

// With a profile: the item pick-up and its inventory.
class ItemPickupTest : public LootTest {
protected:
    // The fixture's world has to stand before the profile is started and the recorder put in
    // place.
    void SetUp() override {
        LootTest::SetUp();
        StartProfile();
        ILevelUpUi::SetCurrent(&notices);
    }
    void TearDown() override {
        // The recorder is a member of this fixture and goes with it, so the global pointer to it
        // must be dropped first.
        ILevelUpUi::SetCurrent(nullptr);
        LootTest::TearDown();
    }
    // Usable only after StartProfile, since it goes through the current user.
    static Data::PlayerInfo::Inventory& Inventory() {
        return *Data::PlayerInfo::User::Current->UserInfo.Inventory;
    }

    NoticeRecorder notices;
};

TEST_F(ItemPickupTest, AnItemAlreadyOwnedStaysOnceAndStillShowsTheLine) {
    // The very same item is in the inventory before the pick-up is dropped, so collecting it must
    // leave the count alone yet still show its line.
    auto item = std::make_shared<Data::Items::Item>();
    Inventory().Add(item);
    const size_t owned = Inventory().Items().size();
    CollectableObject* pickup = controller->Drop("Item", {3, 0, 0}, item);
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(static_cast<Collectables::Item*>(pickup)->item, item);
    pickup->Collect(*hero);
    EXPECT_EQ(Inventory().Items().size(), owned);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0], Collectables::Item::InventoryLine(*item));
}

TEST_F(ItemPickupTest, TheLineNamesTheItemInItsRarityColour) {
    auto item = std::make_shared<Data::Items::Item>();
    item->Rarity = Data::Items::Rarity::Type::Rare;
    const engine::Color c =
        Data::Items::ItemCreator::Instance()->GetRarityColor(Data::Items::Rarity::Type::Rare);
    // Six digits and the terminator fit. A channel of 0.5 becomes 127.5, which rounds to 128 and
    // prints as 80.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    const std::string name = std::string("<color=#") + hex + ">" + item->Name() + "</color>";
    const std::string line = Collectables::Item::InventoryLine(*item);
    EXPECT_NE(line.find(name), std::string::npos) << line;
    // The table's place for the name is filled, not shown.
    EXPECT_EQ(line.find("{0}"), std::string::npos) << line;
    // The line must hold words of its own around the name, not the name alone.
    EXPECT_GT(line.size(), name.size() + 1);
}

TEST_F(ItemPickupTest, ANewItemGoesIntoTheInventory) {
    auto item = std::make_shared<Data::Items::Item>();
    const size_t owned = Inventory().Items().size();
    controller->Drop("Item", {3, 0, 0}, item)->Collect(*hero);
    ASSERT_EQ(Inventory().Items().size(), owned + 1);
    // Compared by pointer: the inventory holds the dropped item itself, added at the end, not a
    // copy.
    EXPECT_EQ(Inventory().Items().back(), item);
}

}  // namespace LootTests

namespace LootTests {

// The map is never initialised, so its events are raised by hand. A room change uses up what lies
// about at once, whereas the last kill starts a flight that needs time to arrive.
TEST_F(CollectableTest, WiredToTheMapARoomChangeCollectsAndTheLastKillPullsThenRewards) {
    hero->Health.SetMax(1000);
    hero->Health.Value = 100;
    std::shared_ptr<std::vector<float>> heals;
    HealsOf(*hero, heals);
    hero->GetTransform().SetPosition({0, 0, 0});
    MapInfo& map = engine::GameObject::Create("Map").AddComponent<MapInfo>();
    int portals = 0;
    CollectableController::WireToMap(map);
    CollectableController::WireToMap(map);  // a second start wires nothing twice
    map.OnPortalShow.AddListener([&] { ++portals; });

    controller->Drop("HealthSphere", {3, 0, 0});
    controller->Drop("HealthSphere", {4, 0, 0});
    map.OnRoomChange.Invoke(nullptr, nullptr);
    EXPECT_EQ(heals->size(), 2u);
    EXPECT_TRUE(controller->Active().empty());

    CollectableObject* far = controller->Drop("HealthSphere", {8, 0, 0});
    // Only what the kill itself logs may be counted below. A second wiring would ask for the
    // reward twice and log the line twice.
    log->Clear();
    map.OnEnemiesKilled.Invoke();
    // No frame has run since the event, so the pull begins inside it.
    EXPECT_TRUE(far->Flying());
    // The reward comes after the pull: this map has no range and no portal, which it says once.
    int noPortal = 0;
    for (const auto& line : log->Lines())
        if (line.text.find("has no portal to open") != std::string::npos) ++noPortal;
    EXPECT_EQ(noPortal, 1);
    EXPECT_EQ(portals, 0);
    // Time for the sphere to cover its 8 units; its heal is the third, after the two from the room
    // change.
    Seconds(3);
    EXPECT_EQ(heals->size(), 3u);
}

}  // namespace LootTests
