/*
 * Checks perks that change a shot's BulletParams in place before the bullet flies. The push test
 * calls the perk's OnShootAction directly to pin its arithmetic, and the other sends shots through
 * ParamsManager::ShootReceiver to see that each held copy acts once.
 */
#include <gtest/gtest.h>

#include "items/ShootWeaponParams.h"
#include "perks/PenetratingShotPerk.h"
#include "perks/PushForcePerk.h"
#include "perks/RicochetShotPerk.h"
#include "perks/tests/PerkFixture.h"

namespace PerkTests {
namespace {

class ShotPerkTest : public PerkTest {};

TEST_F(ShotPerkTest, PushAddsAShareOfTheWeaponsPushSpreadOverItsBullets) {
    PlayerUnit& hero = Hero();
    auto push = MakePerk<Data::Perks::PushForcePerk>("Push");
    push->forceMultiply = 0.5f;
    // With a weapon the gain is its push x 0.5 / bullets: 2 + 6 x 0.5 / 3 = 3. Without one, the
    // shot ends at half its own push, 4 to 2.
    struct Case {
        bool weapon;
        float weaponPush;
        int bullets;
        float before, after;
    } cases[] = {
        {true, 6, 3, 2, 3},
        // A weapon authored with no bullets counts as one, never a division by zero.
        {true, 6, 0, 2, 5},
        {false, 0, 0, 4, 2},
    };
    for (const Case& c : cases) {
        Bullets::BulletParams params;
        params.PushForce = c.before;
        if (c.weapon) {
            auto weapon = std::make_shared<Data::Items::ShootWeaponParams>();
            weapon->PushForce = c.weaponPush;
            weapon->Bullets = c.bullets;
            params.WeaponParams = weapon;
        }
        push->OnShootAction(Bullet(hero), params);
        EXPECT_FLOAT_EQ(params.PushForce, c.after) << c.bullets << " bullets";
    }
}

TEST_F(ShotPerkTest, ShotPerksActOncePerCopyHeldThroughTheShotRelay) {
    PlayerUnit& hero = Hero();
    ParamsManager& pm = *hero.ParamsManager();
    auto ricochet = MakePerk<Data::Perks::RicochetShotPerk>("Ricochet");
    ricochet->MaxStack = 2;
    ricochet->ricochetCount = 1;
    auto pierce = MakePerk<Data::Perks::PenetratingShotPerk>("Pierce");
    pm.AddPerk(ricochet);
    pm.AddPerk(ricochet);
    pm.AddPerk(pierce);
    // Starts from new parameters at every call, so changes from one shot never carry into the
    // next.
    auto shoot = [&] {
        Bullets::BulletParams params;
        params.Ricochets = 1;
        pm.ShootReceiver(Bullet(hero), params);
        return params;
    };
    Bullets::BulletParams shot = shoot();
    // The shot's own 1 plus 1 for each of the two copies.
    EXPECT_EQ(shot.Ricochets, 3);
    EXPECT_EQ(shot.Penetrating, Data::Perks::PenetratingShotPerk::Penetration);
    // Re-initialised, the hooks are still there once each.
    Play(hero);
    EXPECT_EQ(shoot().Ricochets, 3);
    // Removes a single copy, so the next shot has 1 + 1 = 2 ricochets; pierce had only one and
    // drops to 0.
    pm.RemovePerk(ricochet);
    pm.RemovePerk(pierce);
    shot = shoot();
    EXPECT_EQ(shot.Ricochets, 2);
    EXPECT_EQ(shot.Penetrating, 0);
}

}  // namespace
}  // namespace PerkTests
