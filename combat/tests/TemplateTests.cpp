/*
 * Builds a unit from JSON in the form templates are written in, instantiates it and checks that
 * the fields, the child's reference to its parent and the layers arrive on the copy. Types are
 * registered before the JSON is turned into a template, and the unit is initialised before its
 * values are read.
 */
#include <gtest/gtest.h>

#include "combat/CombatTypes.h"
#include "combat/DestroyableObjectColliderWithLayer.h"
#include "combat/ShieldRecharger.h"
#include "combat/tests/CombatFixture.h"
#include "platform/core/Json.h"
#include "platform/templates/Templates.h"
#include "platform/physics/SphereCollider.h"

namespace CombatTests {

TEST_F(CombatTest, AnAuthoredUnitLoadsItsFieldsAndGathersItsColliders) {
    RegisterCombatTypes();
    RegisterCombatTypes();  // harmless twice
    engine::Json components = engine::Json::array();
    components.push_back({{"type", "BaseUnit"},
                          {"fields",
                           {{"team", 1},
                            {"layerAfterDestroy", 11},
                            {"name", "Slime"},
                            {"Health", {{"max", 200}}},
                            {"Shield", {{"max", 20}, {"ReloadDelay", 1}, {"ReloadTime", 4}}}}}});
    engine::RegisterPhysicsTypes();
    components.push_back({{"type", "SphereCollider"}});
    engine::Json json = {
        {"name", "Slime"},
        {"layer", 8},
        {"components", components},
        {"children",
         {{{"name", "Head"},
           {"components",
            {{{"type", "DestroyableObjectColliderWithLayer"},
              {"fields",
               {{"layer", 12}, {"obj", {{"object", "."}, {"component", "BaseUnit"}}}}}}}}}}}};
    // The child's reference names the object "." and the component BaseUnit, which stands for the
    // unit on the root.
    engine::TemplateRef slime = engine::Templates::FromJson(json, "Slime");
    ASSERT_TRUE(slime);
    engine::GameObject& copy = engine::Instantiate(slime);
    BaseUnit* unit = copy.GetComponent<BaseUnit>();
    ASSERT_NE(unit, nullptr);
    unit->Init();
    EXPECT_EQ(unit->Team(), 1);
    EXPECT_EQ(unit->Name(), "Slime");
    EXPECT_FLOAT_EQ(unit->Health.Max(), 200);
    EXPECT_FLOAT_EQ(unit->Health.Value, 200);
    EXPECT_FLOAT_EQ(unit->Shield.Value, 20);
    // The JSON lists no recharger; it comes with a unit that has a shield.
    EXPECT_NE(copy.GetComponent<ShieldRecharger>(), nullptr);
    // The child has no layer of its own in the JSON, so 12 comes from its collider component.
    EXPECT_EQ(copy.GetTransform().Find("Head")->GetGameObject().Layer(), 12);
    auto* head =
        copy.GetTransform().Find("Head")->GetGameObject().GetComponent<DestroyableObjectCollider>();
    ASSERT_NE(head, nullptr);
    // The reference must lead to the unit of this copy, not to the one in the template.
    EXPECT_EQ(Destroyable::GetDestroyable(*head), unit);
    ASSERT_EQ(unit->Colliders().size(), 1u);
    EXPECT_NE(dynamic_cast<engine::Collider*>(unit->Colliders()[0].Get()), nullptr);
    // 500 exceeds health and shield together, 200 + 20, so the unit dies and its layer goes from 8
    // to 11.
    HitInfo hit = MakeHit(*unit, 500, HitSource::Range);
    unit->Hit(hit);
    EXPECT_EQ(copy.Layer(), 11);
}

}  // namespace CombatTests
