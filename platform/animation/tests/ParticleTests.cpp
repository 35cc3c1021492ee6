#include <gtest/gtest.h>

#include <vector>

#include "platform/animation/LineRenderer.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/animation/TrailRenderer.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace engine;

namespace {

class ParticleTest : public engine::testing::EngineTest {
protected:
    ParticleSystem& Make(const char* name, Transform* parent = nullptr) {
        auto& go = GameObject::Create(name, parent, false);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.duration = 0.5f;
        ps.rateOverTime = 20;
        ps.burstCount = 3;
        ps.startLifetimeMin = ps.startLifetimeMax = 0.3f;
        go.SetActive(true);
        return ps;
    }
};

TEST_F(ParticleTest, AliveWhileEmittingOrHoldingParticles) {
    ParticleSystem& ps = Make("burst");
    EXPECT_TRUE(ps.IsPlaying());  // plays when switched on
    EXPECT_EQ(ps.ParticleCount(), 3);
    Seconds(0.25);
    EXPECT_GT(ps.ParticleCount(), 3);
    EXPECT_TRUE(ps.IsAlive());
    // Emission ends after its duration; the system lives until its last particle dies.
    Seconds(0.3);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_GT(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsAlive());
    Seconds(0.35);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleTest, StopAndClearAcrossChildren) {
    ParticleSystem& parent = Make("parent");
    parent.looping = true;
    ParticleSystem& child = Make("child", &parent.GetTransform());
    child.looping = true;
    Seconds(0.2);

    // Clearing a looping system empties it but it stays alive: it still emits.
    parent.Clear();
    EXPECT_EQ(parent.ParticleCount(), 0);
    EXPECT_EQ(child.ParticleCount(), 0);
    EXPECT_TRUE(parent.IsAlive());

    // Stopping lets particles run out; a child still holding some keeps the parent alive.
    parent.Stop(false);
    Frames(1);
    parent.Clear(false);
    EXPECT_TRUE(parent.IsAlive(true));
    EXPECT_FALSE(parent.IsAlive(false));
    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent.IsAlive(true));
    Seconds(1);
    EXPECT_EQ(child.ParticleCount(), 0);

    // Play starts both again; switching an object off clears what it shows.
    parent.Play();
    EXPECT_TRUE(child.IsEmitting());
    EXPECT_EQ(child.ParticleCount(), 3);
    child.GetGameObject().SetActive(false);
    EXPECT_EQ(child.ParticleCount(), 0);
    EXPECT_FALSE(child.IsAlive());
    // Play passes over a switched-off child, which would otherwise never run out.
    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    parent.Play();
    EXPECT_FALSE(child.IsPlaying());
    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent.IsAlive(true));
}

TEST_F(ParticleTest, SimulationIsSeededAndBounded) {
    auto run = [&](uint64_t seed) {
        Random::Seed(seed);
        ParticleSystem& ps = Make("seeded");
        ps.gravity = {0, -10, 0};
        ps.startSpeedMin = 1;
        ps.startSpeedMax = 3;
        Seconds(0.2);
        std::vector<Vector3> out;
        for (auto& p : ps.Particles()) out.push_back(p.position);
        Destroy(ps.GetGameObject());
        Frames(1);
        return out;
    };
    auto a = run(42), b = run(42), c = run(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    ASSERT_FALSE(a.empty());

    // The pool is sized when the system wakes; emission beyond it is dropped.
    auto& go = GameObject::Create("small", nullptr, false);
    auto& small = go.AddComponent<ParticleSystem>();
    small.maxParticles = 5;
    small.burstCount = 50;
    go.SetActive(true);
    EXPECT_EQ(small.ParticleCount(), 5);
}

TEST_F(ParticleTest, TrailKeepsRecentPointsAndLineHoldsItsPoints) {
    auto& go = GameObject::Create("bullet");
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.5f;
    for (int i = 0; i < 60; ++i) {  // 1 s at 6 units/s
        go.GetTransform().Translate({0.1f, 0, 0});
        Frames(1);
    }
    // Only the last half second is kept, one point per half unit.
    ASSERT_GT(trail.PositionCount(), 4);
    EXPECT_LE(trail.PositionCount(), 7);
    EXPECT_GE(trail.GetPosition(0).x, 2.9f);
    EXPECT_NEAR(trail.GetPosition(trail.PositionCount() - 1).x, 6.0f, 0.51f);
    EXPECT_GT(trail.WidthAt(trail.Points().back()), trail.WidthAt(trail.Points().front()));
    trail.emitting = false;
    Seconds(0.6);
    EXPECT_EQ(trail.PositionCount(), 0);

    auto& line = go.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(1, {0, 0, 5});
    line.SetPosition(7, {1, 1, 1});  // out of range: ignored
    EXPECT_EQ(line.PositionCount(), 2);
    EXPECT_EQ(line.GetPosition(1), (Vector3{0, 0, 5}));
    EXPECT_EQ(line.GetPosition(7), Vector3{});
}

}  // namespace
