#pragma once
// A small map for the flow tests: rooms built from grids in code over the real run state and
// enemy pool (the hero of RunTest, its windows recorded), and enemy templates made on the spot.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatTypes.h"
#include "enemies/EnemiesController.h"
#include "run_map/RunTypes.h"
#include "weapons/WeaponTypes.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/GameObject.h"
#include "run_map/EnemiesWavesPreset.h"
#include "run_map/MapInfo.h"
#include "run_map/MapLayout.h"
#include "run_map/MapTypes.h"
#include "run_map/RoomGrid.h"
#include "run_map/WaveSpawnController.h"
#include "run_map/tests/RunFixture.h"

namespace Game::testing {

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

class MapWorldTest : public RunTests::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        // What the game registers for the templates the map names (looks, colliders).
        RegisterCombatTypes();
        RegisterWeaponTypes();
        Map::RegisterRunTypes();
        RegisterRunMapTypes();
        engine::Navigation::ClearCache();
        EnemiesController::Instance()->OnEnemyInit.AddListener(
            [this](Destroyable* enemy) { started.emplace_back(enemy); });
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

    static engine::TemplateRef Enemy(const std::string& name, bool boss = false) {
        return EnemyTest::Enemy(name, {{"isBoss", boss}});
    }

    engine::Transform& Hero() { return hero->GetTransform(); }
    // The game-over windows the run state opened; the map only ever ends a battle as a success.
    int GameOvers() const {
        return static_cast<int>(std::count(windows.shown.begin(), windows.shown.end(),
                                           std::string("game over: success")));
    }
    // The hero shoots every enemy it may target; the run state takes it from there.
    void KillTargets() {
        const std::vector<engine::Handle<Destroyable>> targets = info->PlayerTargets;
        for (const auto& target : targets)
            if (Destroyable* unit = target.Get()) Kill(*unit, hero);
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

    // Every enemy the pool started, in order.
    std::vector<engine::Handle<Destroyable>> started;
    int roomCount = 0;
};

}  // namespace Game::testing
