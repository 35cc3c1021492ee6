/*
 * Tries the perks that act on a bullet's hit against enemies placed at known distances. Most cases
 * build a perk with MakePerk, set its fields, and pass a prepared HitInfo straight to OnHitAction;
 * the vampiric case goes through the hero's ParamsManager instead, to cover stacking. The direct
 * calls do not deal the bullet's own damage, so whatever a target loses comes from the perk.
 * Chances are set to 1 to take luck out of the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/BuffsManager.h"
#include "perks/ChainDamagePerk.h"
#include "perks/DotPerk.h"
#include "perks/ExplosiveShotsPerk.h"
#include "perks/HeadShotPerk.h"
#include "perks/LightningShotsPerk.h"
#include "perks/StunningPerk.h"
#include "perks/VampiricShotPerk.h"
#include "perks/tests/PerkFixture.h"
#include "platform/core/Random.h"
#include "weapons/BulletsController.h"

namespace PerkTests {
namespace {

// Every hit the object takes from now on: (damage, source).
std::shared_ptr<std::vector<std::pair<float, Destroyable::HitSource>>> Record(Destroyable& d) {
    // The listener shares ownership of the list, so the list stays valid for both the test and the
    // recorded object, whichever lets go first.
    auto hits = std::make_shared<std::vector<std::pair<float, Destroyable::HitSource>>>();
    d.OnHit.AddListener([hits](HitInfo& h) { hits->push_back({h.Damage, h.Source}); });
    return hits;
}

class HitPerkTest : public PerkTest {};

// With a hit of 100 and damageCoef 0.5 the base is 50, and each jump takes off a further 0.2 of
// it: 40, 30, 20, 10, then 0. In the line the neighbours stand 2 apart and the range is 2.5, so no
// jump can skip one.
TEST_F(HitPerkTest, AChainLosesStrengthAtEveryJumpAndNeverStrikesATargetTwice) {
    PlayerUnit& hero = Hero(40, {0, 0, -30});
    auto chain = MakePerk<Data::Perks::ChainDamagePerk>("Chain");
    chain->chance = 1;
    chain->damageCoef = 0.5f;
    chain->dampingCoef = 0.2f;
    chain->range = 2.5f;
    struct Case {
        const char* layout;
        std::vector<Vector3> others;
        std::vector<float> expected;  // what each of the others loses
    } cases[] = {
        // A line: each only reaches the next; the fifth jump would be worth 0.
        {"line", {{2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}, {10, 0, 0}}, {40, 30, 20, 10, 0}},
        // A cluster of two around the first: both struck once, then nobody is left.
        {"cluster", {{1, 0, 0}, {0, 0, 1}}, {-1, -1}},
    };
    for (const Case& c : cases) {
        BaseEnemy& first = Enemy({0, 0, 0}, 1000);
        auto firstHits = Record(first);
        std::vector<BaseEnemy*> others;
        std::vector<decltype(Record(first))> hits;
        for (Vector3 at : c.others) {
            others.push_back(&Enemy(at, 1000));
            hits.push_back(Record(*others.back()));
        }
        HitInfo hit = HitOn(first, 100, hero);
        chain->OnHitAction(Bullet(hero), hit);
        // The hit itself was not dealt, so an entry here would mean the chain had come back to its
        // starting target.
        EXPECT_TRUE(firstHits->empty()) << c.layout;
        float total = 0;
        for (size_t i = 0; i < others.size(); ++i) {
            // A negative value means the single loss is not fixed: in the cluster both neighbours
            // are equally far from the first, so either may be struck first. Only their sum, 40 +
            // 30, is checked below.
            if (c.expected[i] >= 0) {
                EXPECT_FLOAT_EQ(Lost(*others[i]), c.expected[i]) << c.layout << " " << i;
            }
            EXPECT_LE(hits[i]->size(), 1u) << c.layout << " " << i;
            for (const auto& [damage, source] : *hits[i]) {
                EXPECT_EQ(source, Destroyable::HitSource::None);
                total += damage;
            }
        }
        if (std::string(c.layout) == "cluster") {
            EXPECT_FLOAT_EQ(total, 40 + 30);
        }
        // The enemies go at once and physics is synced, so that the next layout's area queries do
        // not find them.
        for (BaseEnemy* e : others) engine::DestroyImmediate(e->GetGameObject());
        engine::DestroyImmediate(first.GetGameObject());
        engine::Physics::SyncTransforms();
    }
}

// The hero's DPS is 40 and the coefficient 1, so one second in steps of 0.5 gives two ticks of 20.
// The hit's own damage of 7 plays no part.
TEST_F(HitPerkTest, DamageOverTimeSpreadsTheHerosDpsOverItsTime) {
    PlayerUnit& hero = Hero(40, {0, 0, -30});
    ASSERT_FLOAT_EQ(hero.WeaponController()->DPS(), 40);
    BaseEnemy& enemy = Enemy({0, 0, 0}, 1000);
    auto dot = MakePerk<Data::Perks::DotPerk>("Dot");
    dot->buffPreset = Preset(false);
    dot->time = 1;
    dot->tickInterval = 0.5f;
    dot->damageCoef = 1;
    auto hits = Record(enemy);
    HitInfo hit = HitOn(enemy, 7, hero);
    dot->OnHitAction(Bullet(hero), hit);
    Seconds(1.5);
    ASSERT_EQ(hits->size(), 2u);
    for (const auto& [damage, source] : *hits) {
        EXPECT_FLOAT_EQ(damage, 20);
        EXPECT_EQ(source, Destroyable::HitSource::Effect);
    }

    // A shooter that is not the hero spreads the hit's own damage; a time of 0 does nothing.
    BaseEnemy& other = Enemy({0, 0, 5}, 1000);
    auto otherHits = Record(other);
    HitInfo byEnemy = HitOn(other, 30, enemy);
    // This burn starts while time is still 1 and keeps its two ticks of 30 / 2 = 15 after the
    // perk's time becomes 0. The second call must add nothing.
    dot->OnHitAction(Bullet(enemy), byEnemy);
    dot->time = 0;
    dot->OnHitAction(Bullet(enemy), byEnemy);
    Seconds(1.5);
    ASSERT_EQ(otherHits->size(), 2u);
    EXPECT_FLOAT_EQ(otherHits->front().first, 15);
    // The burn offered to the second target is not the first one's any more.
    EXPECT_EQ(hits->size(), 2u);

    // Hits on a burning target renew its burn; none of them adds a second one.
    dot->time = 1;
    // Three hits at the same moment leave one burn, which ticks twice more: the count goes from 2
    // to 4. Stacked burns would have ticked more often.
    for (int i = 0; i < 3; ++i) {
        HitInfo again = HitOn(enemy, 7, hero);
        dot->OnHitAction(Bullet(hero), again);
    }
    EXPECT_EQ(enemy.Buffs().ActiveBuffs().size(), 1u);
    Seconds(1.5);
    EXPECT_EQ(hits->size(), 4u);
}

// The hit of 10 is far below the 500 health, and the armour and certain dodge stand in its way, so
// only the perk's own kill can explain a death.
TEST_F(HitPerkTest, AHeadShotKillsOrdinaryEnemiesThroughArmourAndDodgeButNeverABoss) {
    PlayerUnit& hero = Hero(40, {0, 0, -30});
    auto head = MakePerk<Data::Perks::HeadShotPerk>("Head");
    head->killChance = 1;
    struct Case {
        bool boss;
        bool dies;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        // The shown texts carry over between cases, so they are cleared to let the boss case
        // expect none.
        texts.shown.clear();
        BaseEnemy& enemy = Enemy({0, 0, 0}, 500, c.boss);
        enemy.ParamsManager()->AddParams(ParamTypes::Armor, 0.9f);
        enemy.ParamsManager()->AddParams(ParamTypes::DodgeChance, 1);
        HitInfo hit = HitOn(enemy, 10, hero);
        head->OnHitAction(Bullet(hero), hit);
        EXPECT_EQ(!enemy.IsAlive(), c.dies) << (c.boss ? "boss" : "enemy");
        EXPECT_EQ(CountShown("HEADSHOT!"), c.dies ? 1 : 0);
        engine::DestroyImmediate(enemy.GetGameObject());
    }
}

// At healValue 0.05 a hit of 40 heals 2 per perk, so 4 in all. A hit of 4 is worth 0.2, raised to
// 1 for each perk separately, so 2 in all.
TEST_F(HitPerkTest, TwoVampiricPerksHealTwiceForEveryHit) {
    PlayerUnit& hero = Hero(40, {0, 0, -30});
    BaseEnemy& enemy = Enemy({0, 0, 0}, 1000);
    auto vampire = MakePerk<Data::Perks::VampiricShotPerk>("Vampire");
    vampire->MaxStack = 2;
    vampire->healValue = 0.05f;
    ParamsManager& pm = *hero.ParamsManager();
    pm.AddPerk(vampire);
    pm.AddPerk(vampire);
    struct Case {
        float damage;
        float healed;
    } cases[] = {{40, 2 * 2}, {4, 2 * 1}};  // a heal is never below 1
    for (const Case& c : cases) {
        // Health is set back each time, so the heals of one case do not count in the next.
        hero.Health.Value = 10;
        HitInfo hit = HitOn(enemy, c.damage, hero);
        pm.BulletHitReceiver(Bullet(hero), hit);
        EXPECT_FLOAT_EQ(hero.Health.Value, 10 + c.healed) << c.damage;
    }
    // Removing takes away one of the two stacked copies; the other still heals 2, from 10 to 12.
    pm.RemovePerk(vampire);
    hero.Health.Value = 10;
    HitInfo hit = HitOn(enemy, 40, hero);
    pm.BulletHitReceiver(Bullet(hero), hit);
    EXPECT_FLOAT_EQ(hero.Health.Value, 12);
}

// Each enemy struck loses 80 * 0.25 = 20. The neighbour at 1.2 is inside the radius of 1.5 and the
// one at 5 is outside. The friend stands only 1 away, so distance is not what spares it.
TEST_F(HitPerkTest, AnExplosionStrikesTheTargetAndItsNeighboursOfOtherTeams) {
    PlayerUnit& hero = Hero(40, {0, 0, -30});
    BaseEnemy& target = Enemy({0, 0, 0}, 1000);
    BaseEnemy& near = Enemy({1.2f, 0, 0}, 1000);
    BaseEnemy& far = Enemy({5, 0, 0}, 1000);
    BaseUnit& friendly = MakeUnit(1000, 0, 0, "Friend");
    friendly.GetTransform().SetPosition({0, 0, 1});
    friendly.GetGameObject().SetLayer(8);
    friendly.GetGameObject().AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    // The friend was moved and given its collider by hand, so physics must be synced before the
    // blast looks for targets.
    engine::Physics::SyncTransforms();
    auto blast = MakePerk<Data::Perks::ExplosiveShotsPerk>("Blast");
    blast->explosionRadius = 1.5f;
    blast->damageCoef = 0.25f;
    blast->effectPrefab = engine::Templates::FromJson(engine::Json::parse(R"({"name": "Boom"})"), "Boom");
    HitInfo hit = HitOn(target, 80, hero);
    blast->OnHitAction(Bullet(hero), hit);
    EXPECT_FLOAT_EQ(Lost(target), 20);
    EXPECT_FLOAT_EQ(Lost(near), 20);
    EXPECT_FLOAT_EQ(Lost(far), 0);
    EXPECT_FLOAT_EQ(Lost(friendly), 0);
    EXPECT_EQ(effects.shown, std::vector<std::string>{"Boom"});
}

// Four bullets stand 90 degrees apart, turned by half a step from straight back. The first, at 45
// degrees, flies towards about (-0.71, 0, -0.71). Each carries 40 * 0.25 = 10 damage.
TEST_F(HitPerkTest, LightningBurstsInARingStartingBackAlongTheShot) {
    PlayerUnit& hero = Hero(40, {0, 0, -30});
    BaseEnemy& target = Enemy({0, 0, 0}, 1000);
    auto lightning = MakePerk<Data::Perks::LightningShotsPerk>("Lightning");
    lightning->bulletBase = engine::Templates::FromJson(
        engine::Json::parse(R"({"name": "Spark", "components": [{"type": "BulletBase"}]})"), "Spark");
    lightning->bulletsCount = 4;
    lightning->bulletSpeed = 20;
    lightning->damageCoef = 0.25f;
    HitInfo hit = HitOn(target, 40, hero, {0, 0, 1});
    lightning->OnHitAction(Bullet(hero), hit);
    auto& launched = Bullets::BulletsController::Instance()->bullets[lightning->bulletBase];
    // Stops the test here on a wrong count, before the loop reads the bullets.
    ASSERT_EQ(launched.size(), 4u);
    for (size_t i = 0; i < launched.size(); ++i) {
        const Bullets::BulletParams& p = launched[i].Get()->params;
        // Back along the flight is -z, turned by 45, 135, 225 and 315 degrees about up.
        const float a = (static_cast<float>(i) + 0.5f) * 90.0f * 3.14159265f / 180.0f;
        const Vector3 want{-std::sin(a), 0, -std::cos(a)};
        EXPECT_NEAR(p.Velocity.Normalized().x, want.x, 1e-4f) << i;
        EXPECT_NEAR(p.Velocity.Normalized().z, want.z, 1e-4f) << i;
        EXPECT_FLOAT_EQ(p.Speed, 20);
        EXPECT_FLOAT_EQ(p.Damage.Value, 10);
        EXPECT_EQ(p.Penetrating, 0);
        EXPECT_EQ(p.WeaponParams, nullptr);
        EXPECT_EQ(p.Sender.Get(), &hero);
    }
}

// Both targets get the same hit with a certain stun. The boss must stay active and must not even
// have a buff manager created for it, which is why BuffsIfAny is asked: Buffs could not show that.
TEST_F(HitPerkTest, StunsStopOrdinaryEnemiesAndNeverABoss) {
    PlayerUnit& hero = Hero(40, {0, 0, -30});
    auto stun = MakePerk<Data::Perks::StunningPerk>("Stun");
    stun->stunChance = 1;
    stun->stunDuration = 0.3f;
    stun->buffPreset = Preset(false);
    BaseEnemy& enemy = Enemy({0, 0, 0});
    BaseEnemy& boss = Enemy({3, 0, 0}, 100, true);
    for (BaseEnemy* e : {&enemy, &boss}) {
        HitInfo hit = HitOn(*e, 5, hero);
        stun->OnHitAction(Bullet(hero), hit);
    }
    EXPECT_FALSE(enemy.IsActive());
    ASSERT_NE(enemy.BuffsIfAny(), nullptr);
    EXPECT_TRUE(boss.IsActive());
    EXPECT_EQ(boss.BuffsIfAny(), nullptr);
    // Half a second outlasts the stun of 0.3, so the enemy must be active again.
    Seconds(0.5);
    EXPECT_TRUE(enemy.IsActive());
}

}  // namespace
}  // namespace PerkTests
