// Pick-ups in a room, headless with physics on.
//   BM_SphereRoomCycle  a room drops 200 health spheres round the hero, lets them settle, pulls
//                       them in and collects them, over and over. Each iteration is one frame of
//                       that cycle once the pool is warm (after the first cycle); reports
//                       allocs_per_frame (the target is 0), and how many spheres were collected
//                       and how many instances the pool made in all.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocCounter.h"
#include "combat/CombatTypes.h"
#include "combat/PlayerUnit.h"
#include "enemies/EnemyTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "run_map/CollectableController.h"
#include "run_map/GameInfo.h"
#include "run_map/Health.h"
#include "run_map/MapTypes.h"
#include "run_map/RunTypes.h"
#include "weapons/WeaponTypes.h"

namespace {

constexpr int kSpheres = 200;

class SphereRoom {
public:
    SphereRoom() {
        engine::Log::SetConsoleEnabled(false);
        engine::FrameRenderer::RegisterTypes();
        engine::RegisterAnimationTypes();
        Game::RegisterCombatTypes();
        Game::RegisterWeaponTypes();
        Game::RegisterEnemyTypes();
        Game::Map::RegisterRunTypes();
        Game::RegisterRunMapTypes();
        eng = std::make_unique<engine::Engine>(engine::EngineOptions{});
        engine::PhysicsSystem::Install(*eng);
        engine::GameObject& h = engine::GameObject::Create("Hero");
        h.SetLayer(8);
        h.AddComponent<engine::Rigidbody>();
        h.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        hero = &h.AddComponent<Game::PlayerUnit>();
        hero->Init(Game::UnitInfo("Hero", Data::Skin{}, 0, {}), {});
        run = &engine::GameObject::Create("GameInfo").AddComponent<Game::GameInfo>();
        run->Init(hero);
        controller = Game::CollectableController::Instance();
        engine::Physics::SyncTransforms();
    }

    // Drop, settle, pull until every sphere is in: one cycle.
    void Drop() {
        for (int i = 0; i < kSpheres; ++i) {
            const float x = engine::Random::Range(-9.0f, 9.0f);
            const float z = engine::Random::Range(-9.0f, 9.0f);
            controller->Drop("HealthSphere", {x, 0, z});
        }
    }
    // Game time passes in fixed frames; the hero stays low so every heal counts.
    void Frame() {
        hero->Health.Value = 1;
        eng->RunFrames(1);
        ++frame;
        // 0: drop; 70 frames to settle; then the pull, and the cycle ends when all are in.
        if (phase == 0) {
            Drop();
            phase = 1;
            phaseFrame = frame;
        } else if (phase == 1 && frame - phaseFrame >= 70) {
            controller->MoveToPlayer(*hero);
            phase = 2;
        } else if (phase == 2 && controller->Active().empty()) {
            phase = 0;
            ++cycles;
        }
    }

    std::unique_ptr<engine::Engine> eng;
    Game::PlayerUnit* hero = nullptr;
    Game::GameInfo* run = nullptr;
    Game::CollectableController* controller = nullptr;
    long long frame = 0, phaseFrame = 0;
    int phase = 0;
    int cycles = 0;
};

void BM_SphereRoomCycle(benchmark::State& state) {
    SphereRoom room;
    if (!room.controller) {
        state.SkipWithError("no collectables controller");
        return;
    }
    // Warm: two whole cycles make every instance and grow every list once.
    for (int guard = 0; room.cycles < 2 && guard < 10000; ++guard) room.Frame();
    if (room.cycles < 2) {
        state.SkipWithError("the spheres never all came in");
        return;
    }
    int heals = 0;
    room.hero->OnHeal.AddListener([&heals](Game::Alive*, Game::Destroyable*, float) { ++heals; });
    const long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        room.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["collected"] = heals;
    state.counters["cycles"] = room.cycles;
    state.counters["instances"] = static_cast<double>(
        engine::FindObjectsOfType<Game::Collectables::Health>(true).size());
}
BENCHMARK(BM_SphereRoomCycle)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
