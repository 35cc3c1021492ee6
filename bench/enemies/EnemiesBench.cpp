// A wave of 50 shipped walkers taken from a warm pool, initialised, killed by the hero, hidden
// and returned, with the run state counting the kills. Reports heap allocations per steady
// frame (the frames between the kills and the last body back in the pool) and, apart, what the
// spawn and the kills allocate.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "combat/PlayerUnit.h"
#include "enemies/BaseEnemy.h"
#include "enemies/EnemiesController.h"
#include "enemies/EnemyTypes.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/templates/Templates.h"
#include "platform/tween/TweenManager.h"
#include "run_map/GameInfo.h"

namespace {

constexpr int kWave = 50;

struct Battle {
    engine::Engine eng;
    Game::PlayerUnit* hero = nullptr;
    Game::GameInfo* info = nullptr;
    engine::TemplateRef walker;
    std::vector<Game::BaseEnemy*> wave;
    std::vector<Game::ParamsManager::ParamValue> difficulty{
        {Game::ParamsManager::ParamTypes::Health, 0.25f}};

    Battle() {
        engine::PhysicsSystem::Install(eng);
        engine::TweenManager::Instance();
        engine::RegisterPhysicsTypes();
        engine::FrameRenderer::RegisterTypes();
        Game::RegisterEnemyTypes();
        engine::GameObject& h = engine::GameObject::Create("Hero");
        h.SetLayer(8);
        h.AddComponent<engine::SphereCollider>();
        hero = &h.AddComponent<Game::PlayerUnit>();
        hero->Init(Game::UnitInfo("Hero", Data::Skin{}, 0, {}), {});
        info = &engine::GameObject::Create("GameInfo").AddComponent<Game::GameInfo>();
        info->Init(hero);
        walker = engine::Templates::Get("Enemies/Walker");
        const std::vector<Game::PreloadEnemy> warm{
            {engine::TemplateOf<Game::BaseEnemy>(walker), kWave}};
        Game::EnemiesController::Instance()->Preload(warm);
        wave.reserve(kWave);
        eng.RunFrames(5);
    }

    void Spawn() {
        wave.clear();
        info->GameStart();
        Game::EnemiesController& pool = *Game::EnemiesController::Instance();
        for (int i = 0; i < kWave; ++i) {
            Game::BaseEnemy* e = pool.Get(walker);
            e->GetTransform().SetPosition(
                {static_cast<float>(i % 10) * 1.5f - 7, 0, static_cast<float>(i / 10) * 1.5f + 6});
            e->Init(difficulty, 2.5f);
            // No experience: the hero's level-up sequence is not what this measures.
            e->Experience = 0;
            wave.push_back(e);
        }
    }
    void Kill() {
        for (Game::BaseEnemy* e : wave) {
            Game::Destroyable::HitInfo shot(e, 1.0e6f, hero);
            shot.Source = Game::Destroyable::HitSource::Range;
            e->Hit(shot);
        }
    }
    bool AllBack() const {
        for (const Game::BaseEnemy* e : wave)
            if (e->GetGameObject().ActiveSelf()) return false;
        return true;
    }
    // Frames until the last body is back in the pool; returns how many ran.
    int HideAll() {
        int frames = 0;
        while (!AllBack() && frames < 600) {
            eng.Frame(engine::Engine::HeadlessDelta);
            ++frames;
        }
        return frames;
    }
};

void BM_WaveFromWarmPool(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Battle battle;
    // Two waves first: every list, pool and buffer reaches the size a wave needs.
    for (int i = 0; i < 2; ++i) {
        battle.Spawn();
        battle.eng.Frame(engine::Engine::HeadlessDelta);
        battle.Kill();
        battle.HideAll();
    }
    long long spawnAllocs = 0, killAllocs = 0, steadyAllocs = 0, steadyFrames = 0, waves = 0;
    for (auto _ : state) {
        const long long a0 = bench::Allocations();
        battle.Spawn();
        const long long a1 = bench::Allocations();
        // One frame of the wave alive: walking, contacts, the run state idle.
        battle.eng.Frame(engine::Engine::HeadlessDelta);
        const long long a2 = bench::Allocations();
        battle.Kill();
        const long long a3 = bench::Allocations();
        const int frames = battle.HideAll();
        const long long a4 = bench::Allocations();
        spawnAllocs += a1 - a0;
        steadyAllocs += (a2 - a1) + (a4 - a3);
        steadyFrames += 1 + frames;
        killAllocs += a3 - a2;
        ++waves;
        if (!battle.AllBack()) state.SkipWithError("a body never came back to the pool");
    }
    state.counters["allocs_per_steady_frame"] =
        static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames);
    state.counters["frames_per_wave"] =
        static_cast<double>(steadyFrames) / static_cast<double>(waves);
    state.counters["spawn_allocs_per_enemy"] =
        static_cast<double>(spawnAllocs) / static_cast<double>(waves * kWave);
    state.counters["kill_allocs_per_enemy"] =
        static_cast<double>(killAllocs) / static_cast<double>(waves * kWave);
    state.counters["pooled"] =
        static_cast<double>(Game::EnemiesController::Instance()->Instances(battle.walker)->size());
    state.counters["money"] = battle.info->Money();
}
BENCHMARK(BM_WaveFromWarmPool)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
