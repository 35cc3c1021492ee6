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
    BulletParams params;
    weapon.OnShoot.Invoke(bullet, params);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(params.Penetrating, 1000);
    BaseUnit& enemy = MakeUnit(100);
    HitInfo hit = MakeHit(enemy, 5, HitSource::Range, &hero);
    bullet.OnHit.Invoke(bullet, hit);
    EXPECT_EQ(hits, 1);
    bullet.OnHide.Invoke(bullet);
    EXPECT_EQ(bullet.OnHit.Count(), 0u);
    EXPECT_EQ(bullet.OnHide.Count(), 0u);
    bullet.OnHit.Invoke(bullet, hit);  // the pooled bullet's next shot is not ours
    EXPECT_EQ(hits, 1);

    // A manager that goes away leaves nothing on the weapon.
    engine::Destroy(pm);
    Frames(1);
    EXPECT_EQ(weapon.OnShoot.Count(), 0u);
}

}  // namespace CombatTests
