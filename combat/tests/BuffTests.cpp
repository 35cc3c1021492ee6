/*
 * Checks how timed buffs merge, tick, change parameters and end. The tests put buffs on units from
 * the fixture, let simulated time pass, and then read the manager's active list, the unit's
 * parameters or health, and the recorded hits and effects. Two helper buffs at the end probe
 * changes to the list while a frame pass is walking it. Buffs meant to meet are built on one
 * shared preset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/Buff.h"
#include "combat/BuffsManager.h"
#include "combat/Dot.h"
#include "combat/Hot.h"
#include "combat/ParamBuff.h"
#include "combat/tests/CombatFixture.h"

namespace CombatTests {

class BuffTest : public CombatTest {
protected:
    // Damage taken by the unit in each hit event.
    std::vector<float> RecordHits(Destroyable& d) {
        hits.clear();
        // The listener fills the hits member later, as damage arrives, so tests read that member
        // after time has passed. It also checks that each hit is marked as coming from an effect.
        d.OnHit.AddListener([this](HitInfo& h) {
            hits.push_back(h.Damage);
            EXPECT_EQ(h.Source, HitSource::Effect);
        });
        return hits;
    }
    std::vector<float> hits;
};

// Merging needs the same sender: two burns from one unit become a single entry with two stacks.
TEST_F(BuffTest, StackableDotsMergePerSenderAndMultiplyTheTick) {
    BaseUnit& target = MakeUnit(1000);
    BaseUnit& a = MakeUnit(100, 0, 0, "A");
    BaseUnit& b = MakeUnit(100, 0, 0, "B");
    auto burn = Preset(true);
    RecordHits(target);
    target.Buffs().AddBuff(
        std::make_shared<Dot>(Damage(10, ElementType::Fire), 0.5f, burn, &target, &a, 5));
    target.Buffs().AddBuff(
        std::make_shared<Dot>(Damage(10, ElementType::Fire), 0.5f, burn, &target, &a, 2));
    ASSERT_EQ(target.Buffs().ActiveBuffs().size(), 1u);
    EXPECT_EQ(target.Buffs().ActiveBuffs()[0]->StackCount(), 2);
    // The second burn's 2 s do not shorten the 5 s already running.
    EXPECT_FLOAT_EQ(target.Buffs().ActiveBuffs()[0]->Time(), 5);
    // Long enough for one 0.5 s interval but not for two, so a single hit of 2 x 10 is expected.
    Seconds(0.52);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0], 20);

    target.Buffs().AddBuff(std::make_shared<Dot>(Damage(10), 0.5f, burn, &target, &b, 5));
    // A missing sender counts as a sender of its own: it joins neither a's entry nor b's.
    target.Buffs().AddBuff(std::make_shared<Dot>(Damage(10), 0.5f, burn, &target, nullptr, 5));
    EXPECT_EQ(target.Buffs().ActiveBuffs().size(), 3u);  // senders never merge
}

TEST_F(BuffTest, ADotTicksAtMostOncePerFrame) {
    BaseUnit& target = MakeUnit(1000);
    RecordHits(target);
    target.Buffs().AddBuff(
        std::make_shared<Dot>(Damage(1), 0.1f, Preset(false), &target, nullptr, 10));
    // One second holds about ten intervals of 0.1 s, yet three frames give three hits; missed
    // ticks are not made up within a frame.
    for (int i = 0; i < 3; ++i) engine->Frame(1.0f / 3.0f);  // several intervals per frame
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(BuffTest, RenewingANonStackableBuffKeepsTheLongerTime) {
    BaseUnit& target = MakeUnit(100);
    auto marker = Preset(false);
    marker->GainEffectPrefab = engine::Templates::FromJson(engine::Json{{"name", "Gain"}}, "Gain");
    target.Buffs().AddBuff(std::make_shared<Buff>(marker, &target, nullptr, 3));
    // No frame runs between these calls, so the times can be compared without any elapsed part: 1
    // s leaves 3 s standing, and the later 4 s replaces it.
    target.Buffs().AddBuff(std::make_shared<Buff>(marker, &target, nullptr, 1));
    ASSERT_EQ(target.Buffs().ActiveBuffs().size(), 1u);
    EXPECT_FLOAT_EQ(target.Buffs().ActiveBuffs()[0]->Time(), 3);
    EXPECT_EQ(effects.shown.size(), 2u);  // the gain effect again on the renewal
    target.Buffs().AddBuff(std::make_shared<Buff>(marker, &target, nullptr, 4));
    EXPECT_FLOAT_EQ(target.Buffs().ActiveBuffs()[0]->Time(), 4);
    // Renewals change the time only; the count stays at one.
    EXPECT_EQ(target.Buffs().ActiveBuffs()[0]->StackCount(), 1);
}

TEST_F(BuffTest, StackedParamBuffLeavesParametersAsBeforeWhenItEnds) {
    BaseUnit& unit = MakeUnit(100);
    ParamsManager& pm = *unit.ParamsManager();
    pm.AddParams(ParamTypes::MoveSpeed, 0.25f);  // from something else, must survive
    auto haste = Preset(true);
    const std::vector<ParamValue> deltas = {{ParamTypes::MoveSpeed, 0.5f},
                                            {ParamTypes::Armor, 0.1f}};
    for (int i = 0; i < 3; ++i)
        unit.Buffs().AddBuff(std::make_shared<ParamBuff>(deltas, haste, &unit, nullptr, 0.5f));
    // Starts at 1, plus 0.25 from elsewhere and 3 x 0.5 from the stacks. Armour starts at 0 and
    // gets 3 x 0.1.
    EXPECT_FLOAT_EQ(pm[ParamTypes::MoveSpeed], 2.75f);
    EXPECT_NEAR(pm[ParamTypes::Armor], 0.3f, 1e-6f);
    Seconds(0.6);
    EXPECT_TRUE(unit.Buffs().ActiveBuffs().empty());
    // All three stacks must be taken back, not just one, while the 0.25 stays.
    EXPECT_FLOAT_EQ(pm[ParamTypes::MoveSpeed], 1.25f);
    EXPECT_NEAR(pm[ParamTypes::Armor], 0, 1e-6f);

    // A negative stack takes one stack's deltas back at once.
    auto buff = std::make_shared<ParamBuff>(deltas, haste, &unit, nullptr, 5.0f);
    unit.Buffs().AddBuff(buff);
    // Speed goes from 1.25 to 1.75 with the buff, to 2.25 with the second stack, and back to 1.75
    // with the negative one.
    buff->AddStack(0, 1);
    buff->AddStack(0, -1);
    EXPECT_FLOAT_EQ(pm[ParamTypes::MoveSpeed], 1.75f);
}

TEST_F(BuffTest, RestackingAStoppedParamBuffBeforeItsRemovalLeavesNoDelta) {
    BaseUnit& unit = MakeUnit(100);
    ParamsManager& pm = *unit.ParamsManager();
    auto haste = Preset(true);
    const std::vector<ParamValue> deltas = {{ParamTypes::MoveSpeed, 0.5f}};
    auto first = std::make_shared<ParamBuff>(deltas, haste, &unit, nullptr, 5.0f);
    unit.Buffs().AddBuff(first);
    first->Stop();  // stopped by its zone; removed in this frame's pass
    // The new buff arrives while the stopped one is still listed. The list must end empty and the
    // speed at its starting 1, so neither the old delta nor the new one may remain.
    unit.Buffs().AddBuff(std::make_shared<ParamBuff>(deltas, haste, &unit, nullptr, 5.0f));
    Frames(2);
    EXPECT_TRUE(unit.Buffs().ActiveBuffs().empty());
    EXPECT_FLOAT_EQ(pm[ParamTypes::MoveSpeed], 1);
}

TEST_F(BuffTest, BuffsWithoutATimeLimitLastUntilCleared) {
    BaseUnit& unit = MakeUnit(100);
    // The 0.1 s given here must be ignored, because the preset has no time limit.
    unit.Buffs().AddBuff(std::make_shared<Buff>(Preset(false, false), &unit, nullptr, 0.1f));
    Seconds(3);
    EXPECT_EQ(unit.Buffs().ActiveBuffs().size(), 1u);
    unit.Buffs().Clear();
    EXPECT_TRUE(unit.Buffs().ActiveBuffs().empty());
}

TEST_F(BuffTest, ActiveEffectsFollowTheirBuff) {
    BaseUnit& unit = MakeUnit(100);
    auto stun = Preset(false);
    stun->ActiveEffectPrefab =
        engine::Templates::FromJson(engine::Json{{"name", "Stars"}}, "Stars");
    unit.Buffs().AddBuff(std::make_shared<Buff>(stun, &unit, nullptr, 0.2f));
    // The preset has no gain effect, so the one recorded effect is the active one.
    ASSERT_EQ(effects.shown.size(), 1u);
    // The recorder creates its objects without a parent, so finding this one below the unit shows
    // that the buff attached it.
    engine::Transform* stars = unit.GetTransform().Find("Stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->LocalPosition(), engine::Vector3::Zero());
    Seconds(0.3);
    EXPECT_EQ(effects.hidden, 1);
    // Hiding is not enough: the effect must also leave the unit's children.
    EXPECT_EQ(unit.GetTransform().Find("Stars"), nullptr);
}

TEST_F(BuffTest, HotHealsEachIntervalAndStacksAddTheBaseHeal) {
    BaseUnit& unit = MakeUnit(100);
    HitInfo hit = MakeHit(unit, 80, HitSource::None);
    // Leaves 20 of 100 health, so healing has room and is not cut off at the maximum.
    unit.Hit(hit);
    auto regen = Preset(true);
    auto hot = std::make_shared<Hot>(5.0f, 0.5f, regen, &unit, nullptr, 10);
    unit.Buffs().AddBuff(hot);
    unit.Buffs().AddBuff(std::make_shared<Hot>(5.0f, 0.5f, regen, &unit, nullptr, 10));
    EXPECT_FLOAT_EQ(hot->HealValue(), 10);
    Seconds(1.02);
    // 1.02 s holds two intervals, each healing 2 x 5, which takes 20 to 40.
    EXPECT_FLOAT_EQ(unit.Health.Value, 40);
}

TEST_F(BuffTest, DeadOrInactiveOwnersTakeNoBuffs) {
    BaseUnit& dead = MakeUnit(10);
    HitInfo hit = MakeHit(dead, 100, HitSource::None);
    // 100 damage against 10 health kills the unit before the buff is offered.
    dead.Hit(hit);
    dead.Buffs().AddBuff(std::make_shared<Buff>(Preset(false), &dead, nullptr, 1));
    EXPECT_TRUE(dead.Buffs().ActiveBuffs().empty());
    Destroyable& trap = engine::GameObject::Create("Trap").AddComponent<Destroyable>();
    trap.Buffs().AddBuff(std::make_shared<Buff>(Preset(false), &trap, nullptr, 1));  // never Init
    EXPECT_TRUE(trap.Buffs().ActiveBuffs().empty());
}

// Adds a plain buff to its owner from its first update.
class Spawning : public Buff {
public:
    using Buff::Buff;
    std::shared_ptr<Buff> child;
    void Update(float dt) override {
        if (!spawned && owner) {
            // Set before the call so that the child is added once, however many updates follow.
            spawned = true;
            owner->Buffs().AddBuff(child);
        }
        Buff::Update(dt);
    }
    bool spawned = false;
};

// Counts its updates.
class Counting : public Buff {
public:
    using Buff::Buff;
    int updates = 0;
    void Update(float dt) override {
        ++updates;
        Buff::Update(dt);
    }
};

TEST_F(BuffTest, ChangesDuringTheFramePassAreSafe) {
    // A buff added by a tick is updated in the same pass.
    BaseUnit& unit = MakeUnit(100);
    // The spawner adds to the list during its own update, which would break a pass that held plain
    // iterators across the call.
    auto spawner = std::make_shared<Spawning>(Preset(false), &unit, nullptr, 5);
    auto child = std::make_shared<Counting>(Preset(false), &unit, nullptr, 5);
    spawner->child = child;
    unit.Buffs().AddBuff(spawner);
    Frames(1);
    EXPECT_EQ(child->updates, 1);

    // A tick that kills its owner clears the list under the running buff; the rest is safe.
    BaseUnit& victim = MakeUnit(10);
    auto burn = Preset(false);
    // An interval of 0 ticks in the first frame, and 50 damage exceeds the 10 health.
    auto lethal = std::make_shared<Dot>(Damage(50), 0.0f, burn, &victim, nullptr, 5);
    auto later = std::make_shared<Counting>(Preset(false), &victim, nullptr, 5);
    victim.Buffs().AddBuff(lethal);
    // Added after the lethal one, so it is still waiting for its turn when the list is cleared.
    victim.Buffs().AddBuff(later);
    lethal.reset();  // the list holds the only reference (no weak one: ASan must see a free)
    Frames(1);
    EXPECT_FALSE(victim.IsAlive());
    EXPECT_TRUE(victim.Buffs().ActiveBuffs().empty());
    EXPECT_EQ(later->updates, 0);  // cleared before its turn
    // Further passes over the cleared list must run without trouble.
    Frames(2);
}

TEST_F(BuffTest, ClearDropsBuffsWithoutTakingTheirDeltasBack) {
    BaseUnit& unit = MakeUnit(100);
    ParamsManager& pm = *unit.ParamsManager();
    unit.Buffs().AddBuff(std::make_shared<ParamBuff>(
        std::vector<ParamValue>{{ParamTypes::Damage, 1}}, Preset(false), &unit, nullptr, 5.0f));
    EXPECT_FLOAT_EQ(pm[ParamTypes::Damage], 2);
    unit.Buffs().Clear();
    // Starting at 1, the buff made it 2, and clearing leaves it there, unlike a buff that runs
    // out.
    EXPECT_FLOAT_EQ(pm[ParamTypes::Damage], 2);  // the unit's next Init resets it
    unit.Init();
    EXPECT_FLOAT_EQ(pm[ParamTypes::Damage], 1);
}

}  // namespace CombatTests
