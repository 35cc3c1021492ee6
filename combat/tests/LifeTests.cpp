#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/Dot.h"
#include "combat/Hot.h"
#include "combat/ParamBuff.h"
#include "combat/tests/CombatFixture.h"

namespace CombatTests {

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();
}  // namespace

// Hostile amounts from content or a faulty weapon: health and shield stay finite and within
// their bounds, and the unit can still be killed afterwards.
TEST_F(CombatTest, BadHitAndHealAmountsLeaveHealthAndShieldInBounds) {
    struct Case {
        const char* name;
        bool heal;
        float amount;
        HitSource source;
        bool overHealth;
        float shield;
        float expHealth, expShield;
        bool warned;
    };
    const Case cases[] = {
        {"negative hit", false, -50, HitSource::None, false, 0, 50, 0, false},
        {"negative hit on a shield", false, -50, HitSource::None, false, 20, 50, 20, false},
        {"NaN hit", false, kNaN, HitSource::None, false, 0, 50, 0, true},
        {"NaN hit with a source", false, kNaN, HitSource::Range, false, 20, 50, 20, true},
        {"infinite hit", false, kInf, HitSource::None, false, 0, 50, 0, true},
        {"minus infinite hit", false, -kInf, HitSource::None, false, 20, 50, 20, true},
        {"NaN heal", true, kNaN, HitSource::None, false, 0, 50, 0, true},
        {"infinite over-heal", true, kInf, HitSource::None, true, 0, 50, 0, true},
        {"negative heal", true, -20, HitSource::None, false, 0, 50, 0, false},
        {"huge over-heals", true, 3e38f, HitSource::None, true, 0, kMax, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        BaseUnit& unit = MakeUnit(100, c.shield);
        unit.Health.Value = 50;
        int deaths = 0;
        unit.OnDie.AddListener([&](Destroyable*, Destroyable*) { ++deaths; });
        for (int twice = 0; twice < 2; ++twice) {
            if (c.heal) {
                unit.Heal(c.amount, nullptr, c.overHealth);
            } else {
                HitInfo hit = MakeHit(unit, c.amount, c.source);
                const float dealt = unit.Hit(hit);
                EXPECT_TRUE(std::isfinite(dealt));
                EXPECT_GE(dealt, 0);
            }
        }
        EXPECT_FLOAT_EQ(unit.Health.Value, c.expHealth);
        EXPECT_FLOAT_EQ(unit.Shield.Value, c.expShield);
        // One line for the first bad amount, none for the repeat.
        EXPECT_EQ(log->Count(engine::LogLevel::Warning), c.warned ? 1 : 0);
        HitInfo kill = MakeHit(unit, kMax, HitSource::None);
        unit.Hit(kill);
        EXPECT_EQ(deaths, 1);
        EXPECT_FLOAT_EQ(unit.Health.Value, 0);
    }
}

// Each way a death can be reached twice in one life pays it once; Init starts the next life,
// which can end once again.
TEST_F(CombatTest, DieActsOncePerLife) {
    enum class Again { HitFromHitListener, DieAfterKillingHit, DieFromDeathListener, DieOutright };
    const Again cases[] = {Again::HitFromHitListener, Again::DieAfterKillingHit,
                           Again::DieFromDeathListener, Again::DieOutright};
    for (Again again : cases) {
        SCOPED_TRACE(static_cast<int>(again));
        BaseUnit& hero = MakeUnit(100, 0, 0, "Hero");
        BaseUnit& enemy = MakeUnit(100, 0, 1, "Enemy");
        int deaths = 0, kills = 0;
        hero.OnKill.AddListener([&](Destroyable*, Destroyable*) { ++kills; });
        enemy.OnDie.AddListener([&](Destroyable*, Destroyable*) {
            ++deaths;
            if (again == Again::DieFromDeathListener) enemy.Die(&hero);
        });
        for (int life = 1; life <= 2; ++life) {
            SCOPED_TRACE(life);
            if (life == 2) {
                enemy.Init();
                EXPECT_FALSE(enemy.HasDied());
                EXPECT_TRUE(enemy.IsActive());
            }
            // Die removed every hit listener, so it is added in each life.
            bool inListener = false;
            enemy.OnHit.AddListener([&](HitInfo&) {
                if (again != Again::HitFromHitListener || inListener) return;
                inListener = true;
                HitInfo second = MakeHit(enemy, 1000, HitSource::None, &hero);
                enemy.Hit(second);
            });
            if (again == Again::DieOutright) {
                enemy.Die(&hero);
                enemy.Die(&hero);
                HitInfo after = MakeHit(enemy, 1000, HitSource::None, &hero);
                EXPECT_FLOAT_EQ(enemy.Hit(after), 0);
            } else {
                // Not a kill by itself in the listener case; the listener's hit kills.
                HitInfo hit = MakeHit(enemy, again == Again::HitFromHitListener ? 10 : 1000,
                                      HitSource::None, &hero);
                enemy.Hit(hit);
                if (again == Again::DieAfterKillingHit) enemy.Die(&hero);
            }
            EXPECT_TRUE(enemy.HasDied());
            EXPECT_FALSE(enemy.IsActive());
            EXPECT_EQ(deaths, life);
            EXPECT_EQ(kills, life);
        }
    }
}

// The recharger must be held back by hits in every life, not only the first.
TEST_F(CombatTest, ASecondLifeRechargesItsShieldAsTheFirst) {
    engine::GameObject& go = engine::GameObject::Create("Unit");
    BaseUnit& unit = go.AddComponent<BaseUnit>();
    unit.Health.SetMax(1000);
    unit.Shield.SetMax(10);
    unit.Shield.ReloadDelay = 1;
    unit.Shield.ReloadTime = 2;
    for (int life = 1; life <= 3; ++life) {
        SCOPED_TRACE(life);
        unit.Init();
        HitInfo breaker = MakeHit(unit, 10, HitSource::None);
        unit.Hit(breaker);
        ASSERT_FLOAT_EQ(unit.Shield.Value, 0);
        // Under fire: a small hit every half second for three seconds.
        for (int i = 0; i < 6; ++i) {
            Seconds(0.5);
            HitInfo chip = MakeHit(unit, 1, HitSource::None);
            unit.Hit(chip);
        }
        EXPECT_FLOAT_EQ(unit.Shield.Value, 0);
        // Quiet: recharges after the delay.
        Seconds(2.5);
        EXPECT_GT(unit.Shield.Value, 5);
        HitInfo kill = MakeHit(unit, 5000, HitSource::None);
        unit.Hit(kill);
        ASSERT_TRUE(unit.HasDied());
    }
}

// A revive from inside the death event: the new life must not be torn down by the rest of
// the death (hit listeners gone, dead layer), while the kill still counts.
TEST_F(CombatTest, ALifeStartedFromADeathListenerIsKept) {
    BaseUnit& hero = MakeUnit(100, 0, 0, "Hero");
    engine::GameObject& go = engine::GameObject::Create("Enemy");
    go.SetLayer(3);
    BaseUnit& enemy = go.AddComponent<BaseUnit>();
    enemy.Health.SetMax(100);
    enemy.Shield.SetMax(10);
    enemy.Shield.ReloadDelay = 1;
    enemy.Shield.ReloadTime = 2;
    enemy.Init();
    int kills = 0, revives = 0;
    hero.OnKill.AddListener([&](Destroyable*, Destroyable*) { ++kills; });
    enemy.OnDie.AddListener([&](Destroyable*, Destroyable*) {
        if (revives++ == 0) enemy.Init();
    });
    HitInfo kill = MakeHit(enemy, 1000, HitSource::None, &hero);
    enemy.Hit(kill);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(enemy.HasDied());
    EXPECT_TRUE(enemy.IsActive());
    EXPECT_FLOAT_EQ(enemy.Health.Value, 100);
    EXPECT_EQ(go.Layer(), 3);
    // Its shield is still held back by hits.
    HitInfo breaker = MakeHit(enemy, 10, HitSource::None);
    enemy.Hit(breaker);
    for (int i = 0; i < 4; ++i) {
        Seconds(0.5);
        HitInfo chip = MakeHit(enemy, 1, HitSource::None);
        enemy.Hit(chip);
    }
    EXPECT_FLOAT_EQ(enemy.Shield.Value, 0);
}

// However stacks are taken away, they stop at 0, and stopping the buff leaves the unit's
// parameters as they were before it.
TEST_F(CombatTest, StacksNeverGoBelowZeroAndStoppingGivesEveryDeltaBack) {
    struct Case {
        const char* name;
        std::vector<int> counts;  // AddStack counts, in order
        bool stackBeforeStart;    // the first count is added before Start
        int expStacks;
    };
    const Case cases[] = {
        {"take the only stack", {-1}, false, 0},
        {"take more than there are", {-5}, false, 0},
        {"grow, then take too many", {2, -5}, false, 0},
        {"take too many, then grow", {-3, 2}, false, 2},
        {"stacked before it started", {2, -1}, true, 2},
    };
    const std::vector<ParamValue> deltas = {{ParamTypes::MoveSpeed, 0.5f},
                                            {ParamTypes::Armor, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseUnit& unit = MakeUnit(100);
        ParamsManager& pm = *unit.ParamsManager();
        auto buff = std::make_shared<ParamBuff>(deltas, Preset(true), &unit, nullptr, 5.0f);
        size_t next = 0;
        if (c.stackBeforeStart) buff->AddStack(0, c.counts[next++]);
        buff->Start();
        for (; next < c.counts.size(); ++next) buff->AddStack(0, c.counts[next]);
        EXPECT_EQ(buff->StackCount(), c.expStacks);
        EXPECT_FLOAT_EQ(pm[ParamTypes::MoveSpeed], 1 + 0.5f * static_cast<float>(c.expStacks));
        buff->Stop();
        EXPECT_FLOAT_EQ(pm[ParamTypes::MoveSpeed], 1);
        EXPECT_NEAR(pm[ParamTypes::Armor], 0, 1e-6f);

        // The other stacking kinds: no heal below nothing, no damage tick that heals.
        auto hot = std::make_shared<Hot>(5.0f, 0.5f, Preset(true), &unit, nullptr, 5.0f);
        auto dot = std::make_shared<Dot>(Damage(4), 0.5f, Preset(true), &unit, nullptr, 5.0f);
        for (int count : c.counts) {
            hot->AddStack(0, count);
            dot->AddStack(0, count);
        }
        EXPECT_EQ(hot->StackCount(), c.expStacks);
        EXPECT_GE(hot->HealValue(), 0);
        EXPECT_FLOAT_EQ(hot->HealValue(), 5.0f * static_cast<float>(hot->StackCount()));
        EXPECT_EQ(dot->StackCount(), c.expStacks);
        int hits = 0;
        unit.OnHit.AddListener([&](HitInfo&) { ++hits; });
        dot->Start();
        dot->Update(0.6f);
        EXPECT_EQ(hits, c.expStacks > 0 ? 1 : 0);
        EXPECT_FLOAT_EQ(unit.Health.Value, 100 - 4.0f * static_cast<float>(c.expStacks));
    }
}

}  // namespace CombatTests

namespace CombatTests {

// A unit's own intake: a broken amount is refused before dodging, pushing or reacting, and a
// second death replays nothing.
TEST_F(CombatTest, AUnitRefusesBrokenHitsBeforeDodgingAndDiesOnce) {
    BaseUnit& unit = MakeUnit(100);
    auto* params = unit.GetGameObject().GetComponent<ParamsManager>();
    ASSERT_NE(params, nullptr);
    params->AddParams(ParamsManager::ParamTypes::DodgeChance, 1.0f);  // every sourced hit dodged
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        HitInfo hit = MakeHit(unit, bad, HitSource::Range);
        EXPECT_EQ(unit.Hit(hit), 0) << bad;
    }
    EXPECT_EQ(CountShown("<dodge>"), 0);
    EXPECT_FLOAT_EQ(unit.Health.Value, 100);
    HitInfo real = MakeHit(unit, 10, HitSource::Range);
    unit.Hit(real);
    EXPECT_EQ(CountShown("<dodge>"), 1);  // the dodge itself still works

    int deaths = 0;
    unit.OnDie.AddListener([&](Destroyable*, Destroyable*) { ++deaths; });
    unit.Die(nullptr);
    unit.Die(nullptr);
    EXPECT_EQ(deaths, 1);
}

}  // namespace CombatTests
