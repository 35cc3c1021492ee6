/*
 * Plays shipped templates in the fixture's physics world and loads the bullet pool from content.
 * The first test throws a pooled grenade at an enemy, looks up the zone it leaves, then sets traps
 * under fresh units and reads their hit counters and buffs. The second fills the pool from the
 * shipped data and then feeds it broken JSON, expecting a fault that names both the source and the
 * culprit. Templates are found by path name, so renaming one means changing it here too.
 */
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
    // The body lets trigger volumes hear the unit, and 1000 health keeps it alive long enough for
    // its buffs to be read.
    BaseUnit& enemy = Enemy({4, 0, 0}, 1000, 1, true);
    BulletBase* grenade = Pool().Get(engine::Templates::Get("Bullets/Grenade"));
    ASSERT_NE(dynamic_cast<BulletGrenade*>(grenade), nullptr);
    // The fixture's Shot passes true together with a direction; here false goes with the enemy's
    // position, so the grenade is thrown at that point.
    grenade->Launch(BulletParams({0, 0, 0}, {4, 0, 0}, false, 5, Damage(20), &hero, 100, 0, 0,
                                 nullptr, 0, 0));
    RunSeconds(1.5);
    DotZone* zone = engine::FindObjectOfType<DotZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->useOnce);
    // The burning is scaled from the grenade's own damage of 20, so tuning the share leaves this
    // valid while a fixed tick would fail.
    EXPECT_FLOAT_EQ(zone->tickDamage.Value, 20 * BulletGrenade::ZoneDamageShare);
    ASSERT_NE(enemy.BuffsIfAny(), nullptr);
    EXPECT_FALSE(enemy.BuffsIfAny()->ActiveBuffs().empty());

    BaseUnit& walker = Enemy({20, 0, 0}, 1000, 1, true, "Walker");
    // The counter hears hits from now on, so it must be attached before the trap appears.
    auto hits = CountHits(walker);
    engine::Instantiate(engine::Templates::Get("Traps/Spikes"), {20, 0, 0},
                        engine::Quaternion::Identity());
    RunSeconds(1.2);
    EXPECT_GE(*hits, 2);

    // A mine hurts each unit once as it steps on; a fire grate sets it burning.
    BaseUnit& stepper = Enemy({30, 0, 0}, 1000, 1, true, "Stepper");
    auto mineHits = CountHits(stepper);
    engine::Instantiate(engine::Templates::Get("Traps/Mine"), {30, 0, 0},
                        engine::Quaternion::Identity());
    BaseUnit& burner = Enemy({40, 0, 0}, 1000, 1, true, "Burner");
    engine::Instantiate(engine::Templates::Get("Traps/FireGrate"), {40, 0, 0},
                        engine::Quaternion::Identity());
    RunSeconds(1.2);
    // Exact on purpose: the unit stays on the mine for the whole 1.2 s, so a mine that ticked
    // would count more.
    EXPECT_EQ(*mineHits, 1);
    ASSERT_NE(burner.BuffsIfAny(), nullptr);
    EXPECT_FALSE(burner.BuffsIfAny()->ActiveBuffs().empty());
}

}  // namespace WeaponTests

namespace WeaponTests {

TEST_F(WeaponTest, PoolIsSizedFromContentAndNamesEveryBadEntry) {
    std::vector<std::string> faults = Pool().Preload("Data/Weapons/BulletPool");
    // The message is built only on failure, so front() is not reached on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(Pool().bullets[engine::Templates::Get("Bullets/Bullet")].size(), 300u);
    for (const auto& handle : Pool().bullets[engine::Templates::Get("Bullets/Grenade")])
        EXPECT_FALSE(handle->IsActive());

    struct Case {
        const char* json;
        const char* names;  // in the fault
    };
    const Case cases[] = {
        {R"({"counts": {"Bullets/Bullet": -1}})", "\"Bullets/Bullet\""},
        {R"({"counts": {"Bullets/Bullet": 1e9}})", "\"Bullets/Bullet\""},
        {R"({"counts": {"Bullets/Nothing": 3}})", "\"Bullets/Nothing\""},
        {R"({"counts": {"Zones/DamageZone": 3}})", "\"Zones/DamageZone\""},
        {R"({"counts": [1, 2]})", "\"counts\""},
        {R"([])", "\"counts\""},
    };
    // The JSON is parsed in the test, so the path passed along is just the label that the fault
    // has to repeat.
    for (const Case& c : cases) {
        faults = Pool().Preload(engine::Json::parse(c.json), "Data/Test.json");
        ASSERT_EQ(faults.size(), 1u) << c.json;
        EXPECT_NE(faults[0].find("Data/Test.json"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.names), std::string::npos) << faults[0];
    }
    // Rejected data must leave the pool as the good load filled it, still at 300.
    EXPECT_EQ(Pool().bullets[engine::Templates::Get("Bullets/Bullet")].size(), 300u);
}

}  // namespace WeaponTests
