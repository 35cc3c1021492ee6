// A battle's weapons at full load: 3,000 pooled bullets in flight (half straight, half homing)
// and 40 damage zones against 150 units walking about a walled room.
//   BM_WeaponsStep   the game's frame: bullets stepped by their pool, swept, hitting and being
//                    relaunched; zones ticking on what the physics says is inside them
//   BM_BareQueries   the same room with the physics work alone: the same bodies and sensors
//                    stepped by the engine, and one bare sphere sweep per bullet per frame
// Both report allocs_per_step (heap allocations per steady frame; the target is 0). The two run
// in turn three times (other work on the machine drifts); the ratio of the game's frame to the
// bare queries is printed for each round and as the median (the target is at most 1.5).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "combat/BaseUnit.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "weapons/BulletsController.h"
#include "weapons/DamageZone.h"
#include "weapons/WeaponTypes.h"

namespace {

using engine::Vector3;
using Game::Bullets::BulletBase;
using Game::Bullets::BulletParams;

constexpr int Bullets = 3000;
constexpr int Zones = 40;
constexpr int Units = 150;
constexpr float Half = 20.0f;  // the room is 40 x 40
constexpr float UnitRadius = 0.45f;
constexpr float ZoneRadius = 2.0f;
constexpr float BulletRadius = 0.05f;
constexpr float BulletSpeed = 20.0f;
constexpr float BulletRange = 30.0f;
constexpr float Dt = 1.0f / 60.0f;
constexpr int WarmUpFrames = 900;
constexpr int UnitLayer = 9;
constexpr int ZoneLayer = 11;

Vector3 Inside(float margin) {
    return {engine::Random::Range(-Half + margin, Half - margin), 0,
            engine::Random::Range(-Half + margin, Half - margin)};
}
Vector3 AnyDirection() {
    engine::Vector2 d = engine::Random::InsideUnitCircle();
    Vector3 v{d.x, 0, d.y};
    return v.SqrMagnitude() > 1e-6f ? v.Normalized() : Vector3{1, 0, 0};
}

// Walks its unit from one random point of the room to the next.
class Wanderer : public engine::Behaviour {
public:
    engine::Rigidbody* body = nullptr;
    Vector3 goal{};

protected:
    void Update() override {
        const Vector3 here = GetTransform().Position();
        if ((goal - here).SqrMagnitude() < 1.0f) goal = Inside(1.5f);
        body->SetVelocity((goal - here).Normalized() * 3.0f);
    }
};

struct Room {
    std::vector<engine::GameObject*> units;
    std::vector<Vector3> zoneCentres;
};

Room BuildRoom(bool gameParts) {
    engine::Random::Seed(11);
    Room room;
    const struct {
        Vector3 pos, size;
    } walls[] = {{{0, 0, Half + 0.5f}, {2 * Half + 2, 2, 1}},
                 {{0, 0, -Half - 0.5f}, {2 * Half + 2, 2, 1}},
                 {{Half + 0.5f, 0, 0}, {1, 2, 2 * Half + 2}},
                 {{-Half - 0.5f, 0, 0}, {1, 2, 2 * Half + 2}},
                 {{-8, 0, -8}, {2, 2, 2}},
                 {{8, 0, -8}, {2, 2, 2}},
                 {{-8, 0, 8}, {2, 2, 2}},
                 {{8, 0, 8}, {2, 2, 2}}};
    for (const auto& w : walls) {
        engine::GameObject& g = engine::GameObject::Create("Wall");
        g.GetTransform().SetPosition(w.pos);
        g.AddComponent<engine::BoxCollider>().SetSize(w.size);
    }
    for (int i = 0; i < Units; ++i) {
        engine::GameObject& g = engine::GameObject::Create("Unit");
        g.SetLayer(UnitLayer);
        g.GetTransform().SetPosition(Inside(1.5f));
        auto& body = g.AddComponent<engine::Rigidbody>();
        g.AddComponent<engine::SphereCollider>().SetRadius(UnitRadius);
        auto& w = g.AddComponent<Wanderer>();
        w.body = &body;
        w.goal = Inside(1.5f);
        if (gameParts) {
            auto& unit = g.AddComponent<Game::BaseUnit>();
            unit.Health.SetMax(1e12f);
            unit.Shield.SetMax(0);
            unit.SetTeam(1);
            unit.Init();
        }
        room.units.push_back(&g);
    }
    for (int i = 0; i < Zones; ++i) {
        engine::GameObject& g = engine::GameObject::Create("Zone");
        g.SetLayer(ZoneLayer);
        const Vector3 centre = Inside(ZoneRadius);
        g.GetTransform().SetPosition(centre);
        auto& c = g.AddComponent<engine::SphereCollider>();
        c.SetRadius(ZoneRadius);
        c.SetTrigger(true);
        room.zoneCentres.push_back(centre);
    }
    engine::Physics::SyncTransforms();
    return room;
}

// Keeps every bullet flying: a spent one is launched again at once, from a random point.
class Gunner : public engine::Behaviour {
public:
    std::vector<BulletBase*> bullets;
    std::vector<engine::GameObject*>* units = nullptr;
    Game::Destroyable* sender = nullptr;
    long long launches = 0;

    void Fire(BulletBase& b, size_t index) {
        const Vector3 from = Inside(1.0f) + Vector3{0, 1, 0};
        const Game::Damage damage(1);
        if (index % 2 == 0) {
            b.Launch(BulletParams(from, AnyDirection(), true, BulletSpeed, damage, sender,
                                  BulletRange, 0, 1, nullptr, 0.1f, 0));
        } else {
            auto* target = (*units)[static_cast<size_t>(engine::Random::Range(0, Units))]
                               ->GetComponent<Game::Destroyable>();
            b.Launch(BulletParams(from, target, BulletSpeed, damage, sender, BulletRange, 0, 0,
                                  nullptr, 0.1f, 0));
        }
        ++launches;
    }

protected:
    void Update() override {
        for (size_t i = 0; i < bullets.size(); ++i)
            if (!bullets[i]->IsAlive()) Fire(*bullets[i], i);
    }
};

std::map<std::string, double>& Times() {
    static std::map<std::string, double> times;
    return times;
}

void ReportAllocs(benchmark::State& state, long long allocs) {
    state.counters["allocs_per_step"] =
        static_cast<double>(allocs) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_WeaponsStep(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Game::RegisterWeaponTypes();
    engine::Engine eng;
    engine::PhysicsSystem::Install(eng);
    Room room = BuildRoom(true);

    engine::GameObject& heroObject = engine::GameObject::Create("Hero");
    auto& hero = heroObject.AddComponent<Game::BaseUnit>();
    hero.SetTeam(0);
    hero.Init();

    for (const Vector3& centre : room.zoneCentres) {
        engine::GameObject* g = nullptr;
        for (engine::GameObject* root : eng.Scenes().ActiveScene().RootObjects())
            if (root->Name() == "Zone" && !root->GetComponent<Game::Zone>() &&
                root->GetTransform().Position() == centre) {
                g = root;
                break;
            }
        auto& zone = g->AddComponent<Game::DamageZone>();
        zone.useOnce = false;
        zone.Init(centre, &hero, Game::Zone::Unlimited, Game::Damage(1), 0.5f);
    }

    const engine::TemplateRef bulletTemplate = engine::Templates::FromJson(
        engine::Json::parse(
            R"({"name": "BenchBullet", "components": [{"type": "BulletBase", "fields": {"bulletSize": 0.05}}]})"),
        "bench/BenchBullet");
    auto* pool = Game::Bullets::BulletsController::Instance();
    // Spent bullets fade for a while before the pool may hand them out again; the gunner
    // relaunches its own copies at once, so the pool holds exactly the bullets in flight.
    pool->Preload({{bulletTemplate, Bullets}});
    auto& gunner = engine::GameObject::Create("Gunner").AddComponent<Gunner>();
    gunner.units = &room.units;
    gunner.sender = &hero;
    for (auto& h : pool->bullets[bulletTemplate]) gunner.bullets.push_back(h.Get());

    eng.RunFrames(WarmUpFrames);
    const long long launchesBefore = gunner.launches;
    const long long before = bench::Allocations();
    for (auto _ : state) eng.Frame(Dt);
    ReportAllocs(state, bench::Allocations() - before);
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["launches_per_step"] = static_cast<double>(gunner.launches - launchesBefore) / frames;
    int alive = 0;
    for (BulletBase* b : gunner.bullets) alive += b->IsAlive();
    state.counters["bullets_flying"] = alive;
}
BENCHMARK(BM_WeaponsStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bare work: bodies, sensors and walls as above, stepped by the engine, and each bullet one
// plain sweep per frame (straight, or towards its unit), sent off again when it meets anything.
class BareBullets : public engine::Behaviour {
public:
    struct Shot {
        Vector3 position, velocity;
        engine::GameObject* target = nullptr;
        float flown = 0;
    };
    std::vector<Shot> shots;
    std::vector<engine::GameObject*>* units = nullptr;
    std::vector<engine::RaycastHit> hits;

    void Fire(Shot& s, size_t index) {
        s.position = Inside(1.0f) + Vector3{0, 1, 0};
        s.velocity = AnyDirection() * BulletSpeed;
        s.target = index % 2 == 0
                       ? nullptr
                       : (*units)[static_cast<size_t>(engine::Random::Range(0, Units))];
        s.flown = 0;
    }

protected:
    void Update() override {
        for (size_t i = 0; i < shots.size(); ++i) {
            Shot& s = shots[i];
            if (s.target)
                s.velocity = (s.target->GetTransform().Position() - s.position).Normalized() *
                             BulletSpeed;
            const Vector3 step = s.velocity * Dt;
            const float length = step.Magnitude();
            engine::Physics::SphereCastAll(s.position, BulletRadius, step / length, length, 769,
                                           engine::QueryTriggers::Ignore, hits);
            s.position += step;
            s.flown += length;
            if (!hits.empty() || s.flown > BulletRange) Fire(s, i);
        }
    }
};

void BM_BareQueries(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine eng;
    engine::PhysicsSystem::Install(eng);
    Room room = BuildRoom(false);
    auto& bare = engine::GameObject::Create("Bare").AddComponent<BareBullets>();
    bare.units = &room.units;
    bare.hits.reserve(64);
    bare.shots.resize(Bullets);
    for (size_t i = 0; i < bare.shots.size(); ++i) bare.Fire(bare.shots[i], i);

    eng.RunFrames(WarmUpFrames);
    const long long before = bench::Allocations();
    for (auto _ : state) eng.Frame(Dt);
    ReportAllocs(state, bench::Allocations() - before);
}
BENCHMARK(BM_BareQueries)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    std::vector<double> ratios;
    for (int round = 0; round < 3; ++round) {
        Times().clear();
        benchmark::RunSpecifiedBenchmarks(&reporter, std::string("BM_WeaponsStep"));
        benchmark::RunSpecifiedBenchmarks(&reporter, std::string("BM_BareQueries"));
        auto game = Times().find("BM_WeaponsStep/real_time");
        auto bare = Times().find("BM_BareQueries/real_time");
        if (game == Times().end() || bare == Times().end() || bare->second <= 0) continue;
        ratios.push_back(game->second / bare->second);
        std::printf("round %d: game step / bare queries: %.2f\n", round + 1, ratios.back());
    }
    benchmark::Shutdown();
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        std::printf("game step / bare queries (median of %zu rounds): %.2f (target at most 1.5)\n",
                    ratios.size(), ratios[ratios.size() / 2]);
    }
    return 0;
}
