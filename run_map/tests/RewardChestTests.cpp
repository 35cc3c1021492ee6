// The reward chest: one opening however it is touched, a perk window without empty entries (or
// none at all), and items in the inventory, on the floor and in the game-over loot.

#include "combat/ILevelUpUi.h"
#include "perks/Perks.h"
#include "platform/templates/Templates.h"
#include "profile/Inventory.h"
#include "run_map/IGameOverLoot.h"
#include "run_map/Item.h"
#include "run_map/RewardChest.h"
#include "run_map/RewardChestSpawner.h"
#include "run_map/tests/LootFixture.h"
#include "run_map/tests/TestPerks.h"

namespace LootTests {

namespace {
using PerkPtr = ILevelUpUi::PerkPtr;

using RunMapTests::Catalogue;

// Keeps each offer together with its callback and never calls it, so a test decides when, and how
// often, the choice is made.
struct PerkWindow : ILevelUpUi {
    struct Shown {
        std::vector<PerkPtr> perks;
        std::string title;
        std::function<void()> onSelect;
    };
    std::vector<Shown> shown;
    void Show(const std::vector<PerkPtr>& perks, const std::string& title,
              std::function<void()> onSelect) override {
        shown.push_back({perks, title, std::move(onSelect)});
    }
};

// Stores one entry per AddLoot call: the outer size counts the calls, the inner size the items in
// one call.
struct LootList : IGameOverLoot {
    std::vector<std::vector<ItemPtr>> added;
    void AddLoot(const std::vector<ItemPtr>& items) override { added.push_back(items); }
};
}  // namespace

class RewardChestTest : public LootTest {
protected:
    void SetUp() override {
        LootTest::SetUp();
        StartProfile();
        Data::Perks::Perks::SetInstance(catalogue.perks);
        ILevelUpUi::SetCurrent(&window);
        IGameOverLoot::SetCurrent(&loot);
        // Three perks, as many as a chest asks for. Their order counts, since the tests address
        // catalogue.all by index: 0 is Sharp, 1 is Quick.
        for (const char* n : {"Sharp", "Quick", "Tough"})
            catalogue.Add(n, Data::Items::Rarity::Type::Common);
    }
    void TearDown() override {
        // The window and the loot list are members of this fixture, so the global pointers to them
        // are cleared before it is destroyed.
        IGameOverLoot::SetCurrent(nullptr);
        ILevelUpUi::SetCurrent(nullptr);
        Data::Perks::Perks::SetInstance(nullptr);
        LootTest::TearDown();
    }
    // The shipped chest on a stand at the point.
    Map::RewardChest& ShownChest(engine::Vector3 at) {
        auto& chest = *engine::Instantiate(engine::Templates::Get("Map/Loot/RewardChest"))
                           .GetComponent<Map::RewardChest>();
        // The callback counts how often the chest reports that it is gone. The 3 comes back as the
        // ItemLevel of the items it gives.
        chest.Init([this] { ++hides; }, 3);
        auto& stand = *engine::Instantiate(engine::Templates::Get("Map/Loot/RewardChestSpawner"))
                           .GetComponent<RewardChestSpawner>();
        stand.Show(at, chest);
        // Physics has to know the new positions now, since a test may touch the chest before any
        // frame has run.
        engine::Physics::SyncTransforms();
        return chest;
    }
    // Reads the current user's inventory, so StartProfile must have run.
    static size_t Owned() {
        return Data::PlayerInfo::User::Current->UserInfo.Inventory->Items().size();
    }
    // The active list holds other pick-ups too and its handles may be empty, so both are filtered
    // out.
    size_t ItemsOnFloor() const {
        size_t n = 0;
        for (const auto& h : controller->Active())
            if (h && h->Name == "Item") ++n;
        return n;
    }

    Catalogue catalogue;
    PerkWindow window;
    LootList loot;
    int hides = 0;
};

// The arm is a child of the hero with its own collider, so two contacts reach the chest with no
// frame between them. The second must find it already opened.
TEST_F(RewardChestTest, TwoHeroCollidersInOneStepOpenItOnce) {
    engine::GameObject& arm = engine::GameObject::Create("Arm", &hero->GetTransform());
    arm.SetLayer(8);
    arm.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
    // The profile may already own items, so the later check is on the difference.
    const size_t owned = Owned();
    Map::RewardChest& chest = ShownChest({0, 0, 0});
    // The handle turns false once the chest is destroyed, when the plain reference may no longer
    // be used.
    engine::Handle<Map::RewardChest> alive(&chest);
    Touch({0, 0, 0});
    Touch({0.2f, 0, 0});
    ASSERT_TRUE(alive);
    EXPECT_TRUE(chest.Opened());
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0].perks.size(), 3u);
    ASSERT_EQ(loot.added.size(), 1u) << "one loot, one save";
    const size_t given = loot.added[0].size();
    EXPECT_EQ(given, 2u);
    EXPECT_EQ(Owned(), owned + given);
    // The same two items are counted in three places: the loot list, the inventory's growth and
    // the floor.
    EXPECT_EQ(ItemsOnFloor(), given);
    for (const auto& item : loot.added[0]) EXPECT_EQ(item->ItemLevel, 3);
    // Saved with the chest's items in it.
    EXPECT_EQ(Tollvane::SavePrefs::GetString("usersave_inventory", "", true),
              Data::PlayerInfo::User::Current->UserInfo.Inventory->SerializedData());

    // The chest waits for the choice, then goes once.
    EXPECT_EQ(hides, 0);
    window.shown[0].onSelect();
    // The second call stands for a repeated choice. It must not report the chest as gone again, so
    // hides stays at 1.
    window.shown[0].onSelect();
    EXPECT_EQ(hides, 1);
    Frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(RewardChestTest, EmptyOfferEntriesAreSkippedAndNoPerkAtAllHidesAtOnce) {
    catalogue.all.resize(1);  // three asked for, one left: [Sharp, none, none]
    Map::RewardChest& chest = ShownChest({0, 0, 0});
    chest.Open();
    ASSERT_EQ(window.shown.size(), 1u);
    ASSERT_EQ(window.shown[0].perks.size(), 1u);
    EXPECT_EQ(window.shown[0].perks[0], catalogue.all[0]);
    EXPECT_EQ(hides, 0);

    catalogue.all.clear();
    // The first chest is still waiting for its choice, so the single hide counted below can only
    // come from this one.
    Map::RewardChest& dry = ShownChest({10, 0, 0});
    dry.Open();
    EXPECT_EQ(window.shown.size(), 1u) << "no window for an offer without a perk";
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(dry.Hidden());
    EXPECT_EQ(loot.added.size(), 2u) << "its items still come";
}

TEST_F(RewardChestTest, TheHeadlessWindowTakesTheFirstPerkAndTheChestGoes) {
    ILevelUpUi::SetCurrent(nullptr);
    std::vector<PerkPtr> offer = {nullptr, catalogue.all[1], catalogue.all[0]};
    int called = 0;
    // With no window set, Current still returns one that can be used. It skips the null entry,
    // gives the hero Quick at index 1 and calls back before Show returns.
    ILevelUpUi::Current().Show(offer, "T", [&] { ++called; });
    EXPECT_EQ(called, 1);
    const auto* taken = hero->ParamsManager()->Perks();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, (std::vector<PerkPtr>{catalogue.all[1]}));
    Map::RewardChest& chest = ShownChest({0, 0, 0});
    chest.Open();
    // The choice is made inside Open, so the chest is hidden without a frame passing.
    EXPECT_TRUE(chest.Hidden());
    EXPECT_EQ(hides, 1);
}

}  // namespace LootTests
