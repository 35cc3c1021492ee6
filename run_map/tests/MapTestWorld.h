/*
 * Builds a playable map in memory for tests that derive from MapWorldTest. Grid text is parsed and
 * built into rooms, rooms and enemy presets are packed into pulls and ranges, and MakeMap puts the
 * ranges on a MapInfo. While a test runs, the fixture's own run state and enemy pool are the
 * current ones, so the test can steer the flow through their fields and read back what was
 * counted.
 */
#pragma once
// A small map for the flow tests: rooms built from grids in code, a run state that counts, and
// enemy templates made on the spot (a "Boss" tag marks bosses).

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatTypes.h"
#include "enemies/EnemyTypes.h"
#include "platform/core/Json.h"
#include "run_map/RunTypes.h"
#include "weapons/WeaponTypes.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"
#include "run_map/EnemiesWavesPreset.h"
#include "run_map/IEnemyPool.h"
#include "run_map/IRunState.h"
#include "run_map/MapInfo.h"
#include "run_map/MapLayout.h"
#include "run_map/MapTypes.h"
#include "run_map/RoomGrid.h"
#include "run_map/WaveSpawnController.h"

namespace Game::testing {

class CountingRun : public IRunState {
public:
    // Set by the test: zero makes PlayerTargetsEmpty report that no targets are left.
    int targets = 0;
    int gameOvers = 0;
    engine::Handle<engine::Transform> hero;
    bool PlayerTargetsEmpty() const override { return targets == 0; }
    void GameOver(bool) override { ++gameOvers; }
    engine::Transform* Hero() override { return hero.Get(); }
};

// Makes a new unit on each successful Get and never reuses one, so units lists what was handed out
// in order. Get leaves the unit inactive and Init switches it on; a unit initialised straight
// after Get therefore raises initsWhileInactive by one.
class CountingPool : public IEnemyPool {
public:
    std::vector<engine::Handle<engine::GameObject>> units;
    int initsWhileInactive = 0;
    // Bare copies of bare templates: the flow, not the enemies, is under test.
    engine::GameObject* Get(const engine::TemplateRef& enemy) override {
        // An empty reference gives null and leaves no entry in units.
        if (!enemy) return nullptr;
        engine::GameObject& unit = engine::Instantiate(enemy);
        unit.SetActive(false);
        units.push_back(&unit);
        return &unit;
    }
    void Init(engine::GameObject& unit, const std::vector<ParamsManager::ParamValue>&,
              float) override {
        if (!unit.ActiveSelf()) ++initsWhileInactive;
        unit.SetActive(true);
    }
    bool IsBoss(const engine::TemplateRef& enemy) const override {
        return enemy && enemy.Prototype().Tag() == "Boss";
    }
};

inline std::string GridText(const std::string& name, SizeType length, SizeType width,
                            const std::vector<std::string>& top = {}) {
    // The cast cuts off the fraction, so the small addition keeps a size such as 16.99999 from
    // losing a row.
    const int rows = static_cast<int>(Room::GetStaticLength(length) + 1e-4f);
    const int cols = static_cast<int>(Room::GetStaticWidth(width) + 1e-4f);
    // Indexed by the numeric value of SizeType, so the order here must match the order of the
    // enum.
    const char* names[] = {"Small", "Medium", "Large", "SuperSmall"};
    std::string text = std::string(R"({"name": ")") + name + R"(", "LengthSize": ")" +
                       names[static_cast<int>(length)] + R"(", "WidthSize": ")" +
                       names[static_cast<int>(width)] + R"(", "StartPoint": 0})" + "\n";
    std::vector<std::string> grid(static_cast<size_t>(rows), std::string(static_cast<size_t>(cols), '.'));
    // Replaces whole rows from the far end of the room. Entries need the full width of the grid,
    // and there may not be more of them than rows.
    for (size_t i = 0; i < top.size(); ++i) grid[i] = top[i];
    // The centre and start marks are written after the top rows and overwrite what stands there.
    // With 17 rows and 11 columns, 'C' lands at row 8, column 5 and 'S' at row 15, column 5,
    // counted from zero.
    grid[static_cast<size_t>(rows / 2)][static_cast<size_t>(cols / 2)] = 'C';
    grid[static_cast<size_t>(rows - 2)][static_cast<size_t>(cols / 2)] = 'S';
    for (const auto& r : grid) text += r + "\n";
    return text;
}

class MapWorldTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // What the game registers for the templates the map names (looks, colliders).
        engine::FrameRenderer::RegisterTypes();
        RegisterCombatTypes();
        RegisterWeaponTypes();
        RegisterEnemyTypes();
        Map::RegisterRunTypes();
        RegisterRunMapTypes();
        // Cleared here and again in TearDown, so no cached navigation data passes from one test to
        // the next.
        engine::Navigation::ClearCache();
        // The current run and pool are plain pointers to members of this fixture, which is why
        // TearDown sets both back to null before the fixture goes away.
        IRunState::SetCurrent(&run);
        IEnemyPool::SetCurrent(&pool);
        run.hero = &engine::GameObject::Create("Hero").GetTransform();
    }
    void TearDown() override {
        IRunState::SetCurrent(nullptr);
        IEnemyPool::SetCurrent(nullptr);
        engine::Navigation::ClearCache();
        EngineTest::TearDown();
    }

    Room& MakeRoom(const std::string& name, SizeType length = SizeType::Small,
                   SizeType width = SizeType::Small) {
        std::vector<std::string> faults;
        auto grid = RoomGrid::Parse(GridText(name, length, width), name, faults);
        // The counter is raised before use, so the first room stands at x 100, the second at 200,
        // and rooms do not overlap. The grid is dereferenced unchecked: name and sizes must give
        // text that Parse accepts.
        Room& room = BuildRoom(*grid, {100.0f * static_cast<float>(++roomCount), 0, 0});
        return room;
    }

    engine::TemplateRef Enemy(const std::string& name, bool boss = false) {
        // The tag is what CountingPool::IsBoss compares, so the boss flag is all that separates
        // the two kinds of enemy.
        engine::Json j = {{"name", name}, {"tag", boss ? "Boss" : ""}};
        return engine::Templates::FromJson(j, name + ".json");
    }

    static std::shared_ptr<EnemiesPreset> Preset(std::vector<EnemyRow> rows) {
        auto p = std::make_shared<EnemiesPreset>();
        p->Enemies = std::move(rows);
        return p;
    }

    static RoomInfo Range(const std::string& name, int from, int to,
                          std::vector<RoomPull> pulls) {
        RoomInfo r;
        r.Name = name;
        r.FromRoomId = from;
        r.ToRoomId = to;
        r.RoomsPull = std::move(pulls);
        return r;
    }
    static RoomPull Pull(std::vector<Room*> rooms,
                         std::vector<std::shared_ptr<EnemiesPreset>> presets = {}) {
        RoomPull p;
        for (Room* r : rooms) p.RoomsPull.push_back(r);
        p.EnemiesPull = std::move(presets);
        return p;
    }

    MapInfo& MakeMap(std::vector<RoomInfo> ranges, bool waves = true) {
        // Created inactive so that the name, the ranges and the optional wave controller are in
        // place before SetActive(true) starts the map. Passing false for waves gives a map without
        // a WaveSpawnController.
        engine::GameObject& go = engine::GameObject::Create("Map", nullptr, false);
        MapInfo& map = go.AddComponent<MapInfo>();
        map.mapName = "test_map";
        map.rooms = std::move(ranges);
        if (waves) go.AddComponent<WaveSpawnController>();
        go.SetActive(true);
        return map;
    }

    // Lets a room change run out.
    void Settle() { Seconds(0.5); }

    CountingRun run;
    CountingPool pool;
    int roomCount = 0;
};

}  // namespace Game::testing
