// A room of the chapter played to its end with the pick-ups and rewards wired as the battle scene
// wires them: one game-over per room, one move on, and nothing of a room left behind.

#include <cmath>

#include "perks/PerkTypes.h"
#include "perks/Perks.h"
#include "platform/templates/Assets.h"
#include "run_map/DropSpawn.h"
#include "run_map/IGameOverLoot.h"
#include "run_map/MapLayout.h"
#include "run_map/RewardChest.h"
#include "run_map/tests/LootFixture.h"
#include "weapons/WeaponTypes.h"

namespace LootTests {

struct RoomCase {
    const char* name;
    int progress;  // the room entered is progress + 1
    bool reward;   // the shipped range offers a chest
};

class ChestRoomTest : public LootTest, public ::testing::WithParamInterface<RoomCase> {
protected:
    void SetUp() override {
        LootTest::SetUp();
        RegisterWeaponTypes();
        engine::Navigation::ClearCache();
        RegisterPerkTypes();
        StartProfile();
        // The shipped catalogue, loaded afresh.
        Data::Perks::Perks::SetInstance(nullptr);
        IGameOverLoot::Current().ClearLoot();
    }
    void TearDown() override {
        Data::Perks::Perks::SetInstance(nullptr);
        IGameOverLoot::Current().ClearLoot();
        LootTest::TearDown();
    }

    // The shipped chapter, with two harmless enemies in every room.
    MapInfo& Chapter() {
        auto shipped = engine::Assets::Load<MapLayout>(MapLayout::ContentPath("map_outskirts"));
        EXPECT_TRUE(shipped);
        MapLayout chapter = *shipped;
        auto preset = std::make_shared<EnemiesPreset>();
        const engine::TemplateRef grunt = Enemy("Grunt");
        preset->Enemies = {{{0.4f, 0, 0.3f}, grunt}, {{-0.4f, 0, 0.3f}, grunt}};
        for (RoomInfo& range : chapter.rooms)
            for (RoomPull& pull : range.RoomsPull) pull.EnemiesPull = {preset};
        MapInfo* map = chapter.Build();
        EXPECT_NE(map, nullptr);
        return *map;
    }
    int GameOvers() const {
        int n = 0;
        for (const auto& s : windows.shown) n += s == "game over: success";
        return n;
    }
    void KillAll() {
        std::vector<engine::Handle<Destroyable>> targets = info->PlayerTargets;
        for (const auto& t : targets)
            if (Destroyable* d = t.Get()) Kill(*d, hero);
    }
};

TEST_P(ChestRoomTest, OneGameOverOneMoveAndNothingLeftBehind) {
    const RoomCase& c = GetParam();
    MapInfo& map = Chapter();
    map.Init(c.progress);
    CollectableController::WireToMap(map);
    Seconds(1.5);
    const int room = map.RoomNum();
    ASSERT_EQ(room, c.progress + 1);
    ASSERT_EQ(map.HasReward(), c.reward);

    info->GameStart();
    map.SpawnEnemies();
    auto* drop = map.GetGameObject().GetComponentInChildren<DropSpawn>(true);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->Falling(), 2) << "both fall in";
    Seconds(2);
    ASSERT_EQ(info->PlayerTargets.size(), 2u);
    KillAll();

    NextRoomPortal* portal = map.Portal();
    ASSERT_NE(portal, nullptr);
    if (c.reward) {
        Map::RewardChest* chest = map.ShownChest();
        ASSERT_NE(chest, nullptr) << "the chest stands in the room";
        const engine::Vector3 centre = map.Center();
        EXPECT_LT(std::hypot(chest->GetTransform().Position().x - centre.x,
                             chest->GetTransform().Position().z - centre.z),
                  0.01f);
        EXPECT_FALSE(portal->IsOpen());
        Seconds(2);
        EXPECT_EQ(GameOvers(), 1);
        EXPECT_EQ(map.RoomNum(), room) << "the success stays in the room";
        // The hero walks into the chest: the headless window takes the perk, the chest goes,
        // the portal opens, and the items are the profile's.
        const size_t owned = Data::PlayerInfo::User::Current->UserInfo.Inventory->Items().size();
        const auto* held = hero->ParamsManager()->Perks();
        const size_t perks = held ? held->size() : 0;  // a level-up may have brought one
        Touch(chest->GetTransform().Position());
        EXPECT_EQ(map.ShownChest(), nullptr);
        EXPECT_TRUE(portal->IsOpen());
        ASSERT_EQ(IGameOverLoot::Current().Loot().size(), 2u);
        EXPECT_EQ(Data::PlayerInfo::User::Current->UserInfo.Inventory->Items().size(), owned + 2);
        ASSERT_NE(hero->ParamsManager()->Perks(), nullptr);
        EXPECT_EQ(hero->ParamsManager()->Perks()->size(), perks + 1) << "the first perk offered";
    } else {
        // No chest: the portal opens at once; a hero who takes it inside the battle's end
        // delay is moved once, not again when the delay runs out.
        EXPECT_EQ(map.ShownChest(), nullptr);
        EXPECT_TRUE(portal->IsOpen());
    }
    Touch(portal->GetTransform().Position());
    Seconds(4);
    EXPECT_EQ(map.RoomNum(), room + 1);
    EXPECT_EQ(GameOvers(), 1);
    EXPECT_TRUE(engine::FindObjectsOfType<Map::RewardChest>(true).empty());
    EXPECT_TRUE(controller->Active().empty()) << "the pick-ups went with the room";
}

INSTANTIATE_TEST_SUITE_P(Rooms, ChestRoomTest,
                         ::testing::Values(RoomCase{"ChestRoom", 6, true},
                                           RoomCase{"PlainRoom", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace LootTests
