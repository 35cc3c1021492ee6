/*
 * Runs damage, burning, fire path and healing zones against units in a physics scene. A case is a
 * name and a function kept in a table; two tables feed one parameterized test, which hands its
 * fixture to the case's function. A case typically places a trigger volume, calls the zone's Init,
 * advances frames and then reads hit counters, the zone's target list or the unit's active buffs.
 * Fire paths draw their pieces from a pool that belongs to the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "combat/BuffsManager.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "weapons/DamageZone.h"
#include "weapons/DotZone.h"
#include "weapons/EffectTrigger.h"
#include "weapons/EntryDamageZone.h"
#include "weapons/FirePathZone.h"
#include "weapons/IntervalDamageTrap.h"
#include "weapons/VampiricZone.h"
#include "weapons/tests/WeaponFixture.h"

namespace WeaponTests {

namespace {

// The fire piece template below repeats this number in its JSON, so the two must change together.
constexpr int TriggerLayer = 11;

// Pooled pieces for the fire path: copies of the piece template, hidden by switching them off.
struct PiecePool : IEffectsPool {
    // Shown and hidden pieces alike. Entries are never removed and Show reads them all, so a piece
    // must be hidden rather than destroyed.
    std::vector<engine::GameObject*> made;
    engine::GameObject* Show(const engine::TemplateRef& effect, Vector3 position) override {
        for (engine::GameObject* go : made)
            if (!go->ActiveInHierarchy()) {
                // Moved before it is switched on, so the piece does not become active at its old
                // place.
                go->GetTransform().SetPosition(position);
                go->SetActive(true);
                return go;
            }
        engine::GameObject& go = engine::Instantiate(effect, position, engine::Quaternion::Identity());
        made.push_back(&go);
        return &go;
    }
    void Hide(engine::GameObject& effect) override { effect.SetActive(false); }
};

}  // namespace

// Declared ahead because the case's function takes the fixture, while the fixture takes the case
// as its parameter type.
class ZoneCaseTest;
struct ZoneCase {
    const char* name;
    std::function<void(ZoneCaseTest&)> run;
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of its raw bytes.
inline void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}

// The helpers are public because the case functions are plain lambdas outside the class and could
// not reach protected members.
class ZoneCaseTest : public WeaponTest, public ::testing::WithParamInterface<ZoneCase> {
public:
    template <class Z>
    Z& MakeZone(Vector3 position, float radius, bool useOnce = false) {
        // The trigger collider is complete before the zone component joins it. Init is left to the
        // caller, or to a trap that has the zone as its child.
        engine::GameObject& g = engine::GameObject::Create("Zone");
        g.SetLayer(TriggerLayer);
        g.GetTransform().SetPosition(position);
        auto& c = g.AddComponent<engine::SphereCollider>();
        c.SetRadius(radius);
        c.SetTrigger(true);
        Z& z = g.AddComponent<Z>();
        z.useOnce = useOnce;
        return z;
    }
    // A unit that trigger volumes hear.
    BaseUnit& Walker(Vector3 position, float health = 100, int team = 1) {
        return Enemy(position, health, team, true, "Walker");
    }
    static void MoveTo(Destroyable& d, Vector3 p) { d.GetTransform().SetPosition(p); }
    // Counts active buffs of whatever kind, so it means burning only where nothing else puts buffs
    // on the unit. A unit without a manager counts as 0.
    static int Burning(Destroyable& d) {
        BuffsManager* buffs = d.BuffsIfAny();
        return buffs ? static_cast<int>(buffs->ActiveBuffs().size()) : 0;
    }
    PiecePool pieces;
    engine::TemplateRef PieceTemplate() {
        return Template(R"({"name": "FirePiece", "layer": 11, "components": [
            {"type": "SphereCollider", "fields": {"radius": 1, "isTrigger": true}},
            {"type": "EffectTrigger"}]})",
                        "Effects/FirePiece");
    }
    FirePathZone& FirePath(BaseUnit& owner, float buffTime) {
        IEffectsPool::SetCurrent(&pieces);
        engine::GameObject& g = engine::GameObject::Create("FirePath");
        auto& zone = g.AddComponent<FirePathZone>();
        zone.useOnce = false;
        zone.effectWithCollider = engine::TemplateOf<EffectTrigger>(PieceTemplate());
        zone.Init({0, 0, 0}, &owner, Zone::Unlimited, buffTime, Damage(5), 0.25f, 100);
        return zone;
    }
};

// A fatal check inside a case returns from its lambda only; nothing follows the call here, so the
// test ends with it.
TEST_P(ZoneCaseTest, Zone) {
    GetParam().run(*this);
}

const ZoneCase zoneCases[] = {
    {"TickEveryHalfSecondHitsAtZeroHalfAndOneSecond",
     [](ZoneCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BaseUnit& enemy = t.Walker({0, 0, 0});
         std::vector<double> times;
         enemy.OnHit.AddListener([&](Destroyable::HitInfo&) { times.push_back(engine::Time::GameTime()); });
         // Created about 7 away from the enemy with a radius of 2, so it can hit only because Init
         // moves it to the origin.
         auto& zone = t.MakeZone<DamageZone>({5, 0, 5}, 2);
         const double start = engine::Time::GameTime();
         zone.Init({0, 0, 0}, &hero, Zone::Unlimited, Damage(5), 0.5f);
         // Ticks at 0, 0.5 and 1.0 s fit into this time, and the one at 1.5 s does not. The
         // tolerances below are in frames of 1/60 s, as contact may be noticed a frame or two
         // late.
         t.RunSeconds(1.2);
         ASSERT_EQ(times.size(), 3u);
         EXPECT_NEAR(times[0] - start, 0, 2.5 / 60);
         EXPECT_NEAR(times[1] - times[0], 0.5, 1.5 / 60);
         EXPECT_NEAR(times[2] - times[0], 1.0, 2.5 / 60);
     }},
    {"UseOnceEntryZoneActsOnceAndTickZoneDealsNothing",
     [](ZoneCaseTest& t) {
         BaseUnit& hero = t.Hero();
         auto entryHits = WeaponTest::CountHits(t.Walker({0, 0, 0}));
         auto tickHits = WeaponTest::CountHits(t.Walker({20, 0, 0}));
         auto& entry = t.MakeZone<EntryDamageZone>({0, 0, 0}, 1, true);
         entry.Init({0, 0, 0}, &hero, 10, Damage(5));
         // A handle turns false when its object is destroyed, so it can still be tested after the
         // zone is gone. Both zones had a lifetime of 10 s, so their end within one second comes
         // from useOnce.
         engine::Handle<Zone> entryZone(&entry);
         auto& tick = t.MakeZone<DamageZone>({20, 0, 0}, 1, true);
         tick.Init({20, 0, 0}, &hero, 10, Damage(5), 0.5f);
         engine::Handle<Zone> tickZone(&tick);
         t.RunSeconds(1);
         EXPECT_EQ(*entryHits, 1);
         EXPECT_EQ(*tickHits, 0);
         EXPECT_FALSE(entryZone);
         EXPECT_FALSE(tickZone);
     }},
    {"OwnTeamIsNeverAffected",
     [](ZoneCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BaseUnit& ally = t.Walker({0, 0, 0}, 100, hero.Team());
         auto hits = WeaponTest::CountHits(ally);
         auto& zone = t.MakeZone<DamageZone>({0, 0, 0}, 2);
         zone.Init({0, 0, 0}, &hero, Zone::Unlimited, Damage(5), 0.1f);
         auto& dot = t.MakeZone<DotZone>({0, 0, 0}, 2);
         dot.Init({0, 0, 0}, &hero, Zone::Unlimited, 1, Damage(5), 0.1f);
         t.RunSeconds(1);
         EXPECT_EQ(*hits, 0);
         // An empty list shows that the ally is turned away on entry, not just spared when the
         // tick comes.
         EXPECT_TRUE(zone.targets.empty());
         EXPECT_EQ(ZoneCaseTest::Burning(ally), 0);
     }},
    {"DotKeepsBurningForBuffTimeAfterLeaving",
     [](ZoneCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BaseUnit& enemy = t.Walker({0, 0, 0});
         auto hits = WeaponTest::CountHits(enemy);
         auto& zone = t.MakeZone<DotZone>({0, 0, 0}, 1.5f);
         zone.Init({0, 0, 0}, &hero, Zone::Unlimited, 1, Damage(5), 0.25f);
         t.RunSeconds(0.5);
         EXPECT_GT(*hits, 0);
         ZoneCaseTest::MoveTo(enemy, {30, 0, 0});
         t.Run(2);
         EXPECT_TRUE(zone.targets.empty());
         const int atLeaving = *hits;
         // The buff lasts 1 s beyond leaving and ticks every 0.25 s. At 0.8 s it must still hit,
         // at 0.8 + 0.5 = 1.3 s it is over, and the full second after that must add nothing.
         t.RunSeconds(0.8);
         EXPECT_GT(*hits, atLeaving);  // still burning
         t.RunSeconds(0.5);
         const int atEnd = *hits;
         t.RunSeconds(1);
         EXPECT_EQ(*hits, atEnd);  // and then no more
         EXPECT_EQ(ZoneCaseTest::Burning(enemy), 0);
     }},
    {"TwoFirePiecesBurnUntilBothAreLeft",
     [](ZoneCaseTest& t) {
         BaseUnit& hero = t.Hero();
         FirePathZone& path = t.FirePath(hero, 0.5f);
         // The path lays a piece where its object stands when a frame runs, here at x 1 and x 2.
         // With radius 1 they cover 0 to 2 and 1 to 3, so a unit at 1.5 stands in both.
         path.GetTransform().SetPosition({1, 0, 0});
         t.Run(1);
         path.GetTransform().SetPosition({2, 0, 0});
         t.Run(1);
         ASSERT_EQ(path.PieceCount(), 2u);
         BaseUnit& enemy = t.Walker({1.5f, 0, 0});
         t.Run(3);
         ASSERT_EQ(path.targets.size(), 1u);
         ASSERT_EQ(path.currentEffects.size(), 1u);
         // One unit in two pieces is one target whose entry lists both. It may be dropped only
         // when the last piece is left.
         EXPECT_EQ(path.currentEffects[0].second.size(), 2u);
         // With its radius of 0.5 the unit reaches back to 2.7, which is past the first piece's
         // edge at 2 but inside the second's at 3.
         ZoneCaseTest::MoveTo(enemy, {3.2f, 0, 0});  // off the first, still on the second
         t.Run(3);
         EXPECT_EQ(path.targets.size(), 1u);
         ZoneCaseTest::MoveTo(enemy, {12, 0, 0});
         t.Run(3);
         EXPECT_TRUE(path.targets.empty());
         EXPECT_TRUE(path.currentEffects.empty());
         t.RunSeconds(1);
         EXPECT_EQ(ZoneCaseTest::Burning(enemy), 0);
     }},
    {"RoomChangeEndsAGrenadeZoneButNotAPerkOrTrapZone",
     [](ZoneCaseTest& t) {
         // The map is made on first use, so it is asked for before the zones that are to hear its
         // room change.
         t.Map();
         BaseUnit& hero = t.Hero();
         auto& grenadeZone = t.MakeZone<DamageZone>({0, 0, 0}, 1);
         grenadeZone.Init({0, 0, 0}, &hero, 3, Damage(5), 0.5f);
         auto& perkZone = t.MakeZone<DamageZone>({10, 0, 0}, 1);
         perkZone.Init({10, 0, 0}, &hero, Zone::Unlimited, Damage(5), 0.5f);
         perkZone.DontDestroyOnRoomChange();
         // The trap is built whole before it wakes, as a template copy is.
         engine::GameObject& trapObject = engine::GameObject::Create("Spikes");
         trapObject.SetActive(false);
         trapObject.GetTransform().SetPosition({20, 0, 0});
         auto& trap = trapObject.AddComponent<IntervalDamageTrap>();
         trap.damage = Damage(5);
         engine::Handle<Zone> trapZone(&t.MakeZone<DamageZone>({20, 0, 0}, 1));
         trapZone->GetTransform().SetParent(&trapObject.GetTransform());
         trapObject.SetActive(true);
         auto trapHits = WeaponTest::CountHits(t.Walker({20, 0, 0}));
         engine::Handle<Zone> grenade(&grenadeZone), perk(&perkZone);
         t.Run(5);
         t.NextRoom();
         t.Run(2);
         // Only a few frames have run of its 3 s lifetime, so it was the room change that ended
         // it.
         EXPECT_FALSE(grenade);
         EXPECT_TRUE(perk);
         ASSERT_TRUE(trapZone);
         EXPECT_TRUE(trapZone->Enabled());
         // No Init was called on this zone here; its sender shows that the trap took charge of its
         // child zone.
         EXPECT_EQ(trapZone->sender.Get(), &trap);
         t.RunSeconds(1);
         EXPECT_GE(*trapHits, 2);
     }},
    {"VampiricZoneHealsByTheDamageTaken",
     [](ZoneCaseTest& t) {
         BaseUnit& hero = t.Hero();
         // Leaves room below the maximum of 100, so healing by the full tick would show as 60
         // instead of being cut off.
         hero.Health.Value = 50;
         BaseUnit& victim = t.Walker({0, 0, 0}, 3);
         auto& zone = t.MakeZone<VampiricZone>({0, 0, 0}, 1);
         zone.Init({0, 0, 0}, &hero, Zone::Unlimited, Damage(10), 0.5f);
         t.RunSeconds(1);
         EXPECT_FALSE(victim.IsAlive());
         EXPECT_FLOAT_EQ(hero.Health.Value, 53);  // the 3 it had, not the tick's 10
     }},
};

// Case names become test names, so they must be unique within a table and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Zones, ZoneCaseTest, ::testing::ValuesIn(zoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

const ZoneCase zoneFaultCases[] = {
    {"AKillingTickStillReachesEveryTargetOnce",
     [](ZoneCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BaseUnit& a = t.Walker({-0.6f, 0, 0}, 5);
         BaseUnit& b = t.Walker({0.6f, 0, 0}, 5);
         auto hitsA = WeaponTest::CountHits(a);
         auto hitsB = WeaponTest::CountHits(b);
         auto& zone = t.MakeZone<DamageZone>({0, 0, 0}, 2);
         // Ten damage kills both units of 5 health in the first tick, so targets fall away while
         // the zone is still working through them. None may be skipped or hit twice. Three frames
         // are too short for a second tick at 0.5 s.
         zone.Init({0, 0, 0}, &hero, Zone::Unlimited, Damage(10), 0.5f);
         t.Run(3);
         EXPECT_EQ(*hitsA, 1);
         EXPECT_EQ(*hitsB, 1);
         EXPECT_FALSE(a.IsAlive());
         EXPECT_FALSE(b.IsAlive());
         EXPECT_TRUE(zone.targets.empty());
     }},
    {"FirePiecesOutlivingTheirZoneCallNothing",
     [](ZoneCaseTest& t) {
         BaseUnit& hero = t.Hero();
         // Two ways for a zone to end: its object destroyed from outside, or its own Destroy.
         for (bool ownDestroy : {false, true}) {
             FirePathZone& path = t.FirePath(hero, 0.5f);
             path.GetTransform().SetPosition({1, 0, 0});
             t.Run(1);
             ASSERT_EQ(path.PieceCount(), 1u) << ownDestroy;
             if (ownDestroy)
                 path.Destroy();
             else
                 engine::Destroy(path.GetGameObject());  // the scene goes, the pool keeps its pieces
             t.Run(2);
             // A fresh unit enters, and later leaves, a piece whose zone no longer exists; neither
             // event may start a burn.
             BaseUnit& enemy = t.Walker({1, 0, 0});
             t.Run(3);
             EXPECT_EQ(ZoneCaseTest::Burning(enemy), 0) << ownDestroy;
             ZoneCaseTest::MoveTo(enemy, {30, 0, 0});
             t.Run(3);
             // Frees the piece for the second round, where Show hands out the same one again.
             for (engine::GameObject* piece : t.pieces.made) t.pieces.Hide(*piece);
             t.Run(2);
             engine::Destroy(enemy.GetGameObject());
             t.Run(1);
         }
     }},
    {"AUseOnceZoneTakesOneOfTwoEnteringTogether",
     [](ZoneCaseTest& t) {
         BaseUnit& hero = t.Hero();
         auto hitsA = WeaponTest::CountHits(t.Walker({-0.6f, 0, 0}));
         auto hitsB = WeaponTest::CountHits(t.Walker({0.6f, 0, 0}));
         auto& zone = t.MakeZone<EntryDamageZone>({0, 0, 0}, 2, true);
         zone.Init({0, 0, 0}, &hero, 10, Damage(5));
         t.Run(3);
         // Only the sum is fixed; which of the two is taken is left open.
         EXPECT_EQ(*hitsA + *hitsB, 1);
     }},
    {"AnIntervalOfZeroOrLessNeverHitsEveryFrame",
     [](ZoneCaseTest& t) {
         BaseUnit& hero = t.Hero();
         for (float interval : {0.0f, -1.0f}) {
             // The large health keeps the unit alive, so the number of hits depends on the
             // interval alone.
             auto hits = WeaponTest::CountHits(t.Walker({0, 0, 0}, 100000));
             auto& zone = t.MakeZone<DamageZone>({0, 0, 0}, 1);
             zone.Init({0, 0, 0}, &hero, 1.01f, Damage(1), interval);
             t.RunSeconds(1);
             // At most the first hit on contact plus one for each shortest allowed interval within
             // the second. The lower bound makes sure the zone still ticks instead of falling
             // silent.
             EXPECT_LE(*hits, 1 + static_cast<int>(1 / DamageZone::MinTickInterval)) << interval;
             EXPECT_GE(*hits, 10) << interval;
             // Lets the zone's 1.01 s run out, so it cannot add hits to the next round's unit at
             // the same spot.
             t.RunSeconds(0.5);
         }
     }},
};

// The same fixture under its own prefix, so either table can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(ZoneFaults, ZoneCaseTest, ::testing::ValuesIn(zoneFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace WeaponTests
