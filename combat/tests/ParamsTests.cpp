/*
 * Checks that a unit's parameters are defaults plus added deltas, and that perks stack, unlock
 * each other and survive a new Init. Deltas go in through AddParams or a perk's hooks and are read
 * back through the manager's index operator or the unit's maximums. Init returns the parameters to
 * their defaults, after which held perks add their share again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/tests/CombatFixture.h"
#include "perks/BasePerk.h"
#include "perks/Perks.h"

namespace CombatTests {

TEST_F(CombatTest, FreshParametersStartFromTheirDefaults) {
    BaseUnit& unit = MakeUnit(100);
    const ParamsManager& pm = *unit.ParamsManager();
    struct Case {
        ParamTypes type;
        float start;
    };
    // Parameters that start at 1 act as factors, so a delta of 0.2 means 20 % more; chances and
    // armour start at 0 and are the sum of their deltas.
    const Case cases[] = {
        {ParamTypes::Health, 1},     {ParamTypes::MoveSpeed, 1},      {ParamTypes::Damage, 1},
        {ParamTypes::ShootSpeed, 1}, {ParamTypes::CriticalChance, 0}, {ParamTypes::DodgeChance, 0},
        {ParamTypes::Armor, 0},      {ParamTypes::BulletSpeed, 1},    {ParamTypes::Shield, 1},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(pm[c.type], c.start) << static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(pm.GetResist(ElementType::Fire), 0);
}

TEST_F(CombatTest, DeltasAddUpAndInitDropsThem) {
    BaseUnit& unit = MakeUnit(100);
    ParamsManager& pm = *unit.ParamsManager();
    pm.AddParams(ParamTypes::Damage, 0.2f);
    pm.AddParams(ParamValue(ParamTypes::Damage, 0.2f));
    pm.AddParams(-ParamValue(ParamTypes::Damage, 0.2f));
    // 1 + 0.2 + 0.2 - 0.2: a negated ParamValue takes back what the same value added, whichever
    // overload added it.
    EXPECT_FLOAT_EQ(pm[ParamTypes::Damage], 1.2f);
    const std::vector<ParamValue> talents = {{ParamTypes::MoveSpeed, 0.1f},
                                             {ParamTypes::Armor, 0.3f}};
    pm.AddParams(talents);
    // An empty list is accepted and changes nothing.
    pm.AddParams(std::span<const ParamValue>());
    EXPECT_FLOAT_EQ(pm[ParamTypes::MoveSpeed], 1.1f);
    EXPECT_FLOAT_EQ(pm[ParamTypes::Armor], 0.3f);
    unit.Init();
    EXPECT_FLOAT_EQ(pm[ParamTypes::Damage], 1);
    EXPECT_FLOAT_EQ(pm[ParamTypes::Armor], 0);
    // The manager outlives Init, so a reference such as pm stays usable across lives.
    EXPECT_EQ(unit.ParamsManager(), &pm);  // found again, not attached twice
}

TEST_F(CombatTest, HealthDeltasRefreshTheMaximumAtOnceShieldOnlyOnRefresh) {
    BaseUnit& unit = MakeUnit(200, 40);
    ParamsManager& pm = *unit.ParamsManager();
    pm.AddParams(ParamTypes::Health, 0.5f);
    EXPECT_FLOAT_EQ(unit.Health.Max(), 300);
    EXPECT_FLOAT_EQ(unit.Health.Value, 200);  // current values are not changed
    pm.AddParams(ParamTypes::Shield, 0.5f);
    EXPECT_FLOAT_EQ(unit.Shield.Max(), 40);
    unit.RefreshMaxHealth();
    EXPECT_FLOAT_EQ(unit.Shield.Max(), 60);
    unit.RefreshMaxHealth();  // the base is taken once
    // Worked out from the base 200 again, 200 x 1.5; taking the current 300 as the base would give
    // 450.
    EXPECT_FLOAT_EQ(unit.Health.Max(), 300);
    // The factor becomes 1 + 0.5 - 5 = -3.5, which would make the maximum -700 without the lower
    // limit.
    pm.AddParams(ParamTypes::Health, -5);
    EXPECT_FLOAT_EQ(unit.Health.Max(), 1);  // never below 1
}

// Counts its hook calls and moves Damage by 0.1 in each, so a test sees both that a hook ran and
// what it did to the parameters.
class TestPerk : public Data::Perks::BasePerk {
public:
    explicit TestPerk(std::string n, int maxStack = 1) : name(std::move(n)) { MaxStack = maxStack; }
    const std::string& Name() const override { return name; }
    void Add(ParamsManager& pm) override {
        ++added;
        pm.AddParams(ParamTypes::Damage, 0.1f);
    }
    void Remove(ParamsManager& pm) override {
        ++removed;
        pm.AddParams(ParamTypes::Damage, -0.1f);
    }
    void ReInit(ParamsManager& pm) override {
        ++reinits;
        pm.AddParams(ParamTypes::Damage, 0.1f);
    }
    std::string name;
    int added = 0, removed = 0, reinits = 0;
};

TEST_F(CombatTest, PerksStackUpToTheirMaximumAndNeedTheirRequirement) {
    BaseUnit& unit = MakeUnit(100);
    ParamsManager& pm = *unit.ParamsManager();
    EXPECT_EQ(pm.Perks(), nullptr);
    auto twice = std::make_shared<TestPerk>("Twice", 2);
    auto chained = std::make_shared<TestPerk>("Chained");
    // A different object from the "Base" added later, so the requirement has to match by name, not
    // by pointer.
    chained->Requirement = std::make_shared<TestPerk>("Base");
    auto never = std::make_shared<TestPerk>("Never", 0);
    EXPECT_FALSE(pm.IsPerkAvailable(chained));  // also for a unit without perks
    EXPECT_FALSE(pm.IsPerkAvailable(never));
    EXPECT_FALSE(pm.IsPerkAvailable(nullptr));

    pm.AddPerk(twice);
    pm.AddPerk(std::make_shared<TestPerk>("Twice", 2));  // another copy of the same perk
    // A third "Twice" is over the maximum of 2 and is ignored. The second stack went to the other
    // copy, so this object's Add ran once.
    pm.AddPerk(twice);
    ASSERT_NE(pm.Perks(), nullptr);
    EXPECT_EQ(pm.Perks()->size(), 2u);
    EXPECT_FALSE(pm.IsPerkAvailable(twice));
    EXPECT_EQ(twice->added, 1);
    EXPECT_FALSE(pm.IsPerkAvailable(chained));
    pm.AddPerk(std::make_shared<TestPerk>("Base"));
    EXPECT_TRUE(pm.IsPerkAvailable(chained));

    auto catalogue = std::make_shared<Data::Perks::Perks>();
    auto common = std::make_shared<TestPerk>("Common");
    common->Rarity = Data::Items::Rarity::Type::Common;
    for (auto* p : {twice.get(), chained.get(), never.get()}) p->Rarity = Data::Items::Rarity::Type::Rare;
    // Common fails on rarity, twice is full and never allows no stack; chained is left because
    // "Base" is held by now.
    catalogue->Items = {twice, common, chained, never};
    Data::Perks::Perks::SetInstance(catalogue);
    auto offered = pm.GetAvailablePerks(Data::Items::Rarity::Type::Rare);
    // Cleared before the assertion below, which leaves the test on failure and would let the
    // global catalogue reach later tests.
    Data::Perks::Perks::SetInstance(nullptr);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], chained);

    // Init drops the deltas and lets every held perk hook up again.
    unit.Init();
    EXPECT_EQ(twice->reinits, 1);
    // Three held perks, two "Twice" and one "Base", give 1 + 3 x 0.1; deltas kept through Init
    // would make it 1.6.
    EXPECT_NEAR(pm[ParamTypes::Damage], 1.3f, 1e-5f);
    pm.RemovePerk(twice);
    EXPECT_EQ(twice->removed, 1);
    EXPECT_EQ(pm.Perks()->size(), 2u);
    // One of the two stacks is gone, so there is room below the maximum again.
    EXPECT_TRUE(pm.IsPerkAvailable(twice));
}

}  // namespace CombatTests
