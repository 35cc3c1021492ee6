// Which body a collider rides on, kinematic bodies, and bodies that come and go.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, ColliderAddedBeforeItsBodyMovesOntoItAndBackWhenTheBodyGoes) {
    GameObject& unit = GameObject::Create("unit");
    auto& circle = unit.AddComponent<SphereCollider>();
    EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
    auto& rb = unit.AddComponent<Rigidbody>();
    EXPECT_EQ(circle.AttachedRigidbody(), &rb);
    rb.SetVelocity({5, 0, 0});
    Steps(10);
    EXPECT_NEAR(unit.GetTransform().Position().x, 1.0f, 1e-4f);

    // Without its body the collider stays where the object is, as a static one.
    rb.SetEnabled(false);
    EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit, 20));
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-4f);
    Steps(5);
    EXPECT_NEAR(unit.GetTransform().Position().x, 1.0f, 1e-4f);

    // Back on, it keeps the velocity it had.
    rb.SetEnabled(true);
    EXPECT_EQ(circle.AttachedRigidbody(), &rb);
    Steps(10);
    EXPECT_NEAR(unit.GetTransform().Position().x, 2.0f, 1e-3f);
}

TEST_F(BodyTest, KinematicBodyIsNotPushedButPushesDynamicOnes) {
    GameObject& mover = Ball("mover", {0, 0, 0}, 0.5f, true);
    auto* k = mover.GetComponent<Rigidbody>();
    k->SetKinematic(true);
    k->SetVelocity({3, 0, 0});
    GameObject& unit = Ball("unit", {2, 0, 0}, 0.5f, true);
    Steps(50);  // 1 s
    EXPECT_NEAR(mover.GetTransform().Position().x, 3.0f, 1e-3f);
    EXPECT_GT(unit.GetTransform().Position().x, 3.0f + 0.9f);
}

TEST_F(BodyTest, BoxTurnsWithItsBody) {
    GameObject& door = GameObject::Create("door");
    door.AddComponent<Rigidbody>().SetKinematic(true);
    door.AddComponent<BoxCollider>().SetSize({4, 1, 0.5f});  // long along its own x
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 20));
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({1.5f, 0, -5}, {0, 0, 1}, hit, 20));  // still within its length
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);

    door.GetTransform().SetEulerAngles({0, 90, 0});  // now long along world z
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({-5, 0, 1.5f}, {1, 0, 0}, hit, 20));
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, -5}, {0, 0, 1}, hit, 20));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

using LazyPhysicsTest = EngineTest;

TEST_F(LazyPhysicsTest, PhysicsStartsWithTheFirstColliderAndEndsWithTheEngine) {
    EXPECT_EQ(PhysicsSystem::TryGet(), nullptr);
    GameObject& g = GameObject::Create("wall");
    g.AddComponent<BoxCollider>();
    ASSERT_NE(PhysicsSystem::TryGet(), nullptr);
    EXPECT_EQ(engine->GetSystem<PhysicsSystem>(), PhysicsSystem::TryGet());
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({-3, 0, 0}, {1, 0, 0}, hit));
    engine.reset();
    EXPECT_EQ(PhysicsSystem::TryGet(), nullptr);
}

}  // namespace
}  // namespace engine::testing
