/*
 * Takes shields through their life: initialised with or without an owner, hit, and brought down by
 * damage, by Die or by a room change. A shield with an owner lends it armour, and whichever end
 * comes first must give that back once. The fixture places a map before any shield is made,
 * because shields join its room event when they are initialised. Tests that expect a shield to
 * vanish hold it by handle and let a frame pass before checking.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/ShieldObject.h"
#include "combat/tests/BattleMap.h"
#include "combat/tests/CombatFixture.h"

namespace CombatTests {

class ShieldObjectTest : public CombatTest {
protected:
    // Shields stand in a battle's room.
    void SetUp() override {
        CombatTest::SetUp();
        map = &PlaceMap();
    }
    ShieldObject& MakeShield(float health, BaseUnit* owner = nullptr, float armor = 0,
                             bool unbreakable = false) {
        engine::GameObject& go = engine::GameObject::Create("Shield");
        ShieldObject& s = go.AddComponent<ShieldObject>();
        s.unbreakable = unbreakable;
        s.Health.SetMax(health);
        s.SetTeam(1);
        // The armour value is passed on just when there is an owner; without one the argument has
        // no effect.
        if (owner)
            s.Init(owner, armor);
        else
            s.Init();
        return s;
    }
    static float Armor(const BaseUnit& u) { return (*u.ParamsManager())[ParamTypes::Armor]; }

    Game::MapInfo* map = nullptr;
};

TEST_F(ShieldObjectTest, AResurrectionShieldMakesItsOwnerResistEveryHitUntilItFalls) {
    BaseUnit& hero = MakeUnit(100);
    ShieldObject& shield = MakeShield(10, &hero, 1);
    EXPECT_FLOAT_EQ(Armor(hero), 1);
    // Armour of 1 resists ranged and melee hits alike, so both return 0 and show the resist text.
    for (HitSource source : {HitSource::Range, HitSource::Melee}) {
        HitInfo hit = MakeHit(hero, 40, source);
        EXPECT_EQ(hero.Hit(hit), 0);
    }
    EXPECT_EQ(CountShown("<resist>"), 2);
    EXPECT_FLOAT_EQ(hero.Health.Value, 100);
    shield.Die(&shield);
    EXPECT_FLOAT_EQ(Armor(hero), 0);
    HitInfo hit = MakeHit(hero, 40, HitSource::Range);
    EXPECT_FLOAT_EQ(hero.Hit(hit), 40);
}

TEST_F(ShieldObjectTest, AnUnbreakableShieldTakesNoDamageAndRaisesNoHit) {
    ShieldObject& shield = MakeShield(50, nullptr, 0, true);
    int hits = 0;
    shield.OnHit.AddListener([&](HitInfo&) { ++hits; });
    HitInfo hit = MakeHit(shield, 500, HitSource::Range);
    EXPECT_EQ(shield.Hit(hit), 0);
    EXPECT_EQ(hits, 0);
    EXPECT_FLOAT_EQ(shield.Health.Value, 50);
}

TEST_F(ShieldObjectTest, AThrownWallTakesItsMaximumFromTheThrowersHealthParameter) {
    BaseUnit& thrower = MakeUnit(100);
    thrower.ParamsManager()->AddParams(ParamTypes::Health, 0.5f);  // 1 -> 1.5
    engine::GameObject& go = engine::GameObject::Create("Wall");
    ShieldObject& wall = go.AddComponent<ShieldObject>();
    wall.BaseMaxHealth = 100;
    // The thrower's factor is applied to the wall's own base, 100 x 1.5 = 150; the thrower's 100
    // health plays no part.
    wall.SetMaxHealthFrom(&thrower);
    wall.Init();
    EXPECT_FLOAT_EQ(wall.Health.Max(), 150);
    EXPECT_FLOAT_EQ(wall.Health.Value, 150);
}

TEST_F(ShieldObjectTest, EveryShieldFallsWhenTheNextRoomBegins) {
    BaseUnit& hero = MakeUnit(100);
    std::vector<engine::Handle<ShieldObject>> shields;
    // The first of the three has an owner, so the armour check after the room change covers that
    // one.
    for (int i = 0; i < 3; ++i) shields.emplace_back(&MakeShield(10, i == 0 ? &hero : nullptr, 1));
    NextRoom();
    Frames(1);
    for (auto& s : shields) EXPECT_FALSE(s);
    EXPECT_FLOAT_EQ(Armor(hero), 0);
    // The dead shields no longer listen.
    EXPECT_EQ(map->OnRoomChange.Count(), 0u);
    NextRoom();
}

TEST_F(ShieldObjectTest, AShieldKeptThroughRoomChangesFallsOnlyToDamage) {
    ShieldObject& kept = MakeShield(10);
    kept.KeepThroughRoomChanges();
    engine::Handle<ShieldObject> shield(&kept);
    NextRoom();
    Frames(1);
    ASSERT_TRUE(shield);
    // A new life of the shield does not hear rooms either.
    shield->Init();
    NextRoom();
    Frames(1);
    ASSERT_TRUE(shield);
    EXPECT_EQ(map->OnRoomChange.Count(), 0u);
    // 20 damage against 10 health brings it down, so the plain reference must not be used
    // afterwards.
    HitInfo hit = MakeHit(*shield, 20, HitSource::Range);
    shield->Hit(hit);
    Frames(1);
    EXPECT_FALSE(shield);
}

TEST_F(ShieldObjectTest, AShieldThatOutlivesItsMapFallsWithoutTouchingIt) {
    engine::Handle<ShieldObject> shield(&MakeShield(10));
    engine::DestroyImmediate(map->GetGameObject());
    shield->Die(nullptr);
    Frames(1);
    EXPECT_FALSE(shield);
    NextRoom();  // a later map never knew it
}

// Three ends reach the same shield within one frame, before it is removed. The first one takes the
// armour from 1 to 0; a second return would make it -1.
TEST_F(ShieldObjectTest, AShieldShotDownThenTimedOutThenLeftBehindGivesTheArmourBackOnce) {
    BaseUnit& hero = MakeUnit(100);
    ShieldObject& shield = MakeShield(10, &hero, 1);
    int deaths = 0;
    shield.OnDie.AddListener([&](Destroyable*, Destroyable*) { ++deaths; });
    HitInfo hit = MakeHit(shield, 25, HitSource::Range);
    shield.Hit(hit);          // shot down
    shield.Die(&shield);      // its resurrection timer runs out
    NextRoom();  // and the room ends in the same frame
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(Armor(hero), 0);
    Frames(1);
    HitInfo later = MakeHit(hero, 40, HitSource::Range);
    EXPECT_FLOAT_EQ(hero.Hit(later), 40);  // not doubled by a negative armour
}

}  // namespace CombatTests
