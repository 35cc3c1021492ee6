/*
 * Runs hits, heals and kills through real BaseUnit objects and compares the returned amount, the
 * health and shield left, the events raised and the texts shown. The fixture's MakeUnit gives a
 * unit ready to be hit and MakeHit builds the HitInfo, which Hit takes by reference and may
 * change. Texts and camera shakes land in recorders that outlive a single unit, so loops clear
 * them before each row. Random dodging is made repeatable by seeding just before the draws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/tests/CombatFixture.h"
#include "items/ShootWeaponParams.h"
#include "platform/core/Random.h"

namespace CombatTests {

// The shield pays first and health takes the rest, and Hit returns what both lost together. With
// shield 30 and health 100, a hit of 50 takes 30 and then 20, and returns 50. With shield 10 and
// health 5, a hit of 100 returns only 15, since overkill is not counted. A hit of 0.8 is dropped
// when it has a source, but costs 0.8 health with HitSource::None.
TEST_F(CombatTest, HitsSplitBetweenShieldAndHealth) {
    struct Case {
        float shield, health, damage;
        HitSource source;
        float expShield, expHealth, expReturned;
        int expDeaths;
        int expNumbers;  // damage numbers shown
    };
    const Case cases[] = {
        {30, 100, 50, HitSource::Range, 0, 80, 50, 0, 1},
        {10, 5, 100, HitSource::Range, 0, 0, 15, 1, 1},
        {0, 100, 30, HitSource::Melee, 0, 70, 30, 0, 1},
        {50, 100, 20, HitSource::Effect, 30, 100, 20, 0, 1},
        {20, 100, 20, HitSource::Range, 0, 100, 20, 0, 1},  // shield exactly used up
        {0, 100, 0.8f, HitSource::Range, 0, 100, 0, 0, 0},  // below the minimum
        {0, 100, 0.8f, HitSource::None, 0, 99.2f, 0.8f, 0, 0},
        {0, 40, 1000, HitSource::None, 0, 0, 40, 1, 0},  // instant kill
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        // Texts from earlier rows would otherwise be counted again by CountShown.
        texts.shown.clear();
        // MakeUnit takes health before shield, the reverse of the order in the table.
        BaseUnit& unit = MakeUnit(c.health, c.shield);
        int deaths = 0, hitEvents = 0;
        unit.OnDie.AddListener([&](Destroyable*, Destroyable*) { ++deaths; });
        unit.OnHit.AddListener([&](HitInfo&) { ++hitEvents; });
        HitInfo hit = MakeHit(unit, c.damage, c.source);
        EXPECT_FLOAT_EQ(unit.Hit(hit), c.expReturned);
        EXPECT_FLOAT_EQ(unit.Shield.Value, c.expShield);
        EXPECT_NEAR(unit.Health.Value, c.expHealth, 1e-4f);
        EXPECT_EQ(deaths, c.expDeaths);
        // The event follows the returned amount, not the number shown: 0.8 with HitSource::None
        // raises OnHit once although no text appears.
        EXPECT_EQ(hitEvents, c.expReturned > 0 ? 1 : 0);
        EXPECT_EQ(CountShown("damage"), c.expNumbers);
        // A dead unit takes nothing more and raises nothing.
        HitInfo again = MakeHit(unit, 10, HitSource::None);
        // The death listener is still attached here, so a count that stays at 1 shows that the
        // second hit reached no second death.
        if (c.expDeaths) {
            EXPECT_FLOAT_EQ(unit.Hit(again), 0);
            EXPECT_EQ(deaths, 1);
            EXPECT_FALSE(unit.IsActive());
        }
    }
}

// Armour and resistance multiply instead of adding up: armour 0.5 with fire resistance 0.5 lets
// 100 * 0.5 * 0.5 = 25 through, where a sum would let nothing through. Armour of 1.5 stops the hit
// completely and does not turn it into a heal. When too little is left, as with 0.5 out of 100,
// the unit loses nothing and the resist text replaces the number.
TEST_F(CombatTest, ArmourAndResistanceReduceHitsWithASource) {
    struct Case {
        float armor, fireResist;
        ElementType element;
        HitSource source;
        float damage, expLoss;
        bool expResistText;
    };
    const Case cases[] = {
        {0.25f, 0, ElementType::Physic, HitSource::Range, 100, 75, false},
        {1, 0, ElementType::Physic, HitSource::Range, 100, 0, true},
        {1.5f, 0, ElementType::Physic, HitSource::Melee, 100, 0, true},
        {0.995f, 0, ElementType::Physic, HitSource::Effect, 100, 0, true},  // 0.5 left
        {1, 0, ElementType::Physic, HitSource::None, 100, 100, false},      // skips armour
        {0.5f, 0.5f, ElementType::Fire, HitSource::Range, 100, 25, false},
        {0, 0.5f, ElementType::Frost, HitSource::Range, 100, 100, false},  // other element
        {0, 2, ElementType::Fire, HitSource::Range, 100, 0, true},         // factor floors at 0
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        texts.shown.clear();
        // Health of 200 survives the largest loss in the table, 100, so the difference from 200 is
        // exactly what got through.
        BaseUnit& unit = MakeUnit(200);
        unit.ParamsManager()->AddParams(ParamTypes::Armor, c.armor);
        if (c.fireResist) unit.ParamsManager()->SetResist(ElementType::Fire, c.fireResist);
        HitInfo hit = MakeHit(unit, c.damage, c.source);
        // MakeHit is given no element, so it has to be set before Hit chooses a resistance.
        hit.Element = c.element;
        unit.Hit(hit);
        EXPECT_NEAR(200 - unit.Health.Value, c.expLoss, 1e-3f);
        EXPECT_EQ(CountShown("<resist>"), c.expResistText ? 1 : 0);
        // HitSource::None is left out because such a hit shows no number, even though its full
        // damage lands.
        if (!c.expResistText && c.source != HitSource::None) {
            // The reduced damage is written back and is what the number shows.
            EXPECT_NEAR(hit.Damage, c.expLoss, 1e-3f);
            // This must stop the test on failure, because back() on an empty vector is undefined.
            ASSERT_EQ(CountShown("damage"), 1);
            EXPECT_NEAR(texts.shown.back().value, c.expLoss, 1e-3f);
        }
    }
}

// A dodge ends the hit before OnHit: it returns 0, leaves the HitInfo unchanged and shows only the
// dodge text. HitSource::None bypasses the dodge even at a chance of 1.
TEST_F(CombatTest, FullDodgeIgnoresEveryHitExceptSourceNone) {
    BaseUnit& unit = MakeUnit(100);
    unit.ParamsManager()->AddParams(ParamTypes::DodgeChance, 1);
    int hitEvents = 0;
    unit.OnHit.AddListener([&](HitInfo&) { ++hitEvents; });
    for (HitSource s : {HitSource::Range, HitSource::Melee, HitSource::Effect}) {
        HitInfo hit = MakeHit(unit, 30, s);
        EXPECT_FLOAT_EQ(unit.Hit(hit), 0);
        EXPECT_FLOAT_EQ(hit.Damage, 30);  // left as it was
    }
    EXPECT_EQ(CountShown("<dodge>"), 3);
    EXPECT_EQ(hitEvents, 0);
    HitInfo direct = MakeHit(unit, 30, HitSource::None);
    EXPECT_FLOAT_EQ(unit.Hit(direct), 30);
    EXPECT_EQ(hitEvents, 1);

    // A seeded chance of one half dodges about half the hits.
    BaseUnit& half = MakeUnit(1e9f);
    half.ParamsManager()->AddParams(ParamTypes::DodgeChance, 0.5f);
    engine::Random::Seed(3);
    int dealt = 0;
    for (int k = 0; k < 2000; ++k) {
        HitInfo hit = MakeHit(half, 10, HitSource::Range);
        dealt += half.Hit(hit) > 0;
    }
    // The margin allows 900 to 1100 landed hits. The standard deviation of the share is about
    // 0.011, so 0.05 is more than four of them.
    EXPECT_NEAR(dealt / 2000.0, 0.5, 0.05);
}

// The unit is built by hand so that the recorders sit on its object and on a child before Init.
// The skin has to be there by then to receive the two animations that Init plays.
TEST_F(CombatTest, CriticalHitsShakeTheCameraAndPushBackReachesTheMover) {
    engine::GameObject& go = engine::GameObject::Create("Pushed");
    auto& mover = go.AddComponent<MoverRecorder>();
    engine::GameObject& model = engine::GameObject::Create("Model", &go.GetTransform());
    auto& skin = model.AddComponent<SkinRecorder>();
    BaseUnit& unit = go.AddComponent<BaseUnit>();
    unit.Health.SetMax(500);
    unit.Init();
    EXPECT_EQ(skin.played,
              (std::vector<SkinController::AnimationType>{SkinController::AnimationType::Inactive,
                                                          SkinController::AnimationType::Init}));
    skin.played.clear();

    // Three reactions with separate conditions: the shake needs a critical hit with a source, the
    // push needs only a force above 0, and the hit animation plays for Range and Melee but not for
    // Effect or None.
    struct Case {
        HitSource source;
        bool critical;
        float push;
        bool expHitAnimation;
    };
    const Case cases[] = {
        {HitSource::Range, true, 2, true},
        {HitSource::Melee, false, 0, true},
        {HitSource::Effect, true, 1, false},
        {HitSource::None, true, 3, false},  // no number, so no shake either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.source));
        shakes.critical = 0;
        mover.kicks.clear();
        skin.played.clear();
        HitInfo hit(&unit, 10.0f, nullptr, c.critical, nullptr, engine::Vector3{1, 0, 0}, c.push);
        hit.Source = c.source;
        unit.Hit(hit);
        EXPECT_EQ(shakes.critical, c.critical && c.source != HitSource::None ? 1 : 0);
        EXPECT_EQ(mover.kicks.size(), c.push > 0 ? 1u : 0u);
        EXPECT_EQ(!skin.played.empty(), c.expHitAnimation);
    }
    // The last row plays no animation, so the skin's record is still empty here. A row ending with
    // Range or Melee would put its own animation ahead of Die.
    HitInfo lethal = MakeHit(unit, 1000, HitSource::Range);
    unit.Hit(lethal);
    ASSERT_FALSE(skin.played.empty());
    EXPECT_EQ(skin.played.front(), SkinController::AnimationType::Die);
    EXPECT_EQ(skin.played.size(), 1u);  // dead: no hit animation after it
}

// From 90, a heal of 50 stops at the maximum of 100, or reaches 140 when over-health is allowed. A
// heal of 0.5 is too small to act and raises no event. OnHeal reports the 50 asked for, not the 10
// gained.
TEST_F(CombatTest, HealsAreCappedUnlessOverHealth) {
    struct Case {
        float start, heal;
        bool over;
        float expected;
        int expEvents;
    };
    const Case cases[] = {
        {90, 50, false, 100, 1},
        {90, 50, true, 140, 1},
        {90, 0.5f, false, 90, 0},
        {0, 50, false, 0, 0},  // the dead are not healed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heal);
        BaseUnit& unit = MakeUnit(100);
        if (c.start < 100) {
            // HitSource::None skips armour, dodge and the minimum, so the unit lands exactly on
            // the start value; a start of 0 kills it.
            HitInfo hit = MakeHit(unit, 100 - c.start, HitSource::None);
            unit.Hit(hit);
        }
        std::vector<float> amounts;
        unit.OnHeal.AddListener([&](Alive*, Destroyable*, float v) { amounts.push_back(v); });
        unit.Heal(c.heal, nullptr, c.over);
        EXPECT_FLOAT_EQ(unit.Health.Value, c.expected);
        ASSERT_EQ(static_cast<int>(amounts.size()), c.expEvents);
        if (c.expEvents) {
            EXPECT_FLOAT_EQ(amounts[0], c.heal);  // the requested amount
        }
    }
}

TEST_F(CombatTest, KillsReachTheKillerAfterTheVictimsDeathEvent) {
    BaseUnit& hero = MakeUnit(100, 0, 0, "Hero");
    BaseUnit& enemy = MakeUnit(10, 0, 1, "Enemy");
    std::vector<std::string> order;
    enemy.OnDie.AddListener([&](Destroyable* dead, Destroyable* killer) {
        EXPECT_EQ(dead, &enemy);
        EXPECT_EQ(killer, &hero);
        order.push_back("die");
    });
    hero.OnKill.AddListener([&](Destroyable* victim, Destroyable* killer) {
        EXPECT_EQ(victim, &enemy);
        EXPECT_EQ(killer, &hero);
        order.push_back("kill");
    });
    enemy.OnHit.AddListener([&](HitInfo&) { order.push_back("hit"); });
    HitInfo hit = MakeHit(enemy, 50, HitSource::Range, &hero);
    EXPECT_FLOAT_EQ(enemy.Hit(hit), 10);
    EXPECT_EQ(order, (std::vector<std::string>{"hit", "die", "kill"}));
    // Death drops the hit listeners, so whoever revives a unit has to add them again.
    EXPECT_EQ(enemy.OnHit.Count(), 0u);
    EXPECT_EQ(enemy.GetGameObject().Layer(), enemy.layerAfterDestroy);
    EXPECT_TRUE(enemy.GetGameObject().ActiveSelf());  // a unit stays for its death animation
}

// A plain amount takes its element from the weapon, or Physic when there is none. A Damage value
// keeps its own element even when a weapon of another element is passed.
TEST_F(CombatTest, HitInfoConstructorsTakeTheElementFromTheRightPlace) {
    BaseUnit& unit = MakeUnit(10);
    Data::Items::ShootWeaponParams fire;
    fire.Damage = Damage(20, ElementType::Fire);
    HitInfo plain(&unit, 5.0f);
    EXPECT_EQ(plain.Element, ElementType::Physic);
    EXPECT_EQ(plain.Source, HitSource::None);
    EXPECT_FALSE(plain.IsCritical);
    HitInfo fromWeapon(&unit, 5.0f, nullptr, true, &fire);
    EXPECT_EQ(fromWeapon.Element, ElementType::Fire);
    // The hit refers to the caller's params object itself, so that object must outlive the hit.
    EXPECT_EQ(fromWeapon.WeaponParams, &fire);
    HitInfo damageFamily(&unit, Damage(7, ElementType::Acid), &unit, false, &fire,
                         engine::Vector3{0, 0, 1}, 4);
    EXPECT_EQ(damageFamily.Element, ElementType::Acid);  // the given damage's element stays
    EXPECT_FLOAT_EQ(damageFamily.Damage, 7);
    EXPECT_FLOAT_EQ(damageFamily.PushForce, 4);
    EXPECT_EQ(damageFamily.Sender.Get(), &unit);
    // Each operator carries the element along: -3 * 2 / 4 gives -1.5, still Frost.
    const Damage d = -Damage(3, ElementType::Frost) * 2 / 4;
    EXPECT_FLOAT_EQ(d.Value, -1.5f);
    EXPECT_EQ(d.Element, ElementType::Frost);
}

}  // namespace CombatTests
