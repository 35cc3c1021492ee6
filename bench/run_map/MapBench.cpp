// The first chapter's map, headless.
//   BM_TenRooms         builds the chapter (15 grids, walls, looks) and walks rooms 1 to 10: each
//                       room entered, its mesh baked, its enemies and waves taken from the pool
//                       and placed, the battle won as each group lands (no hero fights here),
//                       the 1.3 s delay and the teleport run out. Wall time per walk.
//   BM_WaveBattleFrame  one frame of a battle whose waves are still to come, with 20 pooled
//                       walkers standing in the room (physics on); reports allocs_per_frame
//                       (the target is 0) and how many enemies stand.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocCounter.h"
#include "combat/CombatTypes.h"
#include "enemies/BaseEnemy.h"
#include "enemies/EnemyTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "run_map/RunTypes.h"
#include "weapons/WeaponTypes.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/templates/Assets.h"
#include "platform/templates/Templates.h"
#include "run_map/EnemiesWavesPreset.h"
#include "run_map/MapInfo.h"
#include "run_map/MapLayout.h"
#include "run_map/MapTypes.h"

namespace {

std::unique_ptr<engine::Engine> FreshEngine() {
    engine::Log::SetConsoleEnabled(false);
    engine::FrameRenderer::RegisterTypes();
    Game::RegisterCombatTypes();
    Game::RegisterWeaponTypes();
    Game::RegisterEnemyTypes();
    Game::Map::RegisterRunTypes();
    Game::RegisterRunMapTypes();
    engine::Navigation::ClearCache();
    return std::make_unique<engine::Engine>(engine::EngineOptions{});
}

Game::MapInfo* BuildChapter() {
    auto layout = engine::Assets::Load<Game::MapLayout>(Game::MapLayout::ContentPath("map_outskirts"));
    return layout ? layout->Build() : nullptr;
}

void BM_TenRooms(benchmark::State& state) {
    for (auto _ : state) {
        auto eng = FreshEngine();
        Game::MapInfo* map = BuildChapter();
        if (!map) {
            state.SkipWithError("the chapter cannot be built");
            return;
        }
        map->Init(0);
        // No run state here: nobody counts as standing, so each group is won as it lands.
        for (int guard = 0; map->RoomNum() <= 10 && !map->Finished() && guard < 100; ++guard) {
            eng->AdvanceSeconds(0.5);
            map->SpawnEnemies();
            for (int s = 0; s < 30 && !map->BattleEnding(); ++s) {
                eng->AdvanceSeconds(1);
                map->AllEnemiesDead();
            }
            eng->AdvanceSeconds(1.4);
        }
        benchmark::DoNotOptimize(map->RoomNum());
    }
}
BENCHMARK(BM_TenRooms)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WaveBattleFrame(benchmark::State& state) {
    auto eng = FreshEngine();
    Game::MapInfo* map = BuildChapter();
    if (!map) {
        state.SkipWithError("the chapter cannot be built");
        return;
    }
    map->Init(0);
    eng->AdvanceSeconds(0.5);
    engine::PhysicsSystem::Install(*eng);
    auto grunt = engine::Templates::Get("Enemies/Walker");
    auto waves = std::make_shared<Game::EnemiesWavesPreset>();
    for (int i = 0; i < 20; ++i)
        waves->Enemies.push_back({{-0.9f + 0.09f * static_cast<float>(i), 0, 0.6f}, grunt});
    auto later = std::make_shared<Game::EnemiesPreset>();
    later->Enemies = waves->Enemies;
    waves->Waves = {{1e6f, later}};
    map->Spawner()->SetRoomNum(map->RoomNum());
    map->Spawner()->Spawn(waves, map->CurrentRoom(), map->CurrentRange());
    eng->RunFrames(120);
    state.counters["standing"] = static_cast<double>(
        engine::FindObjectsOfType<Game::BaseEnemy>().size());
    const long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        eng->RunFrames(1);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_WaveBattleFrame);

}  // namespace

BENCHMARK_MAIN();
