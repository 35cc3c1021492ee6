// Parameters of each preset kind: how the roll value, the level and the rarity enter them.

#include <gtest/gtest.h>

#include <cmath>

#include "ItemTestKit.h"
#include "items/Armor.h"
#include "items/Backpack.h"
#include "items/Weapon.h"
#include "platform/core/Random.h"

using namespace Data::Items;
using namespace Data::Items::testkit;

namespace {

// Seeds the generator before each test, so that the checks on random rolls see the same sequence
// in every run.
class ItemPresetTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(1234); }
};

// With fixed ranges only the level moves a base parameter; the rarity never does (these
// presets have no bonus pools, so rarities roll no bonus).
TEST_F(ItemPresetTest, BaseParametersByLevelAndRarity) {
    // R takes the two ends of a range. With equal ends the roll value has no effect, which leaves
    // level and rarity as the only inputs that could change the results.
    auto weapon = Preset<WeaponPreset>("W");
    weapon->DPS = R(120, 120, 1);
    weapon->Cooldown = R(0.5f, 0.5f, 1);
    weapon->Bullets = R(3, 3, 1);
    weapon->BurstVolume = R(2, 2, 1);
    weapon->BurstInterval = R(0.05f, 0.05f, 1);
    weapon->BaseElement = Game::ElementType::Frost;
    weapon->Penetrating = 2;
    weapon->Ricochets = 1;
    auto armor = Preset<ArmorPreset>("A");
    armor->health = R(250, 250, 1);
    armor->moveSpeed = R(5.5f, 5.5f, 1);
    auto backpack = Preset<BackpackPreset>("B");
    backpack->health = R(25, 25, 1);
    backpack->shield = R(75, 75, 1);
    backpack->shieldReloadTime = R(3, 3, 1);
    backpack->shieldReloadDelay = R(2, 2, 1);

    struct Case {
        int level;
        float damage;  // 120 * 0.5 / 3 / 2 = 10 at level 1
        int armorHealth;
        int packHealth, packShield;
    };
    // The level factor is 1 + 0.2 * (level - 1). Level 4 gives 1.6, so 10 damage becomes 16, 250
    // health 400, 25 health 40 and 75 shield 120.
    const Case cases[] = {
        {1, 10.0f, 250, 25, 75},  {2, 12.0f, 300, 30, 90},
        {3, 14.0f, 350, 35, 105}, {6, 20.0f, 500, 50, 150},  // level 6 doubles
        {4, 16.0f, 400, 40, 120},
    };
    for (const Case& c : cases) {
        for (int rarity = 0; rarity < Rarity::Count; ++rarity) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " rarity " + std::to_string(rarity));
            auto r = static_cast<Rarity::Type>(rarity);
            auto w = std::dynamic_pointer_cast<Weapon>(weapon->Create(0.5f, c.level, r));
            ASSERT_TRUE(w);
            // Damage is computed from dps, cooldown, bullets and burst in floats, so it is
            // compared with a tolerance, while values copied from fixed ranges are compared more
            // strictly.
            EXPECT_NEAR(w->Params.Damage.Value, c.damage, 1e-4f);
            EXPECT_EQ(w->Params.Damage.Element, Game::ElementType::Frost);
            EXPECT_FLOAT_EQ(w->Params.Cooldown, 0.5f);
            EXPECT_EQ(w->Params.Bullets, 3);
            EXPECT_EQ(w->Params.BurstVolume, 2);
            EXPECT_EQ(w->Params.Penetrating, 2);
            EXPECT_EQ(w->Params.Ricochets, 1);
            EXPECT_EQ(w->ItemLevel, c.level);
            EXPECT_EQ(w->Rarity, r);
            EXPECT_EQ(w->ItemPresetName(), "W");
            // Shows that the rarity loop adds nothing on its own: without bonus pools even the
            // highest rarity has no bonus that could alter the parameters.
            EXPECT_TRUE(w->Bonuses.empty());

            auto a = std::dynamic_pointer_cast<Armor>(armor->Create(0.5f, c.level, r));
            ASSERT_TRUE(a);
            EXPECT_EQ(a->Type, Item::ItemType::Armor);
            EXPECT_EQ(a->Health, c.armorHealth);
            EXPECT_FLOAT_EQ(a->MoveSpeed, 5.5f);  // speed does not grow with the level

            auto b = std::dynamic_pointer_cast<Backpack>(backpack->Create(0.5f, c.level, r));
            ASSERT_TRUE(b);
            EXPECT_EQ(b->Type, Item::ItemType::Backpack);
            EXPECT_EQ(b->Health, c.packHealth);
            EXPECT_EQ(b->Shield, c.packShield);
            EXPECT_FLOAT_EQ(b->ShieldReloadTime, 3.0f);
            EXPECT_FLOAT_EQ(b->ShieldReloadDelay, 2.0f);
        }
    }
}

// Health rounds to the nearest integer with halves going to the even neighbour.
TEST_F(ItemPresetTest, HealthRoundsHalfToEven) {
    struct Case {
        float health;
        int level;
        int expected;
    };
    // 12.5 and 13.5 are exact halves and go to 12 and 14; rounding halves up would give 13 for the
    // first. 12.6 rules out plain truncation. In the last case 10.625 * 1.2 = 12.75, so rounding
    // comes after the level factor; rounding first would give 11 * 1.2 = 13.2.
    const Case cases[] = {
        {12.5f, 1, 12}, {13.5f, 1, 14}, {0.5f, 1, 0},     {2.5f, 1, 2},
        {12.4f, 1, 12}, {12.6f, 1, 13}, {10.625f, 2, 13},  // 12.75 after scaling
    };
    for (const Case& c : cases) {
        auto armor = Preset<ArmorPreset>("A");
        armor->health = R(c.health, c.health, 1);
        auto a =
            std::dynamic_pointer_cast<Armor>(armor->Create(0.5f, c.level, Rarity::Type::Common));
        EXPECT_EQ(a->Health, c.expected) << c.health << " at level " << c.level;
    }
}

// Damage is solved last, from the dps and the parameters already rolled. With a cooldown of 0.8 it
// is 90 * 0.8 / 2 bullets * 1.2 for level 2 = 43.2, and 43.2 * 2 / 0.8 gives back 108 dps.
TEST_F(ItemPresetTest, FixedDpsGivesDamageFromTheOtherParameters) {
    auto weapon = Preset<WeaponPreset>("W");
    weapon->DPS = R(90, 90, 3);
    weapon->Cooldown = R(0.4f, 1.2f, 1);  // still rolls
    weapon->Bullets = R(2, 2, 1);
    // The cooldown differs from draw to draw, so the relation is checked on many weapons and not
    // on one lucky roll.
    for (int i = 0; i < 50; ++i) {
        auto w = std::dynamic_pointer_cast<Weapon>(weapon->Create(0.3f, 2, Rarity::Type::Common));
        float cd = w->Params.Cooldown;
        EXPECT_GE(cd, 0.4f);
        EXPECT_LE(cd, 1.2f);
        // The burst volume keeps its default of one shot, so only the two bullets divide the
        // damage.
        EXPECT_NEAR(w->Params.Damage.Value, 90.0f * cd / 2.0f * 1.2f, 1e-3f);
        // So the dps itself does not depend on the cooldown roll.
        EXPECT_NEAR(w->Params.DPS(), 90.0f * 1.2f, 1e-3f);
    }
}

// A high roll makes a generally stronger weapon; each parameter still varies.
TEST_F(ItemPresetTest, RollValueSteersRolledParameters) {
    auto weapon = Preset<WeaponPreset>("W");
    weapon->DPS = R(50, 150, 4);
    // A second free range makes the dps share the roll value with another parameter instead of
    // being the only one that can vary.
    weapon->Range = R(5, 15, 1);
    float lowSum = 0, highSum = 0;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        auto lo = std::dynamic_pointer_cast<Weapon>(weapon->Create(0.1f, 1, Rarity::Type::Common));
        auto hi = std::dynamic_pointer_cast<Weapon>(weapon->Create(0.9f, 1, Rarity::Type::Common));
        for (const auto* w : {lo.get(), hi.get()}) {
            // At level 1 the factor is 1, so the ends of the range hold unscaled; the small slack
            // covers float error from going through damage and back.
            EXPECT_GE(w->Params.DPS(), 50.0f - 1e-3f);
            EXPECT_LE(w->Params.DPS(), 150.0f + 1e-3f);
        }
        lowSum += lo->Params.DPS();
        highSum += hi->Params.DPS();
    }
    // Placed directly in 50 to 150, roll values 0.1 and 0.9 would mean 60 and 140 dps. Single
    // weapons may stray, so only the averages must lie in the lowest and highest quarter.
    EXPECT_LT(lowSum / n, 75.0f);
    EXPECT_GT(highSum / n, 125.0f);
}

// A burst of n shots must satisfy (n + 1) * interval <= cooldown; otherwise the interval shrinks
// to cooldown / (n + 1). For two shots at 0.1 s the need is 0.3 s, more than the 0.25 s cooldown,
// so the interval becomes 0.25 / 3. Dividing by n + 1 leaves one more interval of pause before the
// next burst.
TEST_F(ItemPresetTest, BurstAlwaysFitsInTheCooldown) {
    struct Case {
        float cooldown, interval;
        int burst;
        float expected;
    };
    const Case cases[] = {
        {0.3f, 0.1f, 3, 0.075f},  // 0.3 < 0.4: squeezed to 0.3 / 4
        {1.0f, 0.1f, 3, 0.1f},    // fits already
        {0.2f, 0.1f, 1, 0.1f},    // a single shot has no burst to fit
        {0.25f, 0.1f, 2, 0.25f / 3},
    };
    for (const Case& c : cases) {
        auto weapon = Preset<WeaponPreset>("W");
        weapon->Cooldown = R(c.cooldown, c.cooldown, 1);
        weapon->BurstInterval = R(c.interval, c.interval, 1);
        // Ranges hold floats even for counts; the value is rounded to an integer when it is
        // written to the parameters.
        weapon->BurstVolume = R(static_cast<float>(c.burst), static_cast<float>(c.burst), 1);
        auto w = std::dynamic_pointer_cast<Weapon>(weapon->Create(0.5f, 1, Rarity::Type::Common));
        EXPECT_FLOAT_EQ(w->Params.BurstInterval, c.expected);
    }
}

TEST_F(ItemPresetTest, CountsRoundToNearestEven) {
    struct Case {
        float value;
        int expected;
    };
    // 2.5 and 3.5 both go to the even neighbour, 2 and 4. 1.51 giving 2 rules out truncation, and
    // 2.49 stays below the half.
    for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{2.49f, 2}, Case{1.51f, 2}, Case{4.0f, 4}}) {
        // A fresh struct for each case keeps a count written by the previous case from passing the
        // check.
        ShootWeaponParams p;
        WeaponPreset::SetValue(WeaponPreset::ParamType::Bullets, c.value, p);
        WeaponPreset::SetValue(WeaponPreset::ParamType::BurstVolume, c.value, p);
        EXPECT_EQ(p.Bullets, c.expected) << c.value;
        EXPECT_EQ(p.BurstVolume, c.expected) << c.value;
    }
    ShootWeaponParams p;
    // Dps is not stored: it only enters through the damage derived from it. The damage therefore
    // keeps the 50 a new struct starts with.
    WeaponPreset::SetValue(WeaponPreset::ParamType::DPS, 999, p);
    EXPECT_FLOAT_EQ(p.Damage.Value, 50.0f);  // DPS writes nothing
}

TEST(ItemRollTest, RollStaysInItsWindow) {
    engine::Random::Seed(7);
    struct Case {
        float target, delta, lo, hi;
    };
    // The window is target +- delta cut to 0..1. For 0.05 +- 0.25 the lower end -0.2 becomes 0,
    // and for 0.9 +- 0.25 the upper end 1.15 becomes 1. The last row has no width, so the roll
    // must equal its target.
    const Case cases[] = {{0.5f, 0.1f, 0.4f, 0.6f},
                          {0.05f, 0.25f, 0.0f, 0.3f},
                          {0.9f, 0.25f, 0.65f, 1.0f},
                          {0.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        for (int i = 0; i < 200; ++i) {
            float r = ItemCreator::Roll(c.target, c.delta);
            EXPECT_GE(r, c.lo);
            EXPECT_LE(r, c.hi);
        }
    }
    // The weighted form: delta = edge * e^(-4.76356 * share) * 10.0011. A full share gives a
    // window of about 0.0855 * edge; a target of 0 always rolls 0.
    for (int i = 0; i < 200; ++i) {
        float r = ItemCreator::Roll(0.4f, 1.0f, 1.0f);
        // The share is 1 / 1 and the edge 0.4, so the roll stays within about 0.034 of the target.
        // The factor is rounded up a little to leave room for float error.
        EXPECT_NEAR(r, 0.4f, 0.4f * 0.0856f);
        // The edge is the distance to the nearer end of 0..1, here 0, so the window has no width
        // whatever the share.
        EXPECT_EQ(ItemCreator::Roll(0.0f, 1.0f, 3.0f), 0.0f);
    }
    // A target above one half measures its edge from 1.
    for (int i = 0; i < 200; ++i)
        EXPECT_NEAR(ItemCreator::Roll(0.8f, 2.0f, 2.0f), 0.8f, 0.2f * 0.0856f);
}

// A roll above the target lowers the next target and a roll below raises it, so the parameters of
// one item balance out. Here 0.7 against 0.5, with weight 1 of 4, gives 0.5 - 0.025 = 0.475.
TEST(ItemRollTest, RunningTargetUpdate) {
    // rollValue - (r - rollValue) * rollValue * (weight / S)
    EXPECT_FLOAT_EQ(ItemCreator::NextTarget(0.5f, 0.7f, 1.0f, 4.0f), 0.5f - 0.2f * 0.5f * 0.25f);
    // A roll that hits its target leaves it unchanged.
    EXPECT_FLOAT_EQ(ItemCreator::NextTarget(0.5f, 0.5f, 1.0f, 4.0f), 0.5f);
    // The correction is multiplied by the target, so a target of 0 stays 0 whatever was rolled.
    EXPECT_FLOAT_EQ(ItemCreator::NextTarget(0.0f, 0.3f, 1.0f, 1.0f), 0.0f);
}

}  // namespace
