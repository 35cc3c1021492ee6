// Colliders and bodies authored in templates.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/templates/Templates.h"

namespace engine::testing {
namespace {

using PhysicsTemplateTest = PhysicsTest;

// Builds one object with a body, a solid capsule and a larger trigger sphere, plus a child crate,
// then checks the authored numbers both through getters and by where rays land.
TEST_F(PhysicsTemplateTest, AuthoredFieldsShapeTheCopy) {
    RegisterPhysicsTypes();
    RegisterPhysicsTypes();  // twice is harmless
    Json json = Json::parse(R"({
        "name": "Slime", "layer": 9, "position": [0, 0, 0],
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 2.5}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.75, "height": 3}},
            {"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true, "center": [0, 0, 1]}}
        ],
        "children": [
            {"name": "Crate", "position": [4, 0, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 3], "navigationObstacle": true}}]}
        ]})");
    GameObject& g = Instantiate(Templates::FromJson(json, "test.json"));
    auto* body = g.GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->Mass(), 2.5f);
    auto* capsule = g.GetComponent<CapsuleCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.75f);
    EXPECT_EQ(capsule->AttachedRigidbody(), body);
    auto* trigger = g.GetComponent<SphereCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->IsTrigger());

    RaycastHit hit;
    // The trigger sphere reaches further out, but the default query skips triggers, so the ray
    // stops at the capsule's radius, x = -0.75.
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit, 20));
    EXPECT_NEAR(hit.point.x, -0.75f, 1e-4f);
    EXPECT_EQ(hit.collider, capsule);
    // At z = 1 the ray misses the capsule, whose radius is 0.75, and runs through the centre of
    // the trigger. The hit at x = -2 shows that the authored center and radius both took effect.
    ASSERT_TRUE(
        Physics::Raycast({-5, 0, 1}, {1, 0, 0}, hit, 20, LayerMask::All, QueryTriggers::Collide));
    EXPECT_NEAR(hit.point.x, -2.0f, 1e-4f);
    // The crate is a child without a body of its own: it rides on the slime's.
    auto* crate = g.GetTransform().Find("Crate")->GetGameObject().GetComponent<BoxCollider>();
    ASSERT_TRUE(crate);
    EXPECT_TRUE(crate->NavigationObstacle());
    EXPECT_EQ(crate->AttachedRigidbody(), body);
    // The crate is 3 deep along z, so its near face is at -1.5 and the ray from -5 travels 3.5. At
    // x = 4 it is clear of the slime's own colliders.
    ASSERT_TRUE(Physics::Raycast({4, 0, -5}, {0, 0, 1}, hit, 20));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
