// bench_perks: the hero's hook perks at a battle's load. 3,000 of the hero's bullets are kept
// flying through a walled room of 150 enemies walking about; every shot goes through the hero's
// shot relay, so each hit runs the hit perks held.
//   BM_PerksStep/1/x   six shipped hook perks held: chains, damage over time, explosive shots,
//                      lightning bursts, vampiric shots and exploding corpses
//   BM_PerksStep/0/x   the same room and shots with no perk held
//   x = 0              the crowd cannot die: every frame is a steady one
//   x = 1              the crowd falls and is brought back where it fell, so the kill perk
//                      fires too (kills allocate, perks or not)
// Each reports allocs_per_step (heap allocations per frame; the target is 0 for the steady
// frame), hits relayed, kills, and the bullets in flight (the hero's and the lightning bursts).
// The four run in turn three times (other work on the machine drifts); the ratio of the frame
// with perks to the frame without is printed for each round and as the median.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"
#include "enemies/BaseEnemy.h"
#include "enemies/EnemyTypes.h"
#include "perks/PerkTypes.h"
#include "perks/Perks.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "platform/tween/TweenManager.h"
#include "run_map/GameInfo.h"
#include "weapons/BulletBase.h"
#include "weapons/BulletsController.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponControllerTypes.h"
#include "weapons/WeaponObject.h"
#include "weapons/WeaponTypes.h"

namespace {

using engine::Vector3;
using Game::Bullets::BulletBase;
using Game::Bullets::BulletParams;

constexpr int Bullets = 3000;
constexpr int Crowd = 150;
constexpr float Half = 20.0f;  // the room is 40 x 40
constexpr float BulletSpeed = 20.0f;
constexpr float BulletRange = 30.0f;
constexpr float EnemyHealth = 400.0f;
constexpr float Dt = 1.0f / 60.0f;
constexpr int WarmUpFrames = 360;
const char* const HookPerks[] = {"ChainLightning", "IgniteShots",  "ExplosiveShots",
                                 "LightningBurst", "Vampirism",    "ExplodingCorpses"};

Vector3 Inside(float margin) {
    return {engine::Random::Range(-Half + margin, Half - margin), 0,
            engine::Random::Range(-Half + margin, Half - margin)};
}
Vector3 AnyDirection() {
    engine::Vector2 d = engine::Random::InsideUnitCircle();
    Vector3 v{d.x, 0, d.y};
    return v.SqrMagnitude() > 1e-6f ? v.Normalized() : Vector3{1, 0, 0};
}

// Walks its enemy from one random point of the room to the next; a fallen one stands up again
// where it fell, at full health, so the crowd keeps its size.
class Wanderer : public engine::Behaviour {
public:
    engine::Rigidbody* body = nullptr;
    Game::BaseEnemy* enemy = nullptr;
    Vector3 goal{};
    long long* kills = nullptr;

protected:
    void Update() override {
        if (!enemy->IsAlive()) {
            ++*kills;
            enemy->Init();
        }
        const Vector3 here = GetTransform().Position();
        if ((goal - here).SqrMagnitude() < 1.0f) goal = Inside(1.5f);
        body->SetVelocity((goal - here).Normalized() * 3.0f);
    }
};

// Keeps every bullet of the hero flying: a spent one is fired again at once from a random
// point, through the hero's weapon controller as its weapons fire, half of them homing.
class Gunner : public engine::Behaviour {
public:
    std::vector<BulletBase*> bullets;
    std::vector<Game::BaseEnemy*>* crowd = nullptr;
    Game::PlayerUnit* hero = nullptr;
    Game::WeaponController* controller = nullptr;
    long long* hits = nullptr;

    void Fire(BulletBase& b, size_t index) {
        const Vector3 from = Inside(1.0f) + Vector3{0, 1, 0};
        const Game::Damage damage(10);
        BulletParams p = index % 2 == 0
                             ? BulletParams(from, AnyDirection(), true, BulletSpeed, damage, hero,
                                            BulletRange, 0, 0, nullptr, 0.1f, 0)
                             : BulletParams(from,
                                            (*crowd)[static_cast<size_t>(
                                                engine::Random::Range(0, Crowd))],
                                            BulletSpeed, damage, hero, BulletRange, 0, 0, nullptr,
                                            0.1f, 0);
        controller->OnShoot.Invoke(b, p);
        b.Launch(p);
    }

protected:
    void Update() override {
        for (size_t i = 0; i < bullets.size(); ++i)
            if (!bullets[i]->IsAlive()) Fire(*bullets[i], i);
    }
};

struct World {
    engine::Engine eng;
    Game::PlayerUnit* hero = nullptr;
    std::vector<Game::BaseEnemy*> crowd;
    Gunner* gunner = nullptr;
    long long hits = 0, kills = 0;

    World(bool perks, bool mortal) {
        engine::Log::SetConsoleEnabled(false);
        engine::PhysicsSystem::Install(eng);
        engine::TweenManager::Instance();
        engine::RegisterPhysicsTypes();
        engine::FrameRenderer::RegisterTypes();
        Game::RegisterWeaponTypes();
        Game::RegisterWeaponControllerTypes();
        Game::RegisterEnemyTypes();
        Game::RegisterPerkTypes();
        engine::Random::Seed(11);
        BuildRoom(mortal ? EnemyHealth : 1e12f);
        BuildHero();
        Game::GameInfo::Instance()->Init(hero);
        if (perks) {
            const Data::Perks::Perks* catalogue = Data::Perks::Perks::Instance();
            for (const char* name : HookPerks) {
                Data::Perks::PerkPtr perk = catalogue ? catalogue->Find(name) : nullptr;
                if (!perk) std::fprintf(stderr, "no shipped perk %s\n", name);
                hero->ParamsManager()->AddPerk(perk);
            }
            const auto* held = hero->ParamsManager()->Perks();
            std::printf("hook perks held: %zu of %zu\n", held ? held->size() : 0,
                        std::size(HookPerks));
        }
        const engine::TemplateRef bullet = engine::Templates::Get("Bullets/Bullet");
        auto* pool = Game::Bullets::BulletsController::Instance();
        pool->Preload({{bullet, Bullets}});
        gunner = &engine::GameObject::Create("Gunner").AddComponent<Gunner>();
        gunner->crowd = &crowd;
        gunner->hero = hero;
        gunner->controller = hero->WeaponController();
        gunner->hits = &hits;
        for (auto& h : pool->bullets[bullet]) gunner->bullets.push_back(h.Get());
        hero->ParamsManager()->OnBulletHit.AddListener(
            [this](BulletBase&, Game::Destroyable::HitInfo&) { ++hits; });
    }

    void BuildRoom(float health) {
        const struct {
            Vector3 pos, size;
        } walls[] = {{{0, 0, Half + 0.5f}, {2 * Half + 2, 2, 1}},
                     {{0, 0, -Half - 0.5f}, {2 * Half + 2, 2, 1}},
                     {{Half + 0.5f, 0, 0}, {1, 2, 2 * Half + 2}},
                     {{-Half - 0.5f, 0, 0}, {1, 2, 2 * Half + 2}}};
        for (const auto& w : walls) {
            engine::GameObject& g = engine::GameObject::Create("Wall");
            g.GetTransform().SetPosition(w.pos);
            g.AddComponent<engine::BoxCollider>().SetSize(w.size);
        }
        for (int i = 0; i < Crowd; ++i) {
            engine::GameObject& g = engine::GameObject::Create("Enemy");
            g.SetLayer(9);
            g.GetTransform().SetPosition(Inside(1.5f));
            auto& body = g.AddComponent<engine::Rigidbody>();
            g.AddComponent<engine::SphereCollider>().SetRadius(0.45f);
            auto& enemy = g.AddComponent<Game::BaseEnemy>();
            enemy.Health.SetMax(health);
            enemy.Shield.SetMax(0);
            enemy.SetTeam(1);
            enemy.Init();
            auto& w = g.AddComponent<Wanderer>();
            w.body = &body;
            w.enemy = &enemy;
            w.goal = Inside(1.5f);
            w.kills = &kills;
            crowd.push_back(&enemy);
        }
        engine::Physics::SyncTransforms();
    }

    // The hero stands in a corner out of the way with one weapon, which gives it its damage
    // per second; the gunner fires for it.
    void BuildHero() {
        engine::GameObject& go = engine::GameObject::Create("Hero");
        go.SetLayer(8);
        go.GetTransform().SetPosition({Half - 1, 0, Half - 1});
        go.AddComponent<engine::SphereCollider>().SetRadius(0.45f);
        hero = &go.AddComponent<Game::PlayerUnit>();
        hero->baseHealth = 1e9f;
        go.AddComponent<Game::ParamsManager>();
        go.AddComponent<Game::WeaponController>();
        engine::GameObject& gun = engine::GameObject::Create("Gun", &go.GetTransform());
        auto& weapon = gun.AddComponent<Game::WeaponObject>();
        weapon.weaponParams.Damage = Game::Damage(40);
        weapon.weaponParams.Cooldown = 1;
        weapon.weaponParams.Bullets = 1;
        weapon.weaponParams.BurstVolume = 1;
        weapon.weaponParams.Range = 0.1f;  // never aims at the crowd itself
        weapon.bulletPrefab = engine::Templates::Get("Bullets/Bullet");
        hero->Init(Game::UnitInfo("Hero", Data::Skin{}, 0, {}), {});
    }
};

std::map<std::string, double>& Times() {
    static std::map<std::string, double> times;
    return times;
}

void BM_PerksStep(benchmark::State& state) {
    World world(state.range(0) != 0, state.range(1) != 0);
    world.eng.RunFrames(WarmUpFrames);
    const long long hitsBefore = world.hits, killsBefore = world.kills;
    const long long before = bench::Allocations();
    for (auto _ : state) world.eng.Frame(Dt);
    const long long allocs = bench::Allocations() - before;
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / frames;
    state.counters["hits_per_step"] = static_cast<double>(world.hits - hitsBefore) / frames;
    state.counters["kills_per_step"] = static_cast<double>(world.kills - killsBefore) / frames;
    if (world.kills > killsBefore)
        state.counters["allocs_per_kill"] = static_cast<double>(allocs) /
                                            static_cast<double>(world.kills - killsBefore);
    // Bullets of the pool in flight besides the hero's own: the lightning bursts.
    int flying = 0;
    for (auto& [kind, list] : Game::Bullets::BulletsController::Instance()->bullets)
        for (auto& h : list)
            if (BulletBase* b = h.Get(); b && b->IsAlive()) ++flying;
    state.counters["bullets_flying"] = flying;
}
BENCHMARK(BM_PerksStep)->Args({1, 1})->Args({0, 1})->Args({1, 0})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints as usual and keeps each benchmark's time per step for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                Times()[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    const char* const crowds[] = {"0", "1"};
    std::vector<double> ratios[2];
    for (int round = 0; round < 3; ++round) {
        Times().clear();
        for (const char* crowd : crowds)
            for (const char* perks : {"1", "0"})
                benchmark::RunSpecifiedBenchmarks(
                    &reporter, "^BM_PerksStep/" + std::string(perks) + "/" + crowd + "/");
        for (int c = 0; c < 2; ++c) {
            auto with = Times().find("BM_PerksStep/1/" + std::string(crowds[c]) + "/real_time");
            auto without = Times().find("BM_PerksStep/0/" + std::string(crowds[c]) + "/real_time");
            if (with == Times().end() || without == Times().end() || without->second <= 0)
                continue;
            ratios[c].push_back(with->second / without->second);
            std::printf("round %d, %s crowd: frame with hook perks / without: %.2f\n", round + 1,
                        c ? "mortal" : "undying", ratios[c].back());
        }
    }
    benchmark::Shutdown();
    for (int c = 0; c < 2; ++c) {
        if (ratios[c].empty()) continue;
        std::sort(ratios[c].begin(), ratios[c].end());
        std::printf("%s crowd: frame with hook perks / without (median of %zu rounds): %.2f\n",
                    c ? "mortal" : "undying", ratios[c].size(), ratios[c][ratios[c].size() / 2]);
    }
    return 0;
}
