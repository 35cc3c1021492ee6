/*
 * Exercises enemy placement on rooms built by the shared map fixture, then the difficulty scaling
 * and the map's colour sets. Each spawn test hands a spawner a preset, a room and a range; units
 * that begin play turn up in the fixture's started list, which the tests count and inspect. Waves
 * depend on the game clock, so those tests step time forward and look just before and just after a
 * due moment. The difficulty test needs no room at all, while the colour test drives a real map
 * from room to room.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "run_map/Difficulty.h"
#include "run_map/MapColorSwitcher.h"
#include "run_map/tests/MapTestWorld.h"

namespace Game::testing {
namespace {

using engine::Vector3;

class SpawnTest : public MapWorldTest {
protected:
    // A spawner on its own, fed a room and a range as the map would.
    template <class S>
    S& Spawner() {
        return engine::GameObject::Create("Spawner").AddComponent<S>();
    }
    // Starts at room 1. A test that needs difficulty or money changes it before calling Spawn,
    // which takes it by pointer.
    RoomInfo range = Range("r", 1, 10, {});
};

TEST_F(SpawnTest, RowsLandRelativeToTheRoomSizeThenOnTheMesh) {
    Room& room = MakeRoom("M", SizeType::Medium, SizeType::Medium);
    const Vector3 c = room.CenterPosition();
    // Without a mesh the point is the plain scaled one.
    Vector3 bare = SpawnController::SpawnPoint(room, {1, 0, -1});
    // The row's x and z are scaled and added to the room's centre, so x = 1 gives +10.5 and z = -1
    // gives -11.725.
    EXPECT_NEAR(bare.x - c.x, 10.5f, 1e-4);
    EXPECT_NEAR(bare.z - c.z, -11.725f, 1e-4);
    // With the room's mesh it is pulled onto the walkable floor, still near the corner.
    room.GetGameObject().SetActive(true);
    room.ActivateNavMesh();
    Vector3 snapped = SpawnController::SpawnPoint(room, {1, 0, -1});
    // The bounds let the mesh pull the corner inwards by less than 1.5 in x and less than 1.725 in
    // z, so a jump to some distant part of the floor fails.
    EXPECT_LT(snapped.x - c.x, 10.5f);
    EXPECT_GT(snapped.x - c.x, 9.0f);
    EXPECT_GT(snapped.z - c.z, -11.725f);
    EXPECT_LT(snapped.z - c.z, -10.0f);
}

TEST_F(SpawnTest, APointThatIsNoNumberLandsNearTheCentre) {
    Room& room = MakeRoom("S");
    const Vector3 c = room.CenterPosition();
    Vector3 p = SpawnController::SpawnPoint(room, {std::nanf(""), 0, 0.2f});
    // A comparison with NaN is false, so this also fails if the bad coordinate leaks into the
    // result.
    EXPECT_LE(std::abs(p.x - c.x), 3.0f);
    EXPECT_LE(std::abs(p.z - c.z), 3.0f);
}

TEST_F(SpawnTest, APointNearTheEntryMovesNearTheCentre) {
    Room& room = MakeRoom("S");
    room.GetGameObject().SetActive(true);
    room.ActivateNavMesh();
    const Vector3 c = room.CenterPosition(), s = room.StartPosition();
    // Undoes the scaling by half the room's size, so the row points exactly at the entry.
    const Vector3 rel{(s.x - c.x) / (room.Width() * 0.5f), 0, (s.z - c.z) / (room.Length() * 0.5f)};
    // Repeated so that a replacement point that differs between calls has to stay within 3 of the
    // centre each time.
    for (int i = 0; i < 50; ++i) {
        Vector3 p = SpawnController::SpawnPoint(room, rel);
        EXPECT_LE(std::abs(p.x - c.x), 3.0f + 1e-4f);
        EXPECT_LE(std::abs(p.z - c.z), 3.0f + 1e-4f);
    }
}

TEST_F(SpawnTest, UnitsFaceTheEntryAndStartWithTheRangesDifficulty) {
    Room& room = MakeRoom("S");
    range.Difficulty.paramsMultiply = {{ParamTypes::Health, 2}};
    // Lowest power first: P(x) = 1 + 0.5x. The range begins at room 1, so room 3 gives x = 2.
    range.Difficulty.polynomialCoefs = {1, 0.5f};
    range.EnemiesDropMoney = 3;
    auto& spawner = Spawner<SpawnController>();
    spawner.SetRoomNum(3);  // two rooms into the range: P(2) = 2
    spawner.Spawn(Preset({{{0, 0, 0.8f}, Enemy("Grunt")}, {{0, 0, 0}, {}}}), &room, &range);
    // An assertion rather than an expectation, because started[0] is read next.
    ASSERT_EQ(started.size(), 1u) << "a row without an enemy is skipped";
    auto* enemy = dynamic_cast<BaseEnemy*>(started[0].Get());
    ASSERT_NE(enemy, nullptr);
    engine::GameObject& unit = enemy->GetGameObject();
    EXPECT_TRUE(unit.ActiveSelf());
    const Vector3 toStart = (room.StartPosition() - unit.GetTransform().Position()).Normalized();
    EXPECT_NEAR(unit.GetTransform().Forward().z, toStart.z, 1e-3);
    std::vector<float> health;
    for (const auto& v : enemy->Difficulty()) health.push_back(v.Value);
    // The authored health multiplier 2 times P(2) = 2 gives 4.
    EXPECT_EQ(health, (std::vector<float>{4}));
    EXPECT_FLOAT_EQ(enemy->DropMoney(), 3);
    EXPECT_TRUE(spawner.SpawnEnd());
}

TEST_F(SpawnTest, WavesComeAtTheirTimesOnTheGameClock) {
    Room& room = MakeRoom("S");
    auto waves = std::make_shared<EnemiesWavesPreset>();
    waves->Enemies = {{{0, 0, 0.5f}, Enemy("First")}};
    waves->Waves = {{5, Preset({{{0.5f, 0, 0.5f}, Enemy("Second")}})},
                    {12, Preset({{{-0.5f, 0, 0.5f}, Enemy("Third")}, {{-0.5f, 0, 0}, Enemy("Third")}})}};
    auto& spawner = Spawner<WaveSpawnController>();
    spawner.Spawn(waves, &room, &range);
    EXPECT_EQ(started.size(), 1u);
    // The first group is out, but two waves are still due, so spawning has not ended.
    EXPECT_FALSE(spawner.SpawnEnd());
    // Frozen (pause, perk choice): the clock stands.
    engine::Time::PushFreeze();
    // Longer than both due times, 5 and 12: a clock that ran on through the freeze would bring
    // every wave.
    Seconds(20);
    engine::Time::PopFreeze();
    EXPECT_EQ(started.size(), 1u);
    Seconds(5.05);
    EXPECT_EQ(started.size(), 2u) << "the first wave does not wait for deaths";
    // The clock reaches about 11.85, just short of the second wave at 12; the next 0.3 s carries
    // it past.
    Seconds(6.8);
    EXPECT_FALSE(spawner.SpawnEnd());
    Seconds(0.3);
    // One from the first group, one from the first wave and two from the second.
    EXPECT_EQ(started.size(), 4u);
    EXPECT_TRUE(spawner.SpawnEnd());
    // About 12.15 s have been played, outside the tolerance, so the spawner's clock has to stop
    // once the last wave is placed.
    EXPECT_NEAR(spawner.Time(), 12.0f, 0.05f);
}

TEST_F(SpawnTest, APlainSpawnerPlacesOnlyThePresetsOwnRows) {
    Room& room = MakeRoom("S");
    auto waves = std::make_shared<EnemiesWavesPreset>();
    waves->Enemies = {{{0, 0, 0.5f}, Enemy("First")}};
    waves->Waves = {{1, Preset({{{0.5f, 0, 0.5f}, Enemy("Second")}})}};
    auto& spawner = Spawner<SpawnController>();
    spawner.Spawn(waves, &room, &range);
    EXPECT_TRUE(spawner.SpawnEnd());
    // Well past the wave's due time of 1 s, so a wave that was going to come would have done so.
    Seconds(3);
    EXPECT_EQ(started.size(), 1u);
    // And no preset: nothing, spawning over.
    spawner.Spawn(nullptr, &room, &range);
    EXPECT_TRUE(spawner.SpawnEnd());
}

// Lets units fall for a while; a unit killed mid-fall must stay dead.
class FallAnimator : public engine::Behaviour, public ISpawnAnimator {
public:
    const char* TypeName() const override { return "FallAnimator"; }
    std::vector<bool> activeWhenHanded;
    // Whether the pool had already raised the unit's start when it was handed over.
    std::vector<bool> startedWhenHanded;
    // Borrowed from the fixture and read without a null check, so it must be set before the first
    // unit is handed over.
    const std::vector<engine::Handle<Destroyable>>* started = nullptr;
    // Both overloads end in the same recording code; the third vector is ignored.
    void Spawn(engine::GameObject& unit, Vector3 position, Vector3) override { Spawn(unit, position); }
    void Spawn(engine::GameObject& unit, Vector3 position) override {
        activeWhenHanded.push_back(unit.ActiveSelf());
        // Held as the base type so that it compares directly with what the started handles return.
        const Destroyable* self = unit.GetComponent<BaseEnemy>();
        startedWhenHanded.push_back(std::any_of(started->begin(), started->end(),
                                                [self](const auto& h) { return h.Get() == self; }));
        unit.GetTransform().SetPosition(position + Vector3{0, 10, 0});
    }
};

TEST_F(SpawnTest, TheUnitIsStartedBeforeTheAnimatorTakesIt) {
    Room& room = MakeRoom("S");
    auto& spawner = Spawner<WaveSpawnController>();
    // Placed under the spawner's own object and never passed to it, so the spawner has to find it
    // there.
    auto& animator = engine::GameObject::Create("Drop", &spawner.GetTransform()).AddComponent<FallAnimator>();
    animator.started = &started;
    auto waves = std::make_shared<EnemiesWavesPreset>();
    waves->Enemies = {{{0, 0, 0.5f}, Enemy("First")}};
    waves->Waves = {{1, Preset({{{0.5f, 0, 0.5f}, Enemy("Second")}})}};
    spawner.Spawn(waves, &room, &range);
    // The first group goes without the animation unless asked.
    EXPECT_TRUE(animator.activeWhenHanded.empty());
    Seconds(1.1);
    ASSERT_EQ(animator.activeWhenHanded.size(), 1u);
    EXPECT_TRUE(animator.activeWhenHanded[0]) << "Init must come before the fall, not after it";
    EXPECT_TRUE(animator.startedWhenHanded[0]) << "Init must come before the fall, not after it";
    // The first group's unit and the wave's unit; being handed to the animator must not start a
    // unit again.
    EXPECT_EQ(started.size(), 2u) << "each unit started once";
}

TEST_F(SpawnTest, ABossIsFoundInTheRowsAndWavesOfAPresetEvenOneThatNamesItself) {
    auto waves = std::make_shared<EnemiesWavesPreset>();
    waves->Enemies = {{{0, 0, 0.5f}, Enemy("Grunt")}};
    waves->Waves = {{3, waves}};  // names itself
    EXPECT_FALSE(waves->ContainBoss());
    // Added after the wave that names its own preset, so the search must get past the cycle and go
    // on to later waves.
    waves->Waves.push_back({5, Preset({{{0, 0, 0}, Enemy("Warden", true)}})});
    EXPECT_TRUE(waves->ContainBoss());
    // A preset holding a shared pointer to itself would never reach a count of zero and would
    // leak.
    waves->Waves.clear();  // the cycle is the test's own to break
}

TEST(DifficultyTest, ScalesByThePolynomialOfTheRoomsDistance) {
    engine::LogCapture log;
    using PV = ParamsManager::ParamValue;
    // Coefficients run from the lowest power: {1, 0.1} at 3 is 1 + 0.3 = 1.3, and {0.5, 0, 1} at 2
    // is 0.5 + 0 + 4 = 4.5. No coefficients leave the values unscaled.
    struct Case {
        std::vector<float> coefs;
        int progress;
        float factor;
        bool logged;
    } cases[] = {{{1, 0.1f}, 0, 1, false}, {{1, 0.1f}, 3, 1.3f, true}, {{}, 3, 1, false},
                 {{0.5f, 0, 1}, 2, 4.5f, true}};
    for (const Case& c : cases) {
        Difficulty d{{PV(ParamTypes::Health, 2), PV(ParamTypes::Damage, 1.5f)}, c.coefs};
        auto got = d.Get(c.progress);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_NEAR(got[0].Value, 2 * c.factor, 1e-5);
        EXPECT_NEAR(got[1].Value, 1.5f * c.factor, 1e-5);
        EXPECT_EQ(got[1].Type, ParamTypes::Damage);
        EXPECT_EQ(d.paramsMultiply[0].Value, 2) << "the authored values stay";
    }
    // From the case with factor 1.3: 2 becomes 2.6 and, below, 1.5 becomes 1.95.
    EXPECT_TRUE(log.Contains("before: 2.000, after: 2.600"));
    EXPECT_TRUE(log.Contains("before: 1.500, after: 1.950"));
    EXPECT_EQ(Difficulty{}.Get(4).size(), 0u);
}

class ColorSwitcherTest : public MapWorldTest {};

TEST_F(ColorSwitcherTest, EachSetHoldsFromItsFirstRoomAndTheFirstReturnsAtTheEnd) {
    auto material = std::make_shared<engine::Material>();
    auto tinted = std::make_shared<engine::Material>();
    auto set = [&](int level, engine::Color c) {
        LevelSet s;
        s.Level = level;
        s.MultiplyColor = {0.5f, 0.5f, 0.5f, 1};
        s.Colors = {{material, c, false}, {tinted, c, true}};
        return s;
    };
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    std::vector<Room*> rooms;
    for (int i = 0; i < 3; ++i) rooms.push_back(&MakeRoom("R" + std::to_string(i)));
    MapInfo& map = MakeMap({Range("all", 1, 30, {Pull(rooms)})});
    // Created inactive so that the sets are in place before activation starts the component.
    auto& switcher = engine::GameObject::Create("Colours", nullptr, false).AddComponent<MapColorSwitcher>();
    switcher.levelSets = {set(20, blue), set(1, red), set(10, green)};  // sorted when created
    switcher.GetGameObject().SetActive(true);
    struct Case {
        int progress;
        engine::Color expected;
    } cases[] = {{0, red}, {8, red}, {9, green}, {18, green}, {19, blue}, {28, blue}};
    // NextRoom moves on from the given progress, so 8 enters room 9, still red, and 9 enters room
    // 10, where green begins.
    for (const Case& c : cases) {
        map.SetRoom(c.progress);
        map.NextRoom();
        Settle();
        EXPECT_EQ(material->GetColor("_BaseColor"), c.expected) << "room " << c.progress + 1;
        const engine::Color half = tinted->GetColor("_BaseColor");
        // Each test colour has a single full channel, so halving gives a sum of 0.5 whichever set
        // is active.
        EXPECT_FLOAT_EQ(half.r + half.g + half.b, 0.5f) << "multiplied";
    }
    // Destroyed at once, so the colour is put back before the check; the last case left the
    // material blue.
    engine::DestroyImmediate(switcher.GetGameObject());
    EXPECT_EQ(material->GetColor("_BaseColor"), red) << "shared materials outlive the scene";
}

}  // namespace
}  // namespace Game::testing
