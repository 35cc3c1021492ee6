/*
 * Covers what lies around a hit: the life cycle of a Destroyable, timed deactivation, layers and
 * collider links, shield recharge and the arithmetic of Health. Init starts a life and records the
 * layer, a hit or death ends it, and another Init restores the object for reuse. Timed behaviour
 * is observed by advancing the engine clock with Seconds and Frames, so the expected times carry a
 * small tolerance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/DestroyableObjectCollider.h"
#include "combat/DestroyableObjectColliderWithLayer.h"
#include "combat/ShieldRecharger.h"
#include "combat/tests/CombatFixture.h"

namespace CombatTests {

// Without health to lose, even a hit of 0.1 kills, and Hit returns 0 because nothing was taken.
// Unlike a BaseUnit, the object is switched off at once.
TEST_F(CombatTest, APlainDestroyableDiesOfAnyHitOnce) {
    Destroyable& trap = engine::GameObject::Create("Trap").AddComponent<Destroyable>();
    BaseUnit& hero = MakeUnit(100, 0, 0, "Hero");
    // The layer is set before Init, which remembers it; death moves the object to layer 10 and the
    // next Init brings back 4.
    trap.GetGameObject().SetLayer(4);
    trap.Init();
    EXPECT_TRUE(trap.IsActive());
    std::vector<std::string> order;
    trap.OnDie.AddListener([&](Destroyable*, Destroyable*) { order.push_back("die"); });
    hero.OnKill.AddListener([&](Destroyable*, Destroyable*) { order.push_back("kill"); });
    HitInfo hit = MakeHit(trap, 0.1f, HitSource::Range, &hero);
    EXPECT_FLOAT_EQ(trap.Hit(hit), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"die", "kill"}));
    EXPECT_FALSE(trap.IsActive());
    EXPECT_FALSE(trap.GetGameObject().ActiveSelf());
    EXPECT_EQ(trap.GetGameObject().Layer(), 10);
    trap.Hit(hit);
    EXPECT_EQ(order.size(), 2u);

    // A new Init (pool reuse) restores the layer and the activity.
    trap.Init();
    EXPECT_TRUE(trap.IsActive());
    EXPECT_EQ(trap.GetGameObject().Layer(), 4);
}

// A block of 2 s followed at once by one of 1 s still ends at 2. A block of 3 s that begins 1 s
// into the first ends at 1 + 3 = 4. A negative second value means that no second call is made.
TEST_F(CombatTest, LongerDeactivationWinsAndEqualOrLongerRestarts) {
    struct Case {
        const char* name;
        float first, afterSeconds, second;
        double expActiveAgainAt;  // seconds from the first call
    };
    const Case cases[] = {
        {"shorter is ignored", 2, 0, 1, 2},
        {"longer restarts", 2, 1, 3, 4},
        {"zero toggles at once", 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Destroyable& d = engine::GameObject::Create("D").AddComponent<Destroyable>();
        d.Init();
        const double start = engine::Time::GameTime();
        d.MakeUnActive(c.first);
        if (c.afterSeconds > 0) Seconds(c.afterSeconds);
        if (c.second >= 0) d.MakeUnActive(c.second);
        double activeAt = -1;
        // Activity is read before a frame is stepped, so the zero case is seen at time 0. If the
        // object never wakes, 400 frames end the loop with -1 and the check below fails.
        for (int frame = 0; frame < 400 && activeAt < 0; ++frame) {
            if (d.IsActive())
                activeAt = engine::Time::GameTime() - start;
            else
                Frames(1);
        }
        EXPECT_NEAR(activeAt, c.expActiveAgainAt, 0.05);
    }
}

TEST_F(CombatTest, InitGathersOnceAndChildLayersAreKeptByTheirColliderLink) {
    engine::GameObject& root = engine::GameObject::Create("Enemy");
    root.SetLayer(8);
    BaseUnit& unit = root.AddComponent<BaseUnit>();
    // Built inactive, as a template copy is: every component is there before OnEnable.
    engine::GameObject& head = engine::GameObject::Create("Head", &root.GetTransform(), false);
    auto& link = head.AddComponent<DestroyableObjectColliderWithLayer>();
    link.layer = 12;
    head.SetActive(true);
    unit.Init();
    // Moves the child off its layer so that the next Init has something to repair.
    head.SetLayer(3);
    unit.Init();  // the tree goes back to 8, then the link puts its own layer back
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_EQ(head.Layer(), 12);
    EXPECT_EQ(unit.LayerAtInit(), 8);

    // Colliders map to their destroyable directly or through a link.
    engine::GameObject& loose = engine::GameObject::Create("Loose");
    auto& looseComponent = loose.AddComponent<DestroyableObjectCollider>();
    EXPECT_EQ(Destroyable::GetDestroyable(unit), &unit);
    EXPECT_EQ(Destroyable::GetDestroyable(link), &unit);
    // A link with no destroyable above it gives null, so callers must check the result.
    EXPECT_EQ(Destroyable::GetDestroyable(looseComponent), nullptr);
    unit.AddCollider(link);
    // Adding the same collider twice keeps one entry.
    unit.AddCollider(link);
    EXPECT_TRUE(unit.HasCollider(link));
    EXPECT_EQ(unit.Colliders().size(), 1u);
}

TEST_F(CombatTest, ShieldRechargesAfterTheDelayAtItsRate) {
    engine::GameObject& go = engine::GameObject::Create("Shielded");
    BaseUnit& unit = go.AddComponent<BaseUnit>();
    unit.Health.SetMax(100);
    unit.Shield.SetMax(10);
    unit.Shield.ReloadDelay = 1;
    unit.Shield.ReloadTime = 2;  // 5 per second
    unit.Init();
    // Nothing here adds the recharger; Init does so for a shield with a reload time.
    ShieldRecharger* recharger = go.GetComponent<ShieldRecharger>();
    ASSERT_NE(recharger, nullptr);
    float healed = 0;
    // Recharging is announced through OnHeal, with the unit as both the healed and the healer.
    unit.OnHeal.AddListener([&](Alive* a, Destroyable* from, float v) {
        EXPECT_EQ(a, &unit);
        EXPECT_EQ(from, &unit);
        healed += v;
    });
    HitInfo hit = MakeHit(unit, 10, HitSource::Range);
    unit.Hit(hit);
    EXPECT_FLOAT_EQ(unit.Shield.Value, 0);
    Seconds(0.9);
    EXPECT_FLOAT_EQ(unit.Shield.Value, 0);
    // Two seconds have now passed since the hit; less the delay of 1 that leaves one second at 5
    // per second.
    Seconds(1.1);  // 1 s of recharge
    EXPECT_NEAR(unit.Shield.Value, 5, 0.2f);
    // A hit starts the delay again.
    HitInfo small = MakeHit(unit, 2, HitSource::Range);
    unit.Hit(small);
    const float after = unit.Shield.Value;
    Seconds(0.9);
    EXPECT_FLOAT_EQ(unit.Shield.Value, after);
    // With the 0.9 before it, this gives about 2.9 s of recharge, worth 14.5, far more than the
    // roughly 7 missing.
    Seconds(3);
    EXPECT_FLOAT_EQ(unit.Shield.Value, 10);  // capped at the maximum
    EXPECT_GT(healed, 10);

    // A shield that never recharges gets no recharger; one already there is stopped.
    BaseUnit& plain = MakeUnit(100, 10);
    EXPECT_EQ(plain.GetGameObject().GetComponent<ShieldRecharger>(), nullptr);
    unit.Shield.ReloadTime = 0;
    // The changed reload time takes effect through Init, which detaches the recharger from the
    // unit but leaves the component in place.
    unit.Init();
    EXPECT_EQ(recharger->Owner(), nullptr);
}

// Amount is the share of the maximum and is 0 when the maximum is 0, which avoids a division by
// zero. The text rounds 50.5 up to 51. IsEmpty allows a tiny remainder, so 5e-7 already counts as
// nothing.
TEST_F(CombatTest, HealthTextAndAmounts) {
    Health h(200);
    EXPECT_FLOAT_EQ(h.Amount(), 1);
    h.Value = 50.5f;
    EXPECT_EQ(h.ToString(), "51/200");
    h.SetMax(-5);  // ignored
    EXPECT_FLOAT_EQ(h.Max(), 200);
    h.SetMax(0);
    EXPECT_FLOAT_EQ(h.Amount(), 0);
    h.Value = 5e-7f;
    EXPECT_TRUE(h.IsEmpty());
}

}  // namespace CombatTests
