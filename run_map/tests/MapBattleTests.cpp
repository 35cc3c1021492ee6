// The map over the real run state and enemy pool: the chapter's presets taken from the pool into
// the room, the room shot empty by the hero, the run state's emptied team reaching the map, and
// the success 1.3 s later moving the hero on. A hash of every frame pins the run to its seed.

#include <cmath>
#include <cstring>

#include "enemies/BaseEnemy.h"
#include "platform/core/Random.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/templates/Assets.h"
#include "run_map/MapInfo.h"
#include "run_map/MapLayout.h"
#include "run_map/MapTypes.h"
#include "run_map/tests/RunFixture.h"

namespace RunTests {

class MapBattleTest : public RunTest {
protected:
    uint64_t seed = 7;
    engine::EngineOptions Options() const override {
        engine::EngineOptions o;
        o.seed = seed;
        return o;
    }
    void SetUp() override {
        RunTest::SetUp();
        Game::RegisterRunMapTypes();
        engine::Navigation::ClearCache();
        engine::PhysicsSystem::Install(*engine);
        hash = 1469598103934665603ull;
    }

    // What a frame leaves behind: where everyone stands, the hero's health and the random
    // source's next draw (from a copy, so the run itself is not changed).
    void Fold() {
        auto mix = [this](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
        auto bits = [](float f) {
            uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return static_cast<uint64_t>(u);
        };
        const engine::Vector3 h = hero->GetTransform().Position();
        mix(bits(h.x));
        mix(bits(h.z));
        mix(bits(hero->Health.Value));
        for (const auto& target : info->PlayerTargets)
            if (const Destroyable* d = target.Get()) {
                const engine::Vector3 p = d->GetTransform().Position();
                mix(bits(p.x));
                mix(bits(p.z));
            }
        engine::RandomSource next = engine::Random::Source();
        mix(next.NextU32());
    }

    // Shoots the room empty, one shot a frame, until the game-over window opens.
    void ClearRoom(int limit = 60 * 120) {
        for (int frames = 0; windows.shown.empty() && frames < limit; ++frames) {
            for (const auto& target : info->PlayerTargets) {
                auto* unit = dynamic_cast<Alive*>(target.Get());
                if (!unit || !unit->IsActive()) continue;
                HitInfo shot(unit, 50, hero);
                shot.Source = Destroyable::HitSource::Range;
                unit->Hit(shot);
                break;
            }
            Frames(1);
            Fold();
        }
    }

    // Rooms 1 to 3 of the chapter, each won; checks every room on the way.
    void PlayThreeRooms() {
        auto layout =
            engine::Assets::Load<Game::MapLayout>(Game::MapLayout::ContentPath("map_outskirts"));
        ASSERT_TRUE(layout);
        Game::MapInfo* map = layout->Build();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(info->MapExists());
        ASSERT_EQ(MapInfo::Instance(), map) << "the map answers the run";
        map->Init(0);
        for (int room = 1; room <= 3; ++room) {
            Seconds(0.5);
            ASSERT_EQ(map->RoomNum(), room);
            windows.shown.clear();
            info->GameStart();
            map->SpawnEnemies();
            ASSERT_TRUE(map->Enemies()) << "room " << room;
            int rows = 0;
            for (const auto& row : map->Enemies()->Enemies) rows += row.EnemyPrefab ? 1 : 0;
            EXPECT_EQ(static_cast<int>(info->PlayerTargets.size()), rows)
                << "every row from the pool, in the run state";
            const engine::Vector3 c = map->Center();
            for (const auto& target : info->PlayerTargets) {
                const engine::Vector3 p = target->GetTransform().Position();
                EXPECT_LE(std::abs(p.x - c.x), map->Width() * 0.5f + 1e-3f);
                EXPECT_LE(std::abs(p.z - c.z), map->Length() * 0.5f + 1e-3f);
            }
            ClearRoom();
            ASSERT_EQ(windows.shown, std::vector<std::string>{"game over: success"}) << "room " << room;
            // Moved on already: leaving now keeps the cleared room.
            EXPECT_EQ(map->ProgressToRecord(false), room);
            Seconds(0.5);
        }
        EXPECT_EQ(map->RoomNum(), 4);
    }

    // A fresh engine and battle with another seed.
    void Restart(uint64_t newSeed) {
        TearDown();
        seed = newSeed;
        SetUp();
    }

    uint64_t hash = 0;
};

TEST_F(MapBattleTest, ThreeRoomsOfTheChapterAreWonAndTheSameSeedPlaysTheSameRun) {
    PlayThreeRooms();
    const uint64_t first = hash;
    Restart(7);
    PlayThreeRooms();
    EXPECT_EQ(hash, first) << "the same seed, the same run";
    Restart(8);
    PlayThreeRooms();
    EXPECT_NE(hash, first) << "another seed, another run";
}

}  // namespace RunTests
