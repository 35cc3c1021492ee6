// A battle-like physics frame: 300 walking units, 40 trigger zones and 2,000 bullet sweeps, run
// through our physics area and, beside it in the same run, as the bare Box2D calls for the same
// work. Both report heap allocations per steady step (the target is zero).

#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "bench/AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace {

using engine::Vector3;

// Both benchmarks size their work from these constants, and the step lambdas index the Scenario
// vectors up to Units and Sweeps, so MakeScenario must fill them to the same counts.
constexpr int Units = 300;
constexpr int Sensors = 40;
constexpr int Sweeps = 2000;
constexpr float Half = 15.0f;  // the room is 30 x 30
constexpr float UnitRadius = 0.4f;
constexpr float SensorRadius = 1.5f;
constexpr float BulletRadius = 0.05f;
constexpr float BulletStep = 0.5f;  // 30 units/s over one frame
constexpr float Dt = 0.02f;
constexpr int32_t HitMask = 769;

// Parallel arrays: unitStart[i] goes with unitVelocity[i], and sweepFrom[i] with sweepDir[i]. Both
// benchmarks read the data but do not change it.
struct Scenario {
    std::vector<Vector3> unitStart, unitVelocity, sensorPos, sweepFrom, sweepDir;
    struct Wall {
        Vector3 pos, size;
    };
    std::vector<Wall> walls;
};

// The fixed seed gives both benchmarks the same layout. The order of the random draws is part of
// that layout: an extra or moved draw shifts every value after it and makes new timings
// incomparable with old ones.
Scenario MakeScenario() {
    engine::Random::Seed(7);
    Scenario s;
    // The margin keeps a centre away from the walls: inside(1) draws x and z between -14 and 14,
    // so a unit of radius 0.4 starts clear of the inner faces at 15.
    auto inside = [](float margin) {
        return Vector3{engine::Random::Range(-Half + margin, Half - margin), 0,
                       engine::Random::Range(-Half + margin, Half - margin)};
    };
    for (int i = 0; i < Units; ++i) {
        s.unitStart.push_back(inside(1));
        engine::Vector2 d = engine::Random::InsideUnitCircle();
        // The random point only supplies a direction; after normalising, the factor sets the speed
        // to 3 units/s in the floor plane.
        s.unitVelocity.push_back(Vector3{d.x, 0, d.y}.Normalized() * 3.0f);
    }
    for (int i = 0; i < Sensors; ++i) s.sensorPos.push_back(inside(2));
    for (int i = 0; i < Sweeps; ++i) {
        s.sweepFrom.push_back(inside(0.5f));
        engine::Vector2 d = engine::Random::InsideUnitCircle();
        s.sweepDir.push_back(Vector3{d.x, 0, d.y}.Normalized());
    }
    // Each wall is 1 thick and centred at 15.5, which puts its inner face at 15. The length of 32
    // runs from -16 to 16, so neighbouring walls overlap at the corners and leave no gap.
    s.walls = {{{0, 0, Half + 0.5f}, {2 * Half + 2, 2, 1}},
               {{0, 0, -Half - 0.5f}, {2 * Half + 2, 2, 1}},
               {{Half + 0.5f, 0, 0}, {1, 2, 2 * Half + 2}},
               {{-Half - 0.5f, 0, 0}, {1, 2, 2 * Half + 2}}};
    return s;
}

// Enter, stay and exit each add one, so a unit resting in a zone keeps counting. The bare Box2D
// loop counts contacts that touch after a step, so it has no counterpart to the exit event.
class ZoneCounter : public engine::Behaviour {
public:
    long long events = 0;
    void OnTriggerEnter(engine::Collider&) override { ++events; }
    void OnTriggerStay(engine::Collider&) override { ++events; }
    void OnTriggerExit(engine::Collider&) override { ++events; }
};

// Totals become averages per step, under the same counter names for both benchmarks. Steps must be
// above zero.
void Report(benchmark::State& state, long long allocs, long long steps, long long hits,
            long long events) {
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
    state.counters["sweep_hits_per_step"] = static_cast<double>(hits) / static_cast<double>(steps);
    state.counters["trigger_events_per_step"] =
        static_cast<double>(events) / static_cast<double>(steps);
}

// Ours: one engine frame of exactly one fixed step (push, step, pull, contact diff and dispatch to
// behaviours), then the sweeps through the query interface.
void BM_BattleStep_Ours(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Scenario s = MakeScenario();
    engine::Engine eng;
    engine::PhysicsSystem::Install(eng);
    for (auto& w : s.walls) {
        auto& g = engine::GameObject::Create("wall");
        g.GetTransform().SetPosition(w.pos);
        g.AddComponent<engine::BoxCollider>().SetSize(w.size);
    }
    std::vector<ZoneCounter*> counters;
    for (auto& p : s.sensorPos) {
        auto& g = engine::GameObject::Create("zone");
        g.SetLayer(11);
        g.GetTransform().SetPosition(p);
        auto& c = g.AddComponent<engine::SphereCollider>();
        c.SetRadius(SensorRadius);
        c.SetTrigger(true);
        counters.push_back(&g.AddComponent<ZoneCounter>());
    }
    std::vector<engine::Rigidbody*> units;
    for (auto& p : s.unitStart) {
        auto& g = engine::GameObject::Create("unit");
        g.SetLayer(9);
        g.GetTransform().SetPosition(p);
        units.push_back(&g.AddComponent<engine::Rigidbody>());
        g.AddComponent<engine::SphereCollider>().SetRadius(UnitRadius);
    }
    // Declared outside the step and reused by each sweep, so that its storage is not allocated
    // anew inside the counted part.
    std::vector<engine::RaycastHit> hits;
    hits.reserve(64);
    long long hitCount = 0;
    auto step = [&] {
        // Velocities are set again before each frame, so units slowed by walls or by each other
        // keep pushing and the load stays alike from step to step.
        for (int i = 0; i < Units; ++i)
            units[static_cast<size_t>(i)]->SetVelocity(s.unitVelocity[static_cast<size_t>(i)]);
        eng.Frame(Dt);
        for (int i = 0; i < Sweeps; ++i) {
            engine::Physics::SphereCastAll(s.sweepFrom[static_cast<size_t>(i)], BulletRadius,
                                           s.sweepDir[static_cast<size_t>(i)], BulletStep, HitMask,
                                           engine::QueryTriggers::Ignore, hits);
            hitCount += static_cast<long long>(hits.size());
        }
    };
    for (int i = 0; i < 30; ++i) step();  // past start-up and buffer growth
    // The zones have been counting since warm-up, so their total so far is noted here and taken
    // off at the end: 500 now and 800 later would report 300.
    long long events0 = 0;
    for (auto* c : counters) events0 += c->events;
    hitCount = 0;
    long long before = bench::Allocations(), steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    long long allocs = bench::Allocations() - before;
    long long events = -events0;
    for (auto* c : counters) events += c->events;
    Report(state, allocs, steps, hitCount, events);
}

// Bare Box2D: the same bodies and shapes, the same step, the touching sensor contacts read from
// the contact list, and each sweep as an area query, an overlap test and b2ShapeCast per shape.
void BM_BattleStep_BareBox2D(benchmark::State& state) {
    Scenario s = MakeScenario();
    // No gravity, because the room is seen from above: x stays x, and the room's z becomes Box2D's
    // y.
    b2World world(b2Vec2(0, 0));
    // Sleeping bodies would drop out of the solver and make steps cheaper.
    world.SetAllowSleeping(false);
    b2BodyDef staticDef;
    // One static body at the origin carries all the walls and zones, so their shapes hold room
    // positions as local offsets.
    b2Body* ground = world.CreateBody(&staticDef);
    // CreateFixture clones the shape, so callers may pass a local one. With every mask at 0xFFFF,
    // the categories filter out no pair.
    auto addFixture = [](b2Body* body, const b2Shape& shape, bool sensor, uint16 category,
                         uint16 mask) {
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 0;
        fd.density = 1;
        fd.isSensor = sensor;
        fd.filter.categoryBits = category;
        fd.filter.maskBits = mask;
        body->CreateFixture(&fd);
    };
    for (auto& w : s.walls) {
        b2PolygonShape box;
        // SetAsBox takes half extents: the first wall, 32 by 1, becomes 16 by 0.5 around (0,
        // 15.5).
        box.SetAsBox(w.size.x / 2, w.size.z / 2, b2Vec2(w.pos.x, w.pos.z), 0);
        addFixture(ground, box, false, 1, 0xFFFF);
    }
    for (auto& p : s.sensorPos) {
        b2CircleShape c;
        c.m_p.Set(p.x, p.z);
        c.m_radius = SensorRadius;
        addFixture(ground, c, true, 2, 0xFFFF);
    }
    std::vector<b2Body*> units;
    for (auto& p : s.unitStart) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.position.Set(p.x, p.z);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape c;
        c.m_radius = UnitRadius;
        addFixture(b, c, false, 4, 0xFFFF);
        units.push_back(b);
    }

    // Returning true keeps the query going; false would end it at the first fixture. Sensors are
    // dropped here to match QueryTriggers::Ignore in the other benchmark.
    struct Collect final : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            if (!f->IsSensor()) found.push_back(f);
            return true;
        }
    } collect;
    collect.found.reserve(64);
    struct Hit {
        b2Fixture* f;
        float lambda;
    };
    std::vector<Hit> hits;
    hits.reserve(64);
    long long hitCount = 0, events = 0;
    b2CircleShape bullet;
    bullet.m_radius = BulletRadius;
    auto step = [&] {
        for (int i = 0; i < Units; ++i) {
            const Vector3& v = s.unitVelocity[static_cast<size_t>(i)];
            units[static_cast<size_t>(i)]->SetLinearVelocity(b2Vec2(v.x, v.z));
        }
        world.Step(Dt, 8, 3);
        // The contact list also holds pairs whose bounding boxes overlap while their shapes do
        // not, hence the IsTouching test.
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()))
                ++events;
        for (int i = 0; i < Sweeps; ++i) {
            const Vector3& o = s.sweepFrom[static_cast<size_t>(i)];
            const Vector3& d = s.sweepDir[static_cast<size_t>(i)];
            b2Vec2 start(o.x, o.z), move(d.x * BulletStep, d.z * BulletStep);
            b2AABB box;
            // The box covers the whole path plus the bullet's radius: from (0, 0) moving (0.5, 0)
            // it spans (-0.05, -0.05) to (0.55, 0.05). b2Min and b2Max work per component, so
            // negative directions also give a valid box.
            box.lowerBound = b2Min(start, start + move) - b2Vec2(BulletRadius, BulletRadius);
            box.upperBound = b2Max(start, start + move) + b2Vec2(BulletRadius, BulletRadius);
            collect.found.clear();
            world.QueryAABB(&collect, box);
            hits.clear();
            b2Transform at;
            at.Set(start, 0);
            for (b2Fixture* f : collect.found) {
                // The area query compares only boxes, so each candidate needs an exact test. A
                // shape the bullet already overlaps counts as a hit at fraction 0 and skips the
                // cast.
                if (b2TestOverlap(&bullet, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) {
                    hits.push_back({f, 0});
                    continue;
                }
                b2ShapeCastInput in;
                in.proxyA.Set(f->GetShape(), 0);
                in.proxyB.Set(&bullet, 0);
                in.transformA = f->GetBody()->GetTransform();
                in.transformB = at;
                in.translationB = move;
                b2ShapeCastOutput out;
                // Lambda is the fraction of the move done at contact: 0.4 of a 0.5 step is 0.2
                // units along the path.
                if (b2ShapeCast(&out, &in)) hits.push_back({f, out.lambda});
            }
            // Nearest hit first. The count does not depend on the order, but the sort is part of
            // the timed work.
            std::sort(hits.begin(), hits.end(),
                      [](const Hit& a, const Hit& b) { return a.lambda < b.lambda; });
            hitCount += static_cast<long long>(hits.size());
        }
    };
    for (int i = 0; i < 30; ++i) step();
    // Warm-up results are discarded, and the allocation count is read only after that.
    hitCount = events = 0;
    long long before = bench::Allocations(), steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    // The allocation difference is computed before Report runs, so what the counters themselves
    // allocate stays out of it.
    Report(state, bench::Allocations() - before, steps, hitCount, events);
}

// No iteration count is fixed, so the library chooses one and may call the function several times;
// each call builds its world and warms up afresh.
BENCHMARK(BM_BattleStep_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleStep_BareBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
