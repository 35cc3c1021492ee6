// Trigger enter/stay/exit, collision enter, and what happens when a side goes away mid-overlap.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, TriggerReportsEnterThenStayEveryStepThenExit) {
    GameObject& zone = Ball("zone", {0, 0, 0}, 1.0f, false, true);
    GameObject& unit = Ball("unit", {-3, 0, 0}, 0.5f, true);
    Record(zone);
    Record(unit);
    auto* rb = unit.GetComponent<Rigidbody>();
    // 5 units/s: the unit overlaps the zone (|x| < 1.5) for 0.6 s = 30 steps.
    rb->SetVelocity({5, 0, 0});
    Steps(80);

    std::vector<std::string> zoneLines;
    for (auto& l : journal)
        if (l.rfind("zone ", 0) == 0) zoneLines.push_back(l);
    ASSERT_GE(zoneLines.size(), 3u);
    EXPECT_EQ(zoneLines.front(), "zone enter unit");
    EXPECT_EQ(zoneLines.back(), "zone exit unit");
    for (size_t i = 1; i + 1 < zoneLines.size(); ++i)
        EXPECT_EQ(zoneLines[i], "zone stay unit") << i;
    EXPECT_NEAR(static_cast<double>(zoneLines.size()), 30.0, 2.0);
    // The unit hears the same story about the zone.
    EXPECT_EQ(Count("unit enter zone"), 1);
    EXPECT_EQ(Count("unit exit zone"), 1);
    EXPECT_EQ(Count("unit stay zone"), Count("zone stay unit"));
    EXPECT_NEAR(unit.GetTransform().Position().x, -3 + 5 * 80 * 0.02f, 1e-3f);
}

TEST_F(ContactTest, DisablingMidOverlapGivesExitAtOnceAndNothingAfter) {
    GameObject& zone = Ball("zone", {0, 0, 0}, 1.0f, false, true);
    GameObject& unit = Ball("unit", {0.5f, 0, 0}, 0.5f, true);
    Record(zone);
    Record(unit);
    Steps(3);
    ASSERT_EQ(Count("zone enter unit"), 1);
    ASSERT_EQ(Count("zone stay unit"), 2);

    unit.SetActive(false);
    EXPECT_EQ(journal.back(), "zone exit unit");  // given during SetActive, not a step later
    size_t before = journal.size();
    Steps(5);
    EXPECT_EQ(journal.size(), before);

    // Back on: a fresh enter.
    unit.SetActive(true);
    Steps(2);
    EXPECT_EQ(Count("zone enter unit"), 2);
    EXPECT_EQ(Count("unit enter zone"), 2);
}

TEST_F(ContactTest, DisablingOnlyTheColliderTellsBothSides) {
    GameObject& zone = Ball("zone", {0, 0, 0}, 1.0f, false, true);
    GameObject& unit = Ball("unit", {0.5f, 0, 0}, 0.5f, true);
    Record(zone);
    Record(unit);
    Steps(2);
    unit.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Count("zone exit unit"), 1);
    EXPECT_EQ(Count("unit exit zone"), 1);  // its behaviours are still live
}

TEST_F(ContactTest, DestroyedWhileOverlappingGivesExitAndIsNeverReachedAgain) {
    GameObject& zone = Ball("zone", {0, 0, 0}, 1.0f, false, true);
    GameObject& a = Ball("a", {0.5f, 0, 0}, 0.5f, true);
    Ball("b", {-0.5f, 0, 0}, 0.5f, true);
    Record(zone);
    Record(a);
    Steps(2);
    Destroy(a);
    Steps(1);  // the destroy lands at the end of this frame
    EXPECT_EQ(Count("zone exit a"), 1);
    EXPECT_EQ(Count("a exit zone"), 0);  // already switched off when its collider left
    size_t before = journal.size();
    Steps(3);
    for (size_t i = before; i < journal.size(); ++i)
        EXPECT_EQ(journal[i].find(" a"), std::string::npos) << journal[i];
    EXPECT_GE(Count("zone stay b"), 3);  // the other overlap goes on undisturbed
}

// A moment that switches another overlapping object off must not leave it a queued stay.
class Switcher : public Behaviour {
public:
    GameObject* victim = nullptr;
    void OnTriggerEnter(Collider&) override {
        if (victim) victim->SetActive(false);
    }
};

TEST_F(ContactTest, ObjectSwitchedOffDuringDispatchGetsNoQueuedEvents) {
    GameObject& zone = Ball("zone", {0, 0, 0}, 2.0f, false, true);
    GameObject& first = Ball("first", {0.5f, 0, 0}, 0.5f, true);
    GameObject& second = Ball("second", {-0.5f, 0, 0}, 0.5f, true);
    Record(zone);
    Record(second);
    first.AddComponent<Switcher>().victim = &second;
    Steps(3);
    // The zone's pair with first is dispatched first (older colliders first); its enter switches
    // second off, so second's own enter, still queued, is dropped together with its exit.
    EXPECT_EQ(Count("zone enter first"), 1);
    EXPECT_EQ(Count("zone enter second"), 0);
    EXPECT_EQ(Count("zone exit second"), 0);
    EXPECT_EQ(Count("second enter zone"), 0);
    EXPECT_GE(Count("zone stay first"), 2);
}

TEST_F(ContactTest, CollisionEnterCarriesPointAndNormalTowardsTheReceiver) {
    Wall("wall", {3, 0, 0}, {1, 2, 10});  // face at x = 2.5
    GameObject& unit = Ball("unit", {0, 0, 0}, 0.5f, true);
    auto& wallRec = Record(*engine::Engine::Get().Scenes().Find("wall"));
    auto& unitRec = Record(unit);
    unit.GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    Steps(60);
    ASSERT_EQ(unitRec.collisions.size(), 1u);
    ASSERT_EQ(wallRec.collisions.size(), 1u);
    const Collision& u = unitRec.collisions[0];
    ASSERT_GE(u.contactCount, 1);
    EXPECT_NEAR(u.GetContact(0).normal.x, -1.0f, 1e-4f);  // away from the wall
    EXPECT_NEAR(u.GetContact(0).point.x, 2.5f, 0.02f);
    EXPECT_EQ(u.gameObject->Name(), "wall");
    EXPECT_NEAR(wallRec.collisions[0].GetContact(0).normal.x, 1.0f, 1e-4f);
    EXPECT_EQ(wallRec.collisions[0].rigidbody, unit.GetComponent<Rigidbody>());
}

TEST_F(ContactTest, UnitPushedAgainstWallStopsAtIt) {
    struct Case {
        float yaw;
        Vector3 push;
    };
    // The same wall seen square on and turned by 90 degrees (its long side then runs along x).
    const Case cases[] = {{0, {6, 0, 0}}, {90, {0, 0, 6}}};
    for (const Case& c : cases) {
        Vector3 wallPos = c.yaw == 0 ? Vector3{3, 0, 0} : Vector3{0, 0, 3};
        GameObject& wall = Wall("wall", wallPos, {1, 2, 10}, c.yaw);
        GameObject& unit = Ball("unit", {0, 0, 0}, 0.5f, true);
        auto* rb = unit.GetComponent<Rigidbody>();
        for (int i = 0; i < 100; ++i) {
            rb->SetVelocity(c.push);
            Steps(1);
        }
        Vector3 p = unit.GetTransform().Position();
        float along = c.yaw == 0 ? p.x : p.z;
        EXPECT_LE(along, 2.0f + 0.011f) << c.yaw;
        EXPECT_GE(along, 2.0f - 0.03f) << c.yaw;
        DestroyImmediate(wall);
        DestroyImmediate(unit);
    }
}

TEST_F(ContactTest, MovingTheTransformTeleportsTheBodyAndChildCollidersFollowIt) {
    GameObject& unit = GameObject::Create("unit");
    unit.AddComponent<Rigidbody>();
    GameObject& hand = GameObject::Create("hand", &unit.GetTransform());
    hand.GetTransform().SetLocalPosition({1, 0, 0});
    auto& sensor = hand.AddComponent<SphereCollider>();
    sensor.SetRadius(0.25f);
    sensor.SetTrigger(true);
    EXPECT_EQ(sensor.AttachedRigidbody(), unit.GetComponent<Rigidbody>());

    GameObject& target = Ball("target", {10, 0, 1}, 0.25f, true);
    Record(unit);  // the body's object hears its child's triggers
    unit.GetTransform().SetPosition({9, 5, 1});
    Steps(2);
    EXPECT_EQ(Count("unit enter target"), 1);
    EXPECT_FLOAT_EQ(unit.GetTransform().Position().y, 5.0f);  // heights are the game's
    (void)target;
}

}  // namespace
}  // namespace engine::testing
