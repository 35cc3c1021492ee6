/*
 * Checks weapon and enemy templates as they come out of the template store, rather than weapons
 * put together in code. One test instantiates weapon templates by name and reads their references
 * and animation numbers straight away. The other sets a whole enemy against an armed hero, runs
 * the battle for four seconds and judges it by the shots the enemy's controller reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/templates/Templates.h"
#include "weapons/tests/ArmedFixture.h"

namespace WeaponTests {
namespace {

class WeaponContentTest : public ArmedTest {};

TEST_F(WeaponContentTest, EveryWeaponPresetsObjectHasABulletAMuzzleAndItsHandPoses) {
    for (const char* name : {"StarterPistol", "Pistol", "BurstRifle", "Shotgun", "Railgun"}) {
        SCOPED_TRACE(name);
        engine::GameObject& go = engine::Instantiate(engine::Templates::Get(std::string("Items/Weapons/") + name));
        auto* w = go.GetComponent<WeaponObject>();
        // The fatal checks guard the dereferences below them. A failure ends the whole test, so
        // names later in the list then go unchecked.
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->BulletPrefab());
        EXPECT_NE(Pool().Get(w->BulletPrefab()), nullptr) << "the pool makes bullets of it";
        ASSERT_TRUE(w->shootPoint);
        EXPECT_EQ(w->shootPoint->GetGameObject().Name(), "Muzzle");
        EXPECT_TRUE(w->twoHandsAnimation.LeftHandPoint);
        EXPECT_GT(w->twoHandsAnimation.AnimationID, 0);
        EXPECT_GT(w->rightHandAnimation.AnimationID, 0);
        EXPECT_GT(w->leftHandAnimation.AnimationID, 0);
        // The item's slots hang off these children.
        for (const char* slot : {"Grip", "Barrel", "Emitter"})
            EXPECT_NE(go.GetTransform().Find(slot), nullptr) << slot;
    }
}

TEST_F(WeaponContentTest, TheRangedEnemyFiresItsAuthoredBurstsAtTheHero) {
    Armed hero = MakeArmed({0, 0, 0});
    // Same layer as the fixture's enemies, with a collider, so that bullets have something to hit.
    hero.unit->GetGameObject().SetLayer(8);
    hero.unit->GetGameObject().AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    hero.weapon->autoUse = false;
    // Half a turn about y makes the enemy at z 8 look back at the hero.
    engine::GameObject& go =
        engine::Instantiate(engine::Templates::Get("Weapons/RangedEnemy"), {0, 0, 8},
                            engine::Quaternion::Euler(0, 180, 0));
    engine::Physics::SyncTransforms();
    auto& enemy = *go.GetComponent<BaseUnit>();
    auto& controller = *go.GetComponent<WeaponController>();
    enemy.Init();
    controller.Init(enemy);
    Add(*hero.unit);
    Add(enemy);
    int shots = 0;
    float damage = 0;
    controller.OnShoot.AddListener([&](BulletBase&, BulletParams& p) {
        ++shots;
        damage = p.Damage.Value;
    });
    RunSeconds(4);
    ASSERT_EQ(controller.Target(), hero.unit);
    // Zero would pass here too, which the next check rules out.
    EXPECT_EQ(shots % 3, 0) << "whole bursts of three";
    EXPECT_GE(shots, 3);
    EXPECT_FLOAT_EQ(damage, 8);
    EXPECT_GT(Lost(*hero.unit), 0);
}

}  // namespace
}  // namespace WeaponTests
