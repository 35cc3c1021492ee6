// bench_weapon_controller: the weapon controllers at a battle's load. A hero walks about a
// walled room, choosing its target among 150 enemies (one line-of-sight ray per candidate per
// frame) and firing bursts at it, while 40 of those enemies stand and fire bursts back.
//   BM_ControllerStep   the game's frame: controllers, abilities, bullets, movement, physics
//   BM_ControllerRays   the same room with the hero's choice alone: the same bodies stepped by
//                       the engine, and one bare ray per candidate per frame
// Both report allocs_per_step (heap allocations per steady frame; the target is 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/AllocCounter.h"
#include "combat/BaseUnit.h"
#include "combat/UnitMover.h"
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
#include "run_map/GameInfo.h"
#include "run_map/MapInfo.h"
#include "weapons/BulletsController.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponControllerTypes.h"
#include "weapons/WeaponObject.h"
#include "weapons/WeaponTypes.h"

namespace {

using engine::Vector3;

// Fills a seeded, walled room with a hero and 150 enemies, lets it warm up, then times single
// engine frames and counts their heap allocations. BuildBattle sets up the Battle that both
// benchmarks share, and its armed flag decides whether guns and weapon controllers are added. The
// armed run makes the roster current and counts shots through controller events. The unarmed run
// puts a BareChooser on the hero, which reads the roster straight from the Battle. In both, the
// engine and physics must exist before the room is built.
constexpr int Candidates = 150;
constexpr int Armed = 40;
constexpr float Half = 20.0f;
constexpr float Dt = 1.0f / 60.0f;
constexpr int WarmUpFrames = 1200;
// Given to the units by Body; the walls are created without setting a layer.
constexpr int UnitLayer = 8;

// A random floor point at least margin away from the outer walls: 1.5 gives -18.5 to 18.5 on x and
// z. Braces evaluate left to right, so x is drawn before z and a seed repeats the same points.
Vector3 Inside(float margin) {
    return {engine::Random::Range(-Half + margin, Half - margin), 0,
            engine::Random::Range(-Half + margin, Half - margin)};
}

// Walks its unit from one random point of the room to the next.
class Wanderer : public engine::Behaviour {
public:
    // Must be set before the first frame, since Update uses it unchecked.
    engine::Rigidbody* body = nullptr;
    Vector3 goal{};

protected:
    void Update() override {
        const Vector3 here = GetTransform().Position();
        // The goal is replaced within one unit of it, before the direction is taken, so the walker
        // heads for the new point in the same frame. The comparison is of squared lengths, which
        // saves a square root.
        if ((goal - here).SqrMagnitude() < 1.0f) goal = Inside(1.5f);
        body->SetVelocity((goal - here).Normalized() * 3.0f);
    }
};

// The outer walls are 1 thick and centred at 20.5, so their inner faces lie at 20, the edge Inside
// measures from. They are 42 long, reaching 21 each way, which closes the corners. The four blocks
// inside span 6.5 to 9.5 on each axis, in each quadrant, and give rays and walkers something to
// run into.
void BuildWalls() {
    const struct {
        Vector3 pos, size;
    } walls[] = {{{0, 0, Half + 0.5f}, {2 * Half + 2, 2, 1}},
                 {{0, 0, -Half - 0.5f}, {2 * Half + 2, 2, 1}},
                 {{Half + 0.5f, 0, 0}, {1, 2, 2 * Half + 2}},
                 {{-Half - 0.5f, 0, 0}, {1, 2, 2 * Half + 2}},
                 {{-8, 0, -8}, {3, 2, 3}},
                 {{8, 0, -8}, {3, 2, 3}},
                 {{-8, 0, 8}, {3, 2, 3}},
                 {{8, 0, 8}, {3, 2, 3}}};
    for (const auto& w : walls) {
        engine::GameObject& g = engine::GameObject::Create("Wall");
        g.GetTransform().SetPosition(w.pos);
        g.AddComponent<engine::BoxCollider>().SetSize(w.size);
    }
}

// The collider and rigidbody are in place on return, so callers can fetch the rigidbody at once,
// as the Wanderer set-up does.
engine::GameObject& Body(const char* name, Vector3 at) {
    engine::GameObject& g = engine::GameObject::Create(name);
    g.SetLayer(UnitLayer);
    g.GetTransform().SetPosition(at);
    g.AddComponent<engine::Rigidbody>();
    g.AddComponent<engine::SphereCollider>().SetRadius(0.45f);
    return g;
}

// A unit that nothing in the run can kill.
Game::BaseUnit& MakeUnit(engine::GameObject& g, int team) {
    // Init is left to the caller, which runs it once the other components have been added.
    auto& unit = g.AddComponent<Game::BaseUnit>();
    // Gun deals 1 damage a hit, so this much health outlasts the run and the number of targets
    // stays constant.
    unit.Health.SetMax(1e30f);
    unit.Shield.SetMax(0);
    unit.SetTeam(team);
    return unit;
}

// A gun under the unit firing bursts of three at the target's position.
Game::WeaponObject& Gun(engine::GameObject& unit, const engine::TemplateRef& bullet, float cooldown) {
    // A child of the unit, so the gun moves and turns with it.
    engine::GameObject& g = engine::GameObject::Create("Gun", &unit.GetTransform());
    g.GetTransform().SetLocalPosition({0, 1, 0.5f});
    auto& w = g.AddComponent<Game::WeaponObject>();
    w.bulletPrefab = bullet;
    w.TargettingType = Game::TargettingTypeEnum::Point;
    w.prepareTime = 0.2f;
    w.useTime = 0.3f;
    w.weaponParams.Cooldown = cooldown;
    // Three bullets 0.1 s apart put 0.2 s between the first and the last of a burst.
    w.weaponParams.BurstVolume = 3;
    w.weaponParams.BurstInterval = 0.1f;
    w.weaponParams.BurstScatter = 10;
    // At 25 units a second a bullet needs 1.2 s to cover the range of 30, so bursts from several
    // guns are in flight together.
    w.weaponParams.BulletSpeed = 25;
    w.weaponParams.Range = 30;
    w.weaponParams.Damage = Game::Damage(1);
    return w;
}

// Call after the timing loop, when the iteration count is final. The floor of 1 avoids dividing by
// zero; 300 allocations over 600 frames give 0.5.
void ReportAllocs(benchmark::State& state, long long allocs) {
    state.counters["allocs_per_step"] =
        static_cast<double>(allocs) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

struct Battle {
    // The run state holding the teams, beside a bare map: the controllers fight only on a map.
    Game::GameInfo* run = nullptr;
    Game::BaseUnit* hero = nullptr;
    Game::WeaponController* heroController = nullptr;
    std::vector<Game::WeaponController*> enemyControllers;
    Vector3 heroGoal{};
};

void BuildBattle(Battle& b, bool armed) {
    engine::Random::Seed(17);
    b.run = &engine::GameObject::Create("GameInfo").AddComponent<Game::GameInfo>();
    engine::GameObject::Create("Map").AddComponent<Game::MapInfo>();
    BuildWalls();
    const engine::TemplateRef bullet = engine::Templates::FromJson(
        engine::Json::parse(
            R"({"name": "ControllerBenchBullet", "components": [{"type": "BulletBase"}]})"),
        "bench/ControllerBenchBullet");

    engine::GameObject& heroObject = Body("Hero", {0, 0, 0});
    b.hero = &MakeUnit(heroObject, 0);
    auto& mover = heroObject.AddComponent<Game::UnitMover>();
    if (armed) {
        b.heroController = &heroObject.AddComponent<Game::WeaponController>();
        b.heroController->shootInMoving = true;  // the "inMove" fire mode
        Gun(heroObject, bullet, 0.4f);
    }
    b.hero->Init();
    Battle* battle = &b;
    mover.Init(b.hero, [battle] {
        Game::BaseUnit* h = battle->hero;
        const Vector3 here = h->GetTransform().Position();
        if ((battle->heroGoal - here).SqrMagnitude() < 1.0f) battle->heroGoal = Inside(2.0f);
        return battle->heroGoal - here;
    });
    b.heroGoal = Inside(2.0f);
    // A plain unit, not the run's PlayerUnit (whose health items would set): its fire mode is
    // the one set above by hand.
    b.run->AddEnemy(b.hero);

    for (int i = 0; i < Candidates; ++i) {
        engine::GameObject& g = Body("Enemy", Inside(1.5f));
        Game::BaseUnit& unit = MakeUnit(g, 1);
        if (i < Armed) {
            if (armed) {
                auto& c = g.AddComponent<Game::WeaponController>();
                Gun(g, bullet, 0.5f + 0.01f * static_cast<float>(i));
                b.enemyControllers.push_back(&c);
            }
        } else {
            auto& w = g.AddComponent<Wanderer>();
            w.body = g.GetComponent<engine::Rigidbody>();
            w.goal = Inside(1.5f);
        }
        unit.Init();
        b.run->AddEnemy(&unit);
    }
    engine::Physics::SyncTransforms();

    if (armed) {
        // Every bullet the run can have in flight at once, made before the measured frames.
        auto* pool = Game::Bullets::BulletsController::Instance();
        pool->Preload({{bullet, 600}});
        b.heroController->Init(*b.hero);
        for (Game::WeaponController* c : b.enemyControllers) c->Init(*c->GetGameObject().GetComponent<Game::BaseUnit>());
    }
}

void BM_ControllerStep(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Game::RegisterWeaponTypes();
    Game::RegisterWeaponControllerTypes();
    engine::Engine eng;
    engine::PhysicsSystem::Install(eng);
    Battle battle;
    BuildBattle(battle, true);

    long long shots = 0;
    auto count = [&shots](Game::Bullets::BulletBase&, Game::Bullets::BulletParams&) { ++shots; };
    battle.heroController->OnShoot.AddListener(count);
    for (Game::WeaponController* c : battle.enemyControllers) c->OnShoot.AddListener(count);

    eng.RunFrames(WarmUpFrames);
    const long long shotsBefore = shots;
    const long long before = bench::Allocations();
    for (auto _ : state) eng.Frame(Dt);
    ReportAllocs(state, bench::Allocations() - before);
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["shots_per_step"] = static_cast<double>(shots - shotsBefore) / frames;
    state.counters["hero_walking"] = battle.hero->Mover()->IsMoving();
    state.counters["hero_has_target"] = battle.heroController->HasTarget();
}
BENCHMARK(BM_ControllerStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The hero's choice alone: one bare ray per candidate, as the controller casts them.
class BareChooser : public engine::Behaviour {
public:
    Battle* battle = nullptr;
    long long inSight = 0;

protected:
    void Update() override {
        const Vector3 from = GetTransform().Position();
        for (const engine::Handle<Game::Destroyable>& h : battle->run->FindTeam(1)->Members) {
            const Vector3 to = h->GetTransform().Position() - from;
            const float d = to.Magnitude();
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(from + Vector3::Up(), to / d, hit, 2 * d, 257,
                                         engine::QueryTriggers::Ignore))
                inSight += hit.collider.Get() != nullptr;
        }
    }
};

void BM_ControllerRays(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Game::RegisterWeaponTypes();
    engine::Engine eng;
    engine::PhysicsSystem::Install(eng);
    Battle battle;
    BuildBattle(battle, false);
    // Added after BuildBattle because Update indexes the enemy team, which must exist by the first
    // frame.
    battle.hero->GetGameObject().AddComponent<BareChooser>().battle = &battle;
    eng.RunFrames(WarmUpFrames);
    const long long before = bench::Allocations();
    for (auto _ : state) eng.Frame(Dt);
    ReportAllocs(state, bench::Allocations() - before);
    // The fixed number of candidates, not a count taken during the run.
    state.counters["rays_per_step"] = Candidates;
}
BENCHMARK(BM_ControllerRays)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
