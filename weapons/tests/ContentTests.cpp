#include <gtest/gtest.h>

#include "combat/BuffsManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "weapons/BulletGrenade.h"
#include "weapons/DotZone.h"
#include "weapons/Trap.h"
#include "weapons/tests/WeaponFixture.h"

namespace WeaponTests {

// The shipped bullets, zones and traps, played as a battle uses them.
TEST_F(WeaponTest, ShippedGrenadeLeavesABurningZoneAndShippedTrapsHurt) {
    for (const char* name : {"Bullets/Bullet", "Bullets/BuffBullet", "Bullets/AirAoeBullet",
                             "Bullets/Grenade", "Bullets/PopGrenade", "Zones/DamageZone",
                             "Zones/FirePath", "Traps/Trap", "Traps/Mine", "Traps/FireGrate"})
        EXPECT_TRUE(engine::Templates::Get(name).HasPrototype()) << name;

    BaseUnit& hero = Hero();
    BaseUnit& enemy = Enemy({4, 0, 0}, 1000, 1, true);
    BulletBase* grenade = Pool().Get(engine::Templates::Get("Bullets/Grenade"));
    ASSERT_NE(dynamic_cast<BulletGrenade*>(grenade), nullptr);
    grenade->Launch(BulletParams({0, 0, 0}, {4, 0, 0}, false, 5, Damage(20), &hero, 100, 0, 0,
                                 nullptr, 0, 0));
    RunSeconds(1.5);
    DotZone* zone = engine::FindObjectOfType<DotZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->useOnce);
    EXPECT_FLOAT_EQ(zone->tickDamage.Value, 20 * BulletGrenade::ZoneDamageShare);
    ASSERT_NE(enemy.BuffsIfAny(), nullptr);
    EXPECT_FALSE(enemy.BuffsIfAny()->ActiveBuffs().empty());

    BaseUnit& walker = Enemy({20, 0, 0}, 1000, 1, true, "Walker");
    auto hits = CountHits(walker);
    engine::Instantiate(engine::Templates::Get("Traps/Spikes"), {20, 0, 0},
                        engine::Quaternion::Identity());
    RunSeconds(1.2);
    EXPECT_GE(*hits, 2);
}

}  // namespace WeaponTests
