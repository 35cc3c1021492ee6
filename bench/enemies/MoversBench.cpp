// 150 shipped enemies of six movers (dashers, wanderers, chasers, bouncers, burst bouncers and
// jumpers) in the square, the largest room of the chapter, with its walls and mesh, around a
// hero who cannot die. Reports heap allocations per steady frame (after ten seconds of warm-up,
// so bullet pools and path buffers have grown) and the frame time beside the same crowd built
// without move controllers, which stands.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "combat/PlayerUnit.h"
#include "enemies/BaseEnemy.h"
#include "enemies/EnemiesController.h"
#include "enemies/EnemyTypes.h"
#include "enemies/MoveController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/templates/Templates.h"
#include "platform/tween/TweenManager.h"
#include "run_map/GameInfo.h"
#include "run_map/MapLayout.h"
#include "run_map/MapTypes.h"
#include "run_map/Room.h"
#include "run_map/RoomGrid.h"
#include "run_map/RunTypes.h"
#include "weapons/BulletsController.h"
#include "weapons/WeaponTypes.h"

namespace {

constexpr int kCrowd = 150;
constexpr int kWarmFrames = 1800;
const char* const kKinds[] = {"Dasher", "Wanderer", "Chaser", "Bouncer", "BurstBouncer", "Jumper"};

struct World {
    engine::Engine eng;
    Game::PlayerUnit* hero = nullptr;
    Game::Room* room = nullptr;
    std::vector<Game::BaseEnemy*> crowd;

    World() {
        engine::PhysicsSystem::Install(eng);
        engine::TweenManager::Instance();
        engine::RegisterPhysicsTypes();
        engine::FrameRenderer::RegisterTypes();
        Game::RegisterWeaponTypes();
        Game::RegisterEnemyTypes();
        Game::Map::RegisterRunTypes();
        Game::RegisterRunMapTypes();
        std::vector<std::string> faults;
        auto grid = Game::RoomGrid::Parse(engine::Resources::LoadText("rooms/outskirts/square.grid"),
                                          "rooms/outskirts/square.grid", faults);
        room = &Game::BuildRoom(*grid, {0, 0, 0});
        room->GetGameObject().SetActive(true);
        room->ActivateNavMesh();
        engine::Instantiate(engine::Templates::Get("Map/Outskirts/BackGrounds/Large"),
                            room->CenterPosition(), engine::Quaternion::Identity());

        engine::GameObject& h = engine::GameObject::Create("Hero");
        h.SetLayer(8);
        h.GetTransform().SetPosition(room->CenterPosition());
        h.AddComponent<engine::Rigidbody>();
        h.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
        hero = &h.AddComponent<Game::PlayerUnit>();
        hero->Init(Game::UnitInfo("Hero", Data::Skin{}, 0, {}), {});
        hero->Health.SetMax(1e12f);
        hero->Health.Fill(1);
        Game::GameInfo::Instance()->Init(hero);
        // The battle start fills the bullet pool; the jumpers' landing shots come from it.
        Game::Bullets::BulletsController::Instance()->Preload(
            std::map<engine::TemplateRef, int>{{engine::Templates::Get("Bullets/Bullet"), 300}});
        crowd.reserve(kCrowd);
        eng.RunFrames(5);
    }

    // The shipped template, or a copy of it without its move controller. The unit mover (the
    // jumper's JumpMover too) stays: with no controller it is asked for the zero direction each
    // step, so both crowds have the same bodies, colliders and per-step unit work.
    static engine::TemplateRef Kind(const std::string& name, bool moving) {
        if (moving) return engine::Templates::Get("Enemies/" + name);
        static const std::set<std::string> controllers = {
            "MoveController", "StepMover",     "DioganalRoomMover", "RandomMover",
            "FollowMover",    "RicochetMover", "RicochetStepMover"};
        engine::Json json = engine::Resources::LoadJson("templates/Enemies/" + name + ".json");
        auto& components = json["components"];
        int removed = 0;
        for (size_t i = 0; i < components.size();) {
            if (controllers.count(components[i]["type"].get<std::string>())) {
                components.erase(components.begin() + static_cast<std::ptrdiff_t>(i));
                ++removed;
            } else {
                ++i;
            }
        }
        if (removed != 1) {
            std::fprintf(stderr, "%s: expected one move controller, found %d\n", name.c_str(),
                         removed);
            std::abort();
        }
        return engine::Templates::FromJson(json, name + "Standing");
    }

    void Spawn(bool moving) {
        Clear();
        // Every run starts from the same draws, so a crowd does not depend on the runs before it.
        engine::Random::Seed(7);
        std::vector<engine::TemplateRef> kinds;
        for (const char* k : kKinds) kinds.push_back(Kind(k, moving));
        Game::EnemiesController& pool = *Game::EnemiesController::Instance();
        const engine::Vector3 c = room->CenterPosition();
        for (int i = 0; i < kCrowd; ++i) {
            Game::BaseEnemy* e = pool.Get(kinds[static_cast<size_t>(i) % kinds.size()]);
            engine::Vector3 at = c + engine::Vector3{static_cast<float>(i % 15) * 1.6f - 11.2f, 0,
                                                     static_cast<float>(i / 15) * 2.2f - 10.5f};
            engine::NavMeshHit hit;
            if (engine::Navigation::SamplePosition(at, hit, 2, 1)) at = hit.position;
            e->GetTransform().SetPosition(at);
            e->Init({}, 0);
            crowd.push_back(e);
        }
    }
    void Clear() {
        for (Game::BaseEnemy* e : crowd) e->GetGameObject().SetActive(false);
        crowd.clear();
        eng.RunFrames(1);
    }
    int Alive() const {
        int n = 0;
        for (const Game::BaseEnemy* e : crowd) n += e->IsAlive() && e->GetGameObject().ActiveSelf();
        return n;
    }
};

World& TheWorld() {
    static World* world = new World();  // lives to the end: the engine outlasts every run
    return *world;
}

double g_frameNs[2] = {0, 0};

void RunCrowd(benchmark::State& state, bool moving) {
    engine::Log::SetConsoleEnabled(false);
    World& w = TheWorld();
    w.Spawn(moving);
    w.eng.RunFrames(kWarmFrames);
    long long allocs = 0, frames = 0;
    double ns = 0;
    for (auto _ : state) {
        const long long a0 = bench::Allocations();
        const auto t0 = std::chrono::steady_clock::now();
        w.eng.Frame(engine::Engine::HeadlessDelta);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += bench::Allocations() - a0;
        ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
        ++frames;
    }
    g_frameNs[moving ? 1 : 0] = ns / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["frame_ms"] = ns / static_cast<double>(frames) / 1e6;
    state.counters["alive"] = w.Alive();
    w.Clear();
}

// The movers' own work, without the physics that moves the bodies: each iteration asks every
// move controller of the moving crowd for its direction once, as one physics step does.
double g_logicNs = 0;
void BM_MoverLogicPerStep(benchmark::State& state) {
    World& w = TheWorld();
    w.Spawn(true);
    w.eng.RunFrames(kWarmFrames);
    std::vector<Game::MoveController*> controllers;
    for (Game::BaseEnemy* e : w.crowd)
        if (Game::MoveController* mc = e->moveController.Get()) controllers.push_back(mc);
    double ns = 0;
    long long steps = 0;
    engine::Vector3 sink{};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (Game::MoveController* mc : controllers) sink += mc->MoveDirection();
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++steps;
        // The world moves on now and then, so the clocks see steps begin and end.
        if (steps % 10 == 0) w.eng.Frame(engine::Engine::HeadlessDelta);
    }
    benchmark::DoNotOptimize(sink);
    g_logicNs = ns / static_cast<double>(steps);
    state.counters["controllers"] = static_cast<double>(controllers.size());
    state.counters["logic_us_per_step"] = g_logicNs / 1e3;
    w.Clear();
}

void BM_CrowdStanding(benchmark::State& state) { RunCrowd(state, false); }
void BM_CrowdMoving(benchmark::State& state) { RunCrowd(state, true); }

BENCHMARK(BM_CrowdStanding)->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK(BM_CrowdMoving)->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK(BM_MoverLogicPerStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_frameNs[0] > 0 && g_frameNs[1] > 0)
        std::printf("moving / standing frame time: %.2f (target at most 2)\n",
                    g_frameNs[1] / g_frameNs[0]);
    if (g_frameNs[0] > 0 && g_logicNs > 0) {
        // 60 frames a second over 50 physics steps: 5/6 of a step per frame.
        const double logicPerFrame = g_logicNs * 5.0 / 6.0;
        std::printf("movers' own work per frame: %.3f ms; standing frame plus it: %.2f x the "
                    "standing frame\n",
                    logicPerFrame / 1e6, (g_frameNs[0] + logicPerFrame) / g_frameNs[0]);
    }
    return 0;
}
