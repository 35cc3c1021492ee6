/*
 * Copies live objects with Instantiate and checks what the copy holds. References to parts inside
 * the copied tree must move to the matching parts of the copy, while references to anything
 * outside keep their target. The copy has to wake once, after its fields are filled in, and a
 * component the Registry does not know must stop the copy without leaving objects behind.
 */
#include <gtest/gtest.h>

#include "platform/templates/TemplateError.h"
#include "platform/templates/tests/TestTypes.h"

namespace templates_test {
namespace {

TEST_F(TemplateTest, CloningALiveTreeRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject& outside = GameObject::Create("Outside");
    GameObject& src = GameObject::Create("Src");
    src.SetLayer(5);
    src.GetTransform().SetLocalPosition({1, 0, 0});
    GameObject& arm = GameObject::Create("Arm", &src.GetTransform());
    // Created inactive, so the test also covers an inactive child, and it is the target of the
    // gun's muzzle reference.
    GameObject& idle = GameObject::Create("Idle", &src.GetTransform(), false);
    Gun& gun = arm.AddComponent<Gun>();
    gun.damage = 42;  // a value changed at run time is what gets copied
    gun.muzzle = &idle.GetTransform();
    Turret& turret = src.AddComponent<Turret>();
    turret.gun = &gun;
    turret.anyGun = &gun;
    turret.body = &outside;
    // One entry of each sort: inside the tree, outside it, and null. The copy must keep the length
    // and order, so the null stays as the third entry.
    turret.targets = {&arm, &outside, nullptr};
    turret.range.steps = {4, 5};
    turret.ranges = {Range{1, 2, {}}};
    turret.other = Templates::Get("Shell");
    turret.SetEnabled(false);

    GameObject& copy = Instantiate(src);
    Turret& t = *copy.GetComponent<Turret>();
    GameObject& copyArm = copy.GetTransform().Find("Arm")->GetGameObject();
    GameObject& copyIdle = copy.GetTransform().Find("Idle")->GetGameObject();
    EXPECT_NE(&copy, &src);
    EXPECT_EQ(copy.Name(), "Src");
    EXPECT_EQ(copy.Layer(), 5);
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vector3(1, 0, 0));
    EXPECT_FALSE(copyIdle.ActiveSelf());
    EXPECT_FALSE(t.Enabled());
    // Comparing with the copy's own Arm matters: a plain field copy would still point at the
    // source's gun, which is also non-null and has the same damage.
    EXPECT_EQ(t.gun.Get(), copyArm.GetComponent<Gun>());
    EXPECT_EQ(t.anyGun.Get(), copyArm.GetComponent<Gun>());
    EXPECT_EQ(t.body.Get(), &outside);
    ASSERT_EQ(t.targets.size(), 3u);
    EXPECT_EQ(t.targets[0].Get(), &copyArm);
    EXPECT_EQ(t.targets[1].Get(), &outside);
    EXPECT_FALSE(t.targets[2]);
    EXPECT_EQ(t.range.steps, (std::vector<int>{4, 5}));
    ASSERT_EQ(t.ranges.size(), 1u);
    EXPECT_FLOAT_EQ(t.ranges[0].max, 2);
    EXPECT_EQ(t.other, turret.other);
    EXPECT_FLOAT_EQ(copyArm.GetComponent<Gun>()->damage, 42);
    EXPECT_EQ(copyArm.GetComponent<Gun>()->muzzle.Get(), &copyIdle.GetTransform());
    // The source is untouched.
    EXPECT_EQ(turret.gun.Get(), &gun);
}

TEST_F(TemplateTest, ACopyWakesOnceWithItsReferencesInPlace) {
    GameObject& src = Instantiate(Templates::Get("Turret"));
    // Passing a component copies its whole object and returns the matching component on the copy.
    Turret& copy = Instantiate(*src.GetComponent<Turret>());
    EXPECT_NE(&copy, src.GetComponent<Turret>());
    // The source has already woken, so its own counter is 1. awakeCalls is not a registered field,
    // so the copy starts from 0 and reaches 1; a copied counter would show 2.
    EXPECT_EQ(copy.awakeCalls, 1);
    EXPECT_TRUE(copy.awakeSawGun);
    EXPECT_TRUE(copy.awakeSawBody);
    EXPECT_FLOAT_EQ(copy.awakeSawGunDamage, 7);
}

TEST_F(TemplateTest, CopyingAnUnregisteredComponentIsAnErrorThatBuildsNothing) {
    GameObject& src = GameObject::Create("Src");
    GameObject& part = GameObject::Create("Part", &src.GetTransform());
    // The root carries a registered type, so the fault lies in the child and the reported path
    // must be Src/Part, not Src.
    src.AddComponent<Turret>();
    part.AddComponent<Unregistered>();
    // Taken after the source is built, so any difference later comes from the failed copy.
    size_t before = engine->Scenes().ActiveScene().ObjectCount();
    try {
        Instantiate(src);
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_EQ(e.ObjectPath(), "Src/Part");
        EXPECT_NE(std::string(e.what()).find("Unregistered"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not registered"), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine->Scenes().ActiveScene().ObjectCount(), before);
}

}  // namespace
}  // namespace templates_test
