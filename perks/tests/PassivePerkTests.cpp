/*
 * Gives a hero passive perks through its ParamsManager and checks the outcome in health, maximum
 * health and the parameters read back by type. The fixture's Hero() has already run Init when a
 * perk is added, so AddPerk has to act on a live hero, while a later Play() or Ressurect() shows
 * whether held perks are put back. Frenzy also leaves a component among the hero's children, and a
 * replaced one needs frames to disappear.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/Ressurection.h"
#include "perks/AdditionParamsPerk.h"
#include "perks/FrenzyEffect.h"
#include "perks/FrenzyPerk.h"
#include "perks/HealPerk.h"
#include "perks/MaxHealthPerk.h"
#include "perks/ParamsPerk.h"
#include "perks/SoulEaterPerk.h"
#include "perks/tests/PerkFixture.h"

namespace PerkTests {
namespace {

class PassivePerkTest : public PerkTest {
protected:
    // With these numbers the bonus starts at 0.1 at half health and grows by up to 0.4 more as
    // health falls to zero: at 25 of 100 it is 0.1 + 0.4 x 0.5 = 0.3. Each call makes a new perk,
    // so a test that removes it later keeps the pointer.
    std::shared_ptr<Named<Data::Perks::FrenzyPerk>> Frenzy() {
        auto frenzy = MakePerk<Data::Perks::FrenzyPerk>("Frenzy");
        frenzy->frenzyEffect = engine::TemplateOf<FrenzyEffect>(engine::Templates::FromJson(
            engine::Json::parse(R"({"name": "Rage", "components": [{"type": "FrenzyEffect"}]})"),
            "Rage"));
        frenzy->type = ParamTypes::Damage;
        frenzy->startFrom = 0.5f;
        frenzy->startEffect = 0.1f;
        frenzy->maxEffect = 0.4f;
        return frenzy;
    }
    // Leaves out detached effects, which may still sit among the children until the frame ends.
    static size_t Effects(PlayerUnit& hero) {
        size_t n = 0;
        for (auto* e : hero.GetGameObject().GetComponentsInChildren<FrenzyEffect>(true))
            n += !e->Detached();
        return n;
    }
};

TEST_F(PassivePerkTest, SoulEaterHealsAShareOfTheVictimRoundedHalfToEvenAndAtLeastOne) {
    PlayerUnit& hero = Hero(40, {}, 1000);
    auto eater = MakePerk<Data::Perks::SoulEaterPerk>("Eater");
    eater->healValue = 0.05f;
    hero.ParamsManager()->AddPerk(eater);
    // 0.5 rounds to 0 and is lifted to 1, while 1.5 and 2.5 both give 2, which tells half-to-even
    // from rounding halves up.
    struct Case {
        float victimMax;
        float healed;
    } cases[] = {{10, 1}, {30, 2}, {50, 2}, {70, 4}, {200, 10}};  // 0.5, 1.5, 2.5, 3.5, 10
    for (const Case& c : cases) {
        // Far below the maximum of 1000, so the cap cuts off no heal.
        hero.Health.Value = 100;
        BaseEnemy& victim = Enemy({0, 0, 5}, c.victimMax);
        HitInfo kill = HitOn(victim, 1e6f, hero);
        victim.Hit(kill);
        ASSERT_FALSE(victim.IsAlive());
        EXPECT_FLOAT_EQ(hero.Health.Value, 100 + c.healed) << c.victimMax;
        engine::DestroyImmediate(victim.GetGameObject());
    }
}

TEST_F(PassivePerkTest, MaxHealthRaisesTheMaximumAndHealsTheGain) {
    PlayerUnit& hero = Hero(40, {}, 300);
    ASSERT_FLOAT_EQ(hero.Health.Max(), 300);
    auto tough = MakePerk<Data::Perks::MaxHealthPerk>("Tough");
    tough->healthValue = 0.33f;
    hero.ParamsManager()->AddPerk(tough);
    // 300 + 300 x 0.33 = 399, and current health rises by the same 99.
    EXPECT_FLOAT_EQ(hero.Health.Max(), 399);
    EXPECT_FLOAT_EQ(hero.Health.Value, 399);
    // Still held through a new run.
    Play(hero);
    EXPECT_FLOAT_EQ(hero.Health.Max(), 399);
    hero.ParamsManager()->RemovePerk(tough);
    EXPECT_FLOAT_EQ(hero.Health.Max(), 300);
}

TEST_F(PassivePerkTest, AHealIsTakenAtEveryOfferAndNeverHeld) {
    PlayerUnit& hero = Hero(40, {}, 100);
    auto heal = MakePerk<Data::Perks::HealPerk>("Heal");
    heal->healthAmount = 0.25f;
    ParamsManager& pm = *hero.ParamsManager();
    hero.Health.Value = 10;
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pm.IsPerkAvailable(heal));
        pm.AddPerk(heal);
        ASSERT_NE(pm.Perks(), nullptr);
        EXPECT_TRUE(pm.Perks()->empty());
    }
    // Each heal is a quarter of the maximum, 10 to 35 to 60; a quarter of the missing health would
    // end at 49.375.
    EXPECT_FLOAT_EQ(hero.Health.Value, 60);
}

TEST_F(PassivePerkTest, FrenzyGrowsAsHealthFallsAndHealingTakesItAway) {
    PlayerUnit& hero = Hero(40, {}, 100);
    hero.ParamsManager()->AddPerk(Frenzy());
    // Order matters: the row of 100 after 25 shows a heal removing the bonus, and 0 comes last
    // because it leaves the hero without health. The bonus is added to a base of 1, so 25 health
    // reads 1.3.
    struct Case {
        float health;
        float bonus;
    } cases[] = {{60, 0}, {50, 0.1f}, {25, 0.3f}, {100, 0}, {0, 0.5f}};
    for (const Case& c : cases) {
        const float now = hero.Health.Value;
        if (c.health < now) {
            HitInfo hit(&hero, now - c.health, nullptr);
            hero.Hit(hit);
        } else if (c.health > now) {
            hero.Heal(c.health - now, &hero, false);
        }
        ASSERT_FLOAT_EQ(hero.Health.Value, c.health);
        EXPECT_NEAR((*hero.ParamsManager())[ParamTypes::Damage], 1 + c.bonus, 1e-5f) << c.health;
    }
}

// The hero is rebuilt with a fresh record and fresh parameters at every run; a resurrection
// re-initialises it with the record it has.
TEST_F(PassivePerkTest, PerksHeldAcrossRunsAndAResurrectionActExactlyOnce) {
    PlayerUnit& hero = Hero(40, {}, 100);
    ParamsManager& pm = *hero.ParamsManager();
    auto frenzy = Frenzy();
    auto vitality = MakePerk<Data::Perks::AdditionParamsPerk>("Vitality");
    vitality->paramType = AdditionParamsType::Health;
    vitality->value = 40;
    vitality->MaxStack = 2;
    auto power = MakePerk<Data::Perks::ParamsPerk>("Power");
    power->params = {{ParamTypes::ShootSpeed, 0.5f}};
    pm.AddPerk(frenzy);
    pm.AddPerk(vitality);
    pm.AddPerk(vitality);
    pm.AddPerk(power);
    // Two stacks of 40 on a base of 100.
    EXPECT_FLOAT_EQ(hero.Health.Max(), 180);
    auto& resurrection = engine::GameObject::Create("Ressurection").AddComponent<Ressurection>();

    struct Step {
        const char* what;
        float healthBefore;  // the hero is brought to this before the step
    } steps[] = {{"play", 100}, {"play", 30}, {"play", 180}, {"resurrect", 0}, {"play", 20}};
    for (const Step& s : steps) {
        // Only lowers health. The third step asks for 180, which the heal closing the step before
        // has already restored, so no hit is sent.
        if (s.healthBefore < hero.Health.Value) {
            HitInfo hit(&hero, hero.Health.Value - s.healthBefore, nullptr);
            hero.Hit(hit);
        }
        if (std::string(s.what) == "play") Play(hero);
        else resurrection.Ressurect(&hero);
        Frames(2);  // the replaced effects are gone at the end of the frame
        SCOPED_TRACE(s.what);
        EXPECT_FLOAT_EQ(hero.Health.Max(), 180);
        // The additions live in the unit's record. A new run must fill a fresh record again, while
        // a resurrection must not add to the one it keeps, which would read 160.
        EXPECT_FLOAT_EQ(hero.UnitInfo().AdditionValue(AdditionParamsType::Health), 80);
        EXPECT_EQ(Effects(hero), 1u);
        // Counts detached effects too, so this fails if a replaced one was let go but not
        // destroyed.
        EXPECT_EQ(hero.GetGameObject().GetComponentsInChildren<FrenzyEffect>(true).size(), 1u);
        EXPECT_NEAR(pm[ParamTypes::ShootSpeed], 1.5f, 1e-5f);
        // Full health: no bonus. At 50 % exactly one start bonus, not one per run.
        EXPECT_NEAR(pm[ParamTypes::Damage], 1, 1e-5f);
        HitInfo half(&hero, 90, nullptr);
        hero.Hit(half);
        EXPECT_NEAR(pm[ParamTypes::Damage], 1.1f, 1e-5f);
        hero.Heal(90, &hero, false);
        EXPECT_NEAR(pm[ParamTypes::Damage], 1, 1e-5f);
    }
    pm.RemovePerk(frenzy);
    // Takes back one of the two stacks, which is why the maximum ends at 140 and not 100.
    pm.RemovePerk(vitality);
    Frames(1);
    EXPECT_EQ(Effects(hero), 0u);
    EXPECT_FLOAT_EQ(hero.Health.Max(), 140);
}

}  // namespace
}  // namespace PerkTests
