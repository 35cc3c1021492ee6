/*
 * Tests perks that put objects into the scene: a set of shields, a damage zone and a burning path.
 * Each test builds a small template from JSON, hands it to a perk, adds the perk to the hero and
 * then finds the spawned object by its type. Frames have to pass before followers catch up with a
 * moved hero. The shield and zone tests also change rooms, to show that these objects outlive the
 * room they were made in.
 */
#include <gtest/gtest.h>

#include "combat/tests/BattleMap.h"
#include "combat/Ressurection.h"
#include "combat/ShieldObject.h"
#include "perks/DamageZonePerk.h"
#include "perks/FirePath.h"
#include "perks/FlyingShields.h"
#include "perks/FlyingShieldsPerk.h"
#include "perks/UnitParamZonePerk.h"
#include "perks/tests/PerkFixture.h"
#include "platform/scene/Engine.h"
#include "weapons/FirePathZone.h"

namespace PerkTests {
namespace {


class SpecialPerkTest : public PerkTest {
protected:
    static engine::TemplateRef Json(const std::string& text, const std::string& name) {
        return engine::Templates::FromJson(engine::Json::parse(text), name);
    }
    // Makes a set with count shields of 30 health each, side by side at x = -1, 1, 3 and so on. A
    // count of 0 gives an empty child list, which is still valid JSON.
    std::shared_ptr<Named<Data::Perks::FlyingShieldsPerk>> Shields(int count) {
        std::string children;
        // Each raw string ends at its closing parenthesis and quote, so the index and position can
        // be spliced in between. The comma goes before every child but the first.
        for (int i = 0; i < count; ++i)
            children += std::string(i ? "," : "") + R"({"name": "S)" + std::to_string(i) +
                        R"(", "position": [)" + std::to_string(2 * i - 1) + R"(, 0, 1.5],
                "components": [{"type": "ShieldObject", "fields": {"Health": {"max": 30}}},
                               {"type": "SphereCollider", "fields": {"radius": 0.3}}]})";
        auto perk = MakePerk<Data::Perks::FlyingShieldsPerk>("Shields");
        perk->shieldsPrefab = engine::TemplateOf<FlyingShields>(Json(
            R"({"name": "Set", "components": [{"type": "FlyingShields"}], "children": [)" +
                children + "]}",
            "Set" + std::to_string(count)));
        return perk;
    }
};

TEST_F(SpecialPerkTest, ASetWithoutShieldsGivesThePerkBackAtOnce) {
    PlayerUnit& hero = Hero();
    ParamsManager& pm = *hero.ParamsManager();
    auto perk = Shields(0);
    pm.AddPerk(perk);
    ASSERT_NE(pm.Perks(), nullptr);
    // No frame has run since AddPerk, so the perk must be given back within that call.
    EXPECT_TRUE(pm.Perks()->empty());
    EXPECT_TRUE(pm.IsPerkAvailable(perk));
}

TEST_F(SpecialPerkTest, ShieldsGuardTheHeroUntilTheLastBreaksThenThePerkIsOfferedAgain) {
    CombatTests::PlaceMap();
    PlayerUnit& hero = Hero(40, {3, 0, 3});
    ParamsManager& pm = *hero.ParamsManager();
    auto perk = Shields(2);
    pm.AddPerk(perk);
    ASSERT_EQ(pm.Perks()->size(), 1u);
    // While the set stands the perk is held and must not be offered a second time.
    EXPECT_FALSE(pm.IsPerkAvailable(perk));
    auto* set = engine::FindObjectOfType<FlyingShields>();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->shields.size(), 2u);
    for (const auto& s : set->shields) {
        EXPECT_EQ(s.Get()->Team(), hero.Team());
        EXPECT_TRUE(s.Get()->IsActive());
    }
    // The set rides with the hero.
    hero.GetTransform().SetPosition({-4, 0, 6});
    Frames(1);
    EXPECT_EQ(set->GetTransform().Position(), (Vector3{-4, 0, 6}));

    // Rooms change, runs start and the hero is brought back; the set's shields stand until
    // they are broken.
    auto& resurrection = engine::GameObject::Create("Ressurection").AddComponent<Ressurection>();
    // The order puts room changes after a new run and after a resurrection, so a set re-created or
    // dropped by either would show up in the checks that follow.
    for (const char* step : {"room", "play", "room", "resurrect", "play", "room"}) {
        SCOPED_TRACE(step);
        const std::string what = step;
        if (what == "room") {
            CombatTests::NextRoom();
        } else if (what == "play") {
            Play(hero);
        } else {
            // Takes exactly the health that is left, so the hero is at zero when Ressurect is
            // called.
            HitInfo fatal(&hero, hero.Health.Value, nullptr);
            hero.Hit(fatal);
            resurrection.Ressurect(&hero);
        }
        Frames(1);
        // Compares with the first pointer: the same set has to survive, not a new one with whole
        // shields.
        ASSERT_EQ(engine::FindObjectOfType<FlyingShields>(), set);
        ASSERT_EQ(set->shields.size(), 2u);
        for (const auto& s : set->shields) EXPECT_TRUE(s.Get() && s.Get()->IsActive());
        ASSERT_NE(pm.Perks(), nullptr);
        EXPECT_EQ(pm.Perks()->size(), 1u);
    }
    // Collected before any shield breaks, so the second hit does not depend on what the first does
    // to the set's own list.
    std::vector<Destroyable*> shields;
    for (const auto& s : set->shields) shields.push_back(s.Get());
    HitInfo first(shields[0], 1000, nullptr);
    shields[0]->Hit(first);
    // One shield still stands, so the perk stays held. The last break returns it within the Hit
    // call itself, before any frame runs.
    EXPECT_EQ(pm.Perks()->size(), 1u);
    HitInfo last(shields[1], 1000, nullptr);
    shields[1]->Hit(last);
    EXPECT_TRUE(pm.Perks()->empty());
    EXPECT_TRUE(pm.IsPerkAvailable(perk));
    Frames(1);
    EXPECT_EQ(engine::FindObjectOfType<FlyingShields>(true), nullptr);
}

TEST_F(SpecialPerkTest, PerkZonesFollowTheHeroAndOutliveTheRoom) {
    CombatTests::PlaceMap();
    PlayerUnit& hero = Hero(40);
    ParamsManager& pm = *hero.ParamsManager();
    auto aura = MakePerk<Data::Perks::DamageZonePerk>("Aura");
    aura->zonePrefab = engine::TemplateOf<DamageZone>(Json(
        R"({"name": "Aura", "layer": 11, "components": [
            {"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}},
            {"type": "DamageZone", "fields": {"useOnce": false}}]})",
        "Aura"));
    aura->damageCoef = 0.25f;
    aura->tickInterval = 0.5f;
    pm.AddPerk(aura);
    auto* zone = engine::FindObjectOfType<DamageZone>();
    ASSERT_NE(zone, nullptr);
    // 40 DPS x 0.25, per half second; fixed when taken.
    EXPECT_FLOAT_EQ(zone->tickDamage.Value, 5);
    EXPECT_EQ(zone->sender.Get(), &hero);
    EXPECT_EQ(zone->time, Zone::Unlimited);
    // Raised after the perk was taken; the tick must still read 5 below, so later damage gains do
    // not reach a zone already placed.
    hero.ParamsManager()->AddParams(ParamTypes::Damage, 1);
    hero.GetTransform().SetPosition({5, 0, 2});
    Frames(1);
    EXPECT_EQ(zone->GetTransform().Position(), (Vector3{5, 0, 2}));
    EXPECT_FLOAT_EQ(zone->tickDamage.Value, 5);
    CombatTests::NextRoom();
    Frames(1);
    EXPECT_FALSE(zone->IsDestroyed());
    // Exactly one: the room change neither removed the zone nor left a second beside it.
    ASSERT_EQ(engine::FindObjectsOfType<DamageZone>().size(), 1u);

    // Only the hero with weapons gets the damage zones.
    BaseUnit& plain = MakeUnit(100, 0, 0, "Plain");
    auto again = MakePerk<Data::Perks::DamageZonePerk>("Aura2");
    // The same template as the hero's aura, so the unit that takes the perk makes the difference:
    // the count stays at 1.
    again->zonePrefab = aura->zonePrefab;
    plain.ParamsManager()->AddPerk(again);
    EXPECT_EQ(engine::FindObjectsOfType<DamageZone>().size(), 1u);
}

TEST_F(SpecialPerkTest, AFirePathLaysPiecesOnlyWhileTheHeroWalks) {
    CopyingPool pool;
    // The current pool is a pointer to a local object, so it is cleared at the end of the test,
    // before the pool goes out of scope.
    IEffectsPool::SetCurrent(&pool);
    PlayerUnit& hero = Hero(40);
    auto path = MakePerk<Data::Perks::FirePath>("Path");
    // The shipped piece: a trigger volume with an EffectTrigger.
    path->zonePrefab = engine::TemplateOf<DotZone>(Json(
        R"({"name": "Path", "components": [{"type": "FirePathZone", "fields": {
            "useOnce": false, "effectWithCollider": "Perks/FirePathPiece", "placeInterval": 0.5}}]})",
        "Path"));
    path->stepTime = 2;
    hero.ParamsManager()->AddPerk(path);
    auto* zone = engine::FindObjectOfType<FirePathZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->pathTime, 2);
    // Eight steps of 0.25 cover 2 units. placeInterval is a distance here, so a piece falls due on
    // every second step.
    for (int step = 1; step <= 8; ++step) {
        hero.GetTransform().SetPosition({0.25f * static_cast<float>(step), 0, 0});
        Frames(1);
    }
    Frames(1);  // the zone may step before its follower in a frame
    const size_t laid = zone->PieceCount();
    EXPECT_EQ(laid, 4u);  // one every half unit of the two walked
    // The hero stands still: no piece is added, and none has reached its 2 seconds yet.
    Seconds(1);
    EXPECT_EQ(zone->PieceCount(), laid);
    // 2.5 seconds after the walk even the newest piece has outlived its 2 seconds.
    Seconds(1.5);
    EXPECT_EQ(zone->PieceCount(), 0u);
    IEffectsPool::SetCurrent(nullptr);
}

}  // namespace
}  // namespace PerkTests
