/*
 * Flies bullets through small staged scenes and checks where they stop, whom they hit and when
 * their pooled copy is free again. Each scene is a row of a table, a name with a function, and one
 * parameterised test body runs the rows, each on its own fixture. A row takes a copy from the
 * pool, launches it, steps frames and then reads the bullet and the hit counters. Two states must
 * be kept apart: IsAlive means the bullet is flying, IsActive that the copy is still taken, which
 * it stays while it fades after the flight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "weapons/BulletGrenade.h"
#include "weapons/BulletGrenadePop.h"
#include "weapons/ShieldThrower.h"
#include "combat/ShieldObject.h"
#include "combat/BuffsManager.h"
#include "weapons/Zone.h"
#include "weapons/tests/WeaponFixture.h"

namespace WeaponTests {

// Declared ahead because BulletCase names the fixture in its function's signature while the
// fixture takes BulletCase as its parameter. It stands outside the unnamed namespace, so that it
// is the same class as the one defined below.
class BulletCaseTest;

namespace {

// Frames until the bullet stops flying (or the limit); the seconds flown.
float FlyUntilStopped(BulletBase& b, int limit = 1000) {
    // A bullet that already stopped in Launch gives 0. Reaching the limit looks like a long
    // flight, so callers for whom it matters check IsAlive as well.
    int frames = 0;
    while (b.IsAlive() && frames < limit) {
        engine::Engine::Get().RunFrames(1);
        ++frames;
    }
    return static_cast<float>(frames) / 60.0f;
}

struct BulletCase {
    const char* name;
    std::function<void(BulletCaseTest&)> run;
};
// GoogleTest finds this by argument-dependent lookup when it prints the parameter. Without it the
// output would show the raw bytes of the struct.
void PrintTo(const BulletCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class BulletCaseTest : public WeaponTest, public ::testing::WithParamInterface<BulletCase> {
};

TEST_P(BulletCaseTest, Flight) {
    GetParam().run(*this);
}

const BulletCase bulletCases[] = {
    {"PenetratingTwoDamagesThreeInARowOnceEach",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         std::shared_ptr<int> hits[4];
         for (int i = 0; i < 4; ++i)
             hits[i] = WeaponTest::CountHits(t.Enemy({2.0f + 2.0f * static_cast<float>(i), 0, 0}));
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletBase"));
         // The last argument lets the bullet pass through two targets, so with enemies at 2, 4, 6
         // and 8 the third hit ends it.
         b->Launch(t.Shot(&hero, {1, 0, 0}, 20, 100, 2));
         FlyUntilStopped(*b);
         t.Run(30);
         for (int i = 0; i < 3; ++i) EXPECT_EQ(*hits[i], 1) << i;
         EXPECT_EQ(*hits[3], 0);
         EXPECT_NEAR(b->GetTransform().Position().x, 5.5f, 0.06f);  // on the third
     }},
    {"RicochetOnceMayReHitAndStopsAtTheSecondWall",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         auto hits = WeaponTest::CountHits(t.Enemy({2, 0, 0}));
         t.Wall({5.5f, 0, 0}, {1, 2, 10});   // face at 5
         t.Wall({-3.5f, 0, 0}, {1, 2, 10});  // face at -3
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletBase"));
         // Out to the face at 5 and back to -3 is 13 units, 2.6 s at speed 5, so neither the range
         // of 100 nor the flight limit of 5 s ends it first. The enemy is passed twice, which the
         // 5 penetrations allow.
         b->Launch(t.Shot(&hero, {1, 0, 0}, 5, 100, 5, 1));
         FlyUntilStopped(*b);
         EXPECT_FALSE(b->IsAlive());
         EXPECT_EQ(b->params.Ricochets, 0);
         // The bounce makes the same target open to a hit again; without one, a target is hit
         // once.
         EXPECT_EQ(*hits, 2);  // once each way
         EXPECT_NEAR(b->GetTransform().Position().x, -3 + 0.05f, 0.05f);
     }},
    {"TouchingAtTheMuzzleHitsAtLaunchAndIsNeverShown",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         auto hits = WeaponTest::CountHits(t.Enemy({0.3f, 0, 0}));
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletBase"));
         b->InstantHide();
         // The enemy at 0.3 already touches the bullet at its start, so the hit and the end of the
         // flight fall inside Launch. The checks that follow run before the first frame.
         b->Launch(t.Shot(&hero, {1, 0, 0}, 20));
         EXPECT_EQ(*hits, 1);
         EXPECT_FALSE(b->IsAlive());
         EXPECT_FALSE(b->GetGameObject().ActiveInHierarchy());
         // It fades unseen and goes back to the pool.
         EXPECT_TRUE(b->IsActive());
         t.RunSeconds(2.1);
         EXPECT_FALSE(b->IsActive());
     }},
    {"RangeTenAtSpeedTwentyEndsAtHalfASecond",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletBase"));
         b->Launch(t.Shot(&hero, {0, 0, 1}, 20, 10));
         EXPECT_NEAR(FlyUntilStopped(*b), 0.5f, 1.5f / 60);
         // One frame covers 20 / 60, about 0.33 units, so the end may lie that far from 10.
         EXPECT_NEAR(b->GetTransform().Position().z, 10, 0.4f);
     }},
    {"FiveSecondsAtSpeedOneEndsAtFiveUnits",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletBase"));
         b->Launch(t.Shot(&hero, {0, 0, 1}, 1, 100));
         // 100 units at speed 1 would take 100 s, so it is the limit of 5 s on the flight, not the
         // range, that ends it.
         EXPECT_NEAR(FlyUntilStopped(*b), 5.0f, 1.5f / 60);
         EXPECT_NEAR(b->GetTransform().Position().z, 5, 0.03f);
     }},
    {"GrenadeFourUnitsAtSpeedFiveLandsAtOneSecondWithPeakOne",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletGrenade"));
         b->Launch(BulletParams({0, 0, 0}, {4, 0, 0}, false, 5, Damage(10), &hero, 100, 0, 0,
                                nullptr, 0, 0));
         float peak = 0;
         int frames = 0;
         while (b->IsAlive() && frames < 200) {
             t.Run(1);
             ++frames;
             peak = std::max(peak, b->GetTransform().Position().y);
         }
         // The landing is not due at 4 / 5 = 0.8 s: a throw of 4 units at speed 5 is expected to
         // take 1 s.
         EXPECT_NEAR(static_cast<float>(frames) / 60, 1.0f, 1.5f / 60);
         EXPECT_NEAR(peak, 1.0f, 0.01f);
         EXPECT_NEAR(b->GetTransform().Position().x, 4, 1e-4f);
     }},
    {"AThrownWallLandsAtTheAimedPointAndStandsForTheThrowersTeam",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate(
             "ShieldThrower", R"({"shieldPrefab": "shields/ThrownWall", "throwHeight": 1})"));
         ASSERT_NE(dynamic_cast<ShieldThrower*>(b), nullptr);
         b->Launch(BulletParams({0, 0, 0}, {4, 0, 0}, false, 5, Damage(10), &hero, 100, 0, 2,
                                nullptr, 0, 0));
         // This is again a throw of 4 units at speed 5. The two looks, at 0.5 and 1.1 s, fall on
         // either side of its landing at about 1 s.
         t.RunSeconds(0.5);
         EXPECT_TRUE(engine::FindObjectsOfType<ShieldObject>().empty());  // still in the air
         EXPECT_GT(b->GetTransform().Position().y, 0.5f);
         t.RunSeconds(0.6);
         auto walls = engine::FindObjectsOfType<ShieldObject>();
         ASSERT_EQ(walls.size(), 1u);
         EXPECT_NEAR(walls[0]->GetTransform().Position().x, 4, 1e-3f);
         EXPECT_EQ(walls[0]->Team(), hero.Team());
         EXPECT_FALSE(b->IsAlive());
         t.RunSeconds(1);  // ricochets never make it raise a second wall
         EXPECT_EQ(engine::FindObjectsOfType<ShieldObject>().size(), 1u);
     }},
    {"EmptyPoolMakesACopyReusedAfterItFades",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         engine::TemplateRef shot = WeaponTest::BulletTemplate("BulletBase");
         BulletBase* first = WeaponTest::Pool().Get(shot);
         ASSERT_NE(first, nullptr);
         // A range of 2 at speed 20 ends the flight after 0.1 s. At 0.2 s the copy has stopped but
         // is still taken, and after a further 2.1 s its fade is over.
         first->Launch(t.Shot(&hero, {1, 0, 0}, 20, 2));
         BulletBase* second = WeaponTest::Pool().Get(shot);
         EXPECT_NE(second, first);  // the first is taken
         second->Launch(t.Shot(&hero, {1, 0, 0}, 20, 2));
         t.RunSeconds(0.2);
         EXPECT_FALSE(first->IsAlive());
         EXPECT_TRUE(first->IsActive());  // fading
         t.RunSeconds(2.1);
         EXPECT_EQ(WeaponTest::Pool().Get(shot), first);
         EXPECT_EQ(WeaponTest::Pool().bullets[shot].size(), 2u);
     }},
    {"HomingTurnsAfterATargetThatMovesAside",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BaseUnit& target = t.Enemy({0, 0, 6});
         auto hits = WeaponTest::CountHits(target);
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletBase"));
         b->Launch(BulletParams({0, 0, 0}, &target, 8, Damage(10), &hero, 100, 0, 0, nullptr, 0, 0));
         // 20 frames at speed 8 bring the bullet to about z = 2.7, so the target's new place at z
         // = 0.5 makes it turn round.
         t.Run(20);
         target.GetTransform().SetPosition({5, 0, 0.5f});  // off to the side, behind the bullet
         // The target was moved through its transform. Physics has to learn of it before the next
         // sweep, which would otherwise meet the target at its old place.
         engine::Physics::SyncTransforms();
         FlyUntilStopped(*b);
         EXPECT_EQ(*hits, 1);
     }},
    {"ThePoolHandsOutTheFirstFreeCopyInPoolOrderAndEachOnlyOnce",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         engine::TemplateRef shot = WeaponTest::BulletTemplate("BulletBase");
         BulletBase* copies[3];
         for (BulletBase*& c : copies) {
             c = WeaponTest::Pool().Get(shot);
             c->Launch(t.Shot(&hero, {1, 0, 0}, 1));
         }
         EXPECT_NE(copies[0], copies[1]);
         EXPECT_NE(copies[1], copies[2]);
         // Freed out of order, and the first one twice.
         copies[2]->InstantHide();
         copies[0]->InstantHide();
         t.Run(1);
         copies[0]->InstantHide();
         t.Run(1);
         const size_t made = WeaponTest::Pool().bullets[shot].size();
         BulletBase* taken[3];
         for (BulletBase*& c : taken) {
             c = WeaponTest::Pool().Get(shot);
             c->Launch(t.Shot(&hero, {1, 0, 0}, 1));
         }
         // Pool order decides, not the order of freeing: copy 2 was freed before copy 0 but comes
         // after it. Copy 1 still flies, so the third request needs a new copy and the pool grows
         // by one.
         EXPECT_EQ(taken[0], copies[0]);
         EXPECT_EQ(taken[1], copies[2]);
         EXPECT_NE(taken[2], copies[0]);  // a copy freed twice is still handed out once
         EXPECT_NE(taken[2], copies[1]);
         EXPECT_EQ(WeaponTest::Pool().bullets[shot].size(), made + 1);
     }},
    {"AFadedCopyIsTakenAgainAfterASceneLoadDropsDeadOnes",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         engine::TemplateRef shot = WeaponTest::BulletTemplate("BulletBase");
         BulletBase* doomed = WeaponTest::Pool().Get(shot);
         doomed->Launch(t.Shot(&hero, {1, 0, 0}, 1));
         BulletBase* kept = WeaponTest::Pool().Get(shot);
         kept->Launch(t.Shot(&hero, {1, 0, 0}, 1));
         // Destroyed outright, this copy leaves an empty entry in the pool instead of coming back
         // from a fade. After the load that entry has to be gone, and the kept copy must still be
         // found although the list has shrunk.
         engine::Destroy(doomed->GetGameObject());
         auto& scenes = engine::Engine::Get().Scenes();
         scenes.RegisterScene("Next", [](engine::Scene&) {});
         scenes.LoadSceneAsync("Next");
         t.RunSeconds(2.2);
         EXPECT_EQ(WeaponTest::Pool().Get(shot), kept);
         EXPECT_EQ(WeaponTest::Pool().bullets[shot].size(), 1u);
     }},
    {"ASceneLoadStopsFlyingBulletsAndKeepsThePool",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         engine::TemplateRef shot = WeaponTest::BulletTemplate("BulletBase");
         BulletBase* b = WeaponTest::Pool().Get(shot);
         b->Launch(t.Shot(&hero, {1, 0, 0}, 1));
         // A raw pointer could not tell whether the load destroyed the bullet; the handle turns
         // empty if it did.
         engine::Handle<BulletBase> kept(b);
         auto& scenes = engine::Engine::Get().Scenes();
         scenes.RegisterScene("Next", [](engine::Scene&) {});
         scenes.LoadSceneAsync("Next");
         t.Run(5);
         ASSERT_TRUE(kept);
         EXPECT_FALSE(kept->IsAlive());
         t.RunSeconds(2.1);
         EXPECT_EQ(WeaponTest::Pool().Get(shot), b);
     }},
    {"AFallingBulletEndsOnTheFloor",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BulletBase* b = WeaponTest::Pool().Get(
             WeaponTest::BulletTemplate("BulletBase", R"({"gravityForce": 3600})"));
         BulletParams lob({0, 1, 0}, {1, 0, 0}, true, 5, Damage(10), &hero, 100, 0, 0, nullptr, 0, 0);
         lob.StartPosition = {0, 1, 0};
         b->Launch(lob);
         const float flown = FlyUntilStopped(*b, 120);
         EXPECT_FALSE(b->IsAlive());
         // At speed 5 neither the range of 100 nor the limit of 5 s can end the flight this early,
         // so it was the floor.
         EXPECT_LT(flown, 1.5f);
         EXPECT_FLOAT_EQ(b->GetTransform().Position().y, 0);
     }},
    {"BuffBulletBuffsWhatItDamages",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BaseUnit& enemy = t.Enemy({2, 0, 0});
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletWithBuff", R"({"buffTime": 3})"));
         b->Launch(t.Shot(&hero, {1, 0, 0}, 20));
         FlyUntilStopped(*b);
         ASSERT_NE(enemy.BuffsIfAny(), nullptr);
         ASSERT_EQ(enemy.BuffsIfAny()->ActiveBuffs().size(), 1u);
         EXPECT_EQ(enemy.BuffsIfAny()->ActiveBuffs()[0]->Sender(), &hero);
     }},
    {"AirAoeScorchesAlongsideOncePerDelayWithoutHitEvents",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         auto hits = WeaponTest::CountHits(t.Enemy({2, 0, 1}));  // beside the path, not on it
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate(
             "BulletWithAirAoe", R"({"hitRadius": 1.6, "hitDelay": 10, "damageCoef": 0.5})"));
         int heard = 0;
         b->OnHit.AddListener([&](BulletBase&, Destroyable::HitInfo&) { ++heard; });
         // 8 units at speed 2 take 4 s, less than the hitDelay of 10, so a second hit on the same
         // target cannot come due. The enemy is 1 aside, within the radius of 1.6.
         b->Launch(t.Shot(&hero, {1, 0, 0}, 2, 8));
         FlyUntilStopped(*b);
         EXPECT_EQ(*hits, 1);
         EXPECT_EQ(heard, 0);
     }},
};

// The row's name becomes part of the test's name. GoogleTest allows only letters, digits and
// underscores there and needs each name to be unique.
INSTANTIATE_TEST_SUITE_P(Bullets, BulletCaseTest, ::testing::ValuesIn(bulletCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Faults once made in the flight rules, each as it showed.
const BulletCase faultCases[] = {
    {"TheLastHitReachesTheHitListeners",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         t.Enemy({2, 0, 0});
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletBase"));
         int heard = 0;
         b->OnHit.AddListener([&](BulletBase&, Destroyable::HitInfo&) { ++heard; });
         b->Launch(t.Shot(&hero, {1, 0, 0}, 20));
         FlyUntilStopped(*b);
         EXPECT_EQ(heard, 1);
         // The pool uses copies again, so a listener left behind would hear the hits of the next
         // shot.
         EXPECT_EQ(b->OnHit.Count(), 0u);  // and dropped once the bullet stopped
     }},
    {"AGrenadeWithRicochetsExplodesOnce",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         auto hits = WeaponTest::CountHits(t.Enemy({4, 0, 0}));
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletGrenade"));
         b->explosion = WeaponTest::Template(R"({"name": "Boom"})", "Boom");
         b->Launch(BulletParams({0, 0, 0}, {4, 0, 0}, false, 5, Damage(10), &hero, 100, 0, 3,
                                nullptr, 0, 0));
         t.RunSeconds(2);
         EXPECT_FALSE(b->IsAlive());
         // The 2 s run well past the landing at 1 s, so an explosion repeated for the ricochets
         // would show here as a second Boom, and below as a second hit on the enemy.
         EXPECT_EQ(std::count(t.Effects().shown.begin(), t.Effects().shown.end(), "Boom"), 1);
         EXPECT_EQ(*hits, 1);
     }},
    {"ASplittingGrenadeCopyStartsEachShotWithItsAuthoredCount",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         engine::TemplateRef child = WeaponTest::BulletTemplate("BulletGrenadePop", R"({"PopCount": 5})");
         engine::TemplateRef parent = WeaponTest::BulletTemplate("BulletGrenadePop", R"({"PopCount": 1})");
         auto* p = dynamic_cast<BulletGrenadePop*>(WeaponTest::Pool().Get(parent));
         ASSERT_NE(p, nullptr);
         p->bulletPrefab = engine::TemplateOf<BulletBase>(child);
         const BulletParams throwFour({0, 0, 0}, {4, 0, 0}, false, 5, Damage(10), &hero, 100, 0,
                                      0, nullptr, 0, 0);
         p->Launch(throwFour);
         t.RunSeconds(1.1);
         ASSERT_EQ(WeaponTest::Pool().bullets[child].size(), 1u);
         auto* c = dynamic_cast<BulletGrenadePop*>(WeaponTest::Pool().bullets[child][0].Get());
         ASSERT_NE(c, nullptr);
         EXPECT_TRUE(c->IsAlive());
         // The parent hands down its own count less one, 1 - 1 = 0, in place of the 5 written in
         // the child's template.
         EXPECT_EQ(c->PopCount, 0);  // one split fewer than its parent had
         t.RunSeconds(3);
         ASSERT_FALSE(c->IsActive());
         // The pool gives back the same copy, whose count the last shot left at 0. Launch has to
         // restore the 5 of its template, or a used copy would behave differently from a new one.
         ASSERT_EQ(WeaponTest::Pool().Get(child), c);
         c->Launch(throwFour);
         EXPECT_EQ(c->PopCount, 5);
     }},
    {"ABounceEndsTheSweepAndTheBulletTurnsBack",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         t.Wall({1, 0, 0}, {0.2f, 2, 10});  // faces at 0.9 and 1.1
         auto behind = WeaponTest::CountHits(t.Enemy({1.8f, 0, 0}));
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletBase"));
         // One frame's step (2 units) reaches past the wall to the enemy behind it.
         b->Launch(t.Shot(&hero, {1, 0, 0}, 120, 100, 0, 1));
         t.Run(1);
         EXPECT_EQ(*behind, 0);
         // The step ends on the near side of the wall with the velocity turned round; the rest of
         // the 2 units is not flown through it.
         EXPECT_LT(b->GetTransform().Position().x, 0.9f);
         EXPECT_LT(b->params.Velocity.x, 0);
         t.Run(10);
         EXPECT_EQ(*behind, 0);
     }},
    {"ARoomChangeEndsTheShotsOfTheRoomLeft",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         auto hits = WeaponTest::CountHits(t.Enemy({10, 0, 0}));
         BulletBase* shot = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletBase"));
         shot->Launch(t.Shot(&hero, {1, 0, 0}, 5));
         BulletBase* grenade = WeaponTest::Pool().Get(engine::Templates::Get("Bullets/Grenade"));
         // The landing is due at about 1 s and the other shot needs about 2 s to the enemy at 10,
         // so the room change at 0.3 s comes before both. The 3 s after it leave time for either
         // to show if it were still flying.
         grenade->Launch(BulletParams({0, 0, 5}, {4, 0, 5}, false, 5, Damage(20), &hero, 100, 0,
                                      0, nullptr, 0, 0));
         t.RunSeconds(0.3);
         t.NextRoom();  // a map made after the pool: the pool hears it all the same
         EXPECT_FALSE(shot->IsAlive());
         EXPECT_FALSE(grenade->IsAlive());
         t.RunSeconds(3);
         EXPECT_EQ(*hits, 0);
         EXPECT_EQ(engine::FindObjectOfType<Zone>(), nullptr);  // the grenade never landed
         t.RunSeconds(2);
         EXPECT_FALSE(shot->IsActive());  // and both are free again
         EXPECT_FALSE(grenade->IsActive());
     }},
    {"ATargetDestroyedEarlierInTheStepIsNoWall",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BaseUnit& first = t.Enemy({2, 0, 0}, 1);
         engine::GameObject* second = &t.Enemy({3, 0, 0}, 100, 1, false, "Second").GetGameObject();
         auto third = WeaponTest::CountHits(t.Enemy({4, 0, 0}, 100, 1, false, "Third"));
         // The first one's death takes the second with it at once (a chain blast, a despawn).
         first.OnDie.AddListener(
             [second](Destroyable*, Destroyable*) { engine::DestroyImmediate(*second); });
         BulletBase* b = WeaponTest::Pool().Get(WeaponTest::BulletTemplate("BulletBase"));
         b->Launch(t.Shot(&hero, {1, 0, 0}, 300, 100, 1));  // all three within one step
         FlyUntilStopped(*b);
         // One step is 300 / 60 = 5 units and takes in all three. The first hit uses up the one
         // penetration. The second enemy is gone when its turn comes and must count neither as a
         // target nor as an obstacle, so the last hit falls to the third.
         EXPECT_EQ(*third, 1);
     }},
    {"ABlastGoesOnPastTargetsItsHitsDestroyed",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         const std::pair<const char*, const char*> kinds[] = {
             {"BulletGrenade", R"({"explosionRadius": 2})"},
             {"BulletWithAirAoe", R"({"hitRadius": 2, "hitDelay": 1, "damageCoef": 1})"}};
         for (const auto& [kind, fields] : kinds) {
             BaseUnit& first = t.Enemy({4, 0, 0}, 1, 1, false, "First");
             // Half a unit from the first and inside both radii of 2, so it is among the blast's
             // targets when the first one's death destroys it.
             engine::GameObject* second = &t.Enemy({4, 0, 0.5f}, 100, 1, false, "Second").GetGameObject();
             first.OnDie.AddListener(
                 [second](Destroyable*, Destroyable*) { engine::DestroyImmediate(*second); });
             BulletBase* b = WeaponTest::Pool().Get(
                 WeaponTest::BulletTemplate(kind, fields));
             b->Launch(BulletParams({0, 0, 0}, {4, 0, 0}, false, 5, Damage(20), &hero, 100, 0, 0,
                                    nullptr, 0, 0));
             t.RunSeconds(3);
             // Only the first can be asked afterwards: its death has destroyed the second, and the
             // pointer to that one must not be used any more.
             EXPECT_FALSE(first.IsAlive()) << kind;
         }
     }},
    {"ANegativeTrailTimeStillFreesTheCopy",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         engine::TemplateRef shot = WeaponTest::Template(R"({"name": "Shot",
             "components": [{"type": "BulletBase",
                             "fields": {"trail": {"object": "Trail", "component": "BulletTrail"}}}],
             "children": [{"name": "Trail", "components": [
                 {"type": "BulletTrail", "fields": {"trailTime": -1}}]}]})",
                                                         "Bullets/NegativeTrail");
         BulletBase* b = WeaponTest::Pool().Get(shot);
         b->Launch(t.Shot(&hero, {1, 0, 0}, 20, 2));
         // The flight takes 0.1 s. A trail time below 0 has to count as over at once, so the copy
         // is free well before the 2 s or so of a usual fade.
         t.RunSeconds(1);
         EXPECT_FALSE(b->IsActive());
         EXPECT_EQ(WeaponTest::Pool().Get(shot), b);
     }},
    {"ASlowingBulletStopsInsteadOfTurningRound",
     [](BulletCaseTest& t) {
         BaseUnit& hero = t.Hero();
         BulletBase* b = WeaponTest::Pool().Get(
             WeaponTest::BulletTemplate("BulletBase", R"({"stopForce": 2000})"));
         b->Launch(t.Shot(&hero, {1, 0, 0}, 5));
         float lastX = 0;
         for (int i = 0; i < 30 && b->IsAlive(); ++i) {
             t.Run(1);
             const float x = b->GetTransform().Position().x;
             // Slowing has to end at a speed of 0. If it went below, the bullet would fly
             // backwards and x would fall from one frame to the next; the 1e-5 is for rounding.
             EXPECT_GE(x, lastX - 1e-5f) << "frame " << i;
             lastX = x;
         }
         EXPECT_FALSE(b->IsAlive());
         EXPECT_GE(b->params.Speed, 0);
     }},
};

// A second table for the same test body. The prefix of its own keeps these tests apart, so a
// filter can pick them alone.
INSTANTIATE_TEST_SUITE_P(BulletFaults, BulletCaseTest, ::testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace WeaponTests
