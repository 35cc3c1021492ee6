#include <gtest/gtest.h>

#include "combat/tests/CombatFixture.h"
#include "weapons/BulletBase.h"
#include "weapons/WeaponController.h"

namespace CombatTests {

using Game::Bullets::BulletBase;
using Game::Bullets::BulletParams;

TEST_F(CombatTest, ShotsAndTheirHitsReachThePerksOnceAndNotAfterTheShot) {
    engine::GameObject& go = engine::GameObject::Create("Hero");
    auto& weapon = go.AddComponent<WeaponController>();
    BaseUnit& hero = go.AddComponent<BaseUnit>();
    hero.Health.SetMax(100);
    hero.Init();
    hero.Init();  // however often the unit is initialised
    EXPECT_EQ(hero.WeaponController(), &weapon);
    ParamsManager& pm = *hero.ParamsManager();
    int shots = 0, hits = 0;
    pm.OnShoot.AddListener([&](BulletBase&, BulletParams& p) {
        ++shots;
        p.Penetrating = 1000;  // perks change the shot before it leaves
    });
    pm.OnBulletHit.AddListener([&](BulletBase&, HitInfo&) { ++hits; });

    BulletBase& bullet = engine::GameObject::Create("Bullet").AddComponent<BulletBase>();
    BaseUnit& enemy = MakeUnit(100);
    BaseUnit& other = MakeUnit(100);
    BulletParams params({0, 0, 0}, {1, 0, 0}, true, 10, Damage(5), &hero, 100, 0, 0, nullptr, 0,
                        0);
    weapon.OnShoot.Invoke(bullet, params);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(params.Penetrating, 1000);
    bullet.Launch(params);
    bullet.Hit(&enemy, {1, 0, 0}, {-1, 0, 0});
    bullet.Hit(&enemy, {1, 0, 0}, {-1, 0, 0});  // a target is damaged once per bullet
    bullet.Hit(&other, {2, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(hits, 2);
    bullet.Hide();
    EXPECT_EQ(bullet.hitRelay.Get(), nullptr);

    // The pooled bullet's next shot, fired by someone else, is not ours.
    bullet.Launch(params);
    bullet.Hit(&enemy, {1, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(hits, 2);
    bullet.Hide();

    // A hit listener that stops the bullet keeps that hit from no one.
    weapon.OnShoot.Invoke(bullet, params);
    bullet.Launch(params);
    bullet.OnHit.AddListener([](BulletBase& b, HitInfo&) { b.Hide(); });
    bullet.Hit(&other, {2, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(hits, 3);
    EXPECT_FALSE(bullet.IsAlive());
    EXPECT_EQ(bullet.hitRelay.Get(), nullptr);

    // A manager that goes away leaves nothing on the weapon.
    engine::Destroy(pm);
    Frames(1);
    EXPECT_EQ(weapon.OnShoot.Count(), 0u);
}

}  // namespace CombatTests
