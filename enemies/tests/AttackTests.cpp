// Enemy attacks against a hero who stays in touch: contact strikes and their clock, the
// self-destruction's blast and its cancelling, and the burning trail of the zone weapon.

#include <cfloat>

#include "enemies/MeleeSelfDestruction.h"
#include "enemies/MeleeWeapon.h"
#include "enemies/ZoneWeapon.h"
#include "enemies/tests/MoverFixture.h"
#include "weapons/FirePathZone.h"
#include "weapons/GrenadeDropLight.h"

namespace MoverTests {

namespace {

// Records the time, damage and source of each hit in three parallel lists, so one index describes
// one hit.
struct Hits {
    std::vector<double> times;
    std::vector<float> damages;
    std::vector<Destroyable::HitSource> sources;
    void Listen(Destroyable& d) {
        // The listener holds a pointer to this recorder, so the recorder must stay in place and
        // outlive the hits it listens for.
        d.OnHit.AddListener([this](Destroyable::HitInfo& hit) {
            times.push_back(engine::Time::GameTime());
            damages.push_back(hit.Damage);
            sources.push_back(hit.Source);
        });
    }
};

engine::Json Striker(float cooldown, float inActiveDelay) {
    return {{"type", "MeleeWeapon"},
            {"fields",
             {{"damage", 50}, {"cooldown", cooldown}, {"inActiveDelay", inActiveDelay},
              {"backForce", 5}}}};
}

}  // namespace

// Puts a hero within touch of a still enemy and follows two strikes: the first tests the full
// wait, damage, daze and kick, the second the gap that ShootSpeed gives.
TEST_F(MoverTest, ContactStrikesScaleByDamageAndCriticalAndComeCooldownOverShootSpeedApart) {
    struct Case {
        const char* name;
        std::vector<ParamsManager::ParamValue> difficulty;
        float damage;
        // Seconds from the first strike to the second; 0 for none within the watch.
        double gap;
    };
    // The difficulty values add to a base: Damage 0.5 makes 1.5, so 50 becomes 75, doubled to 150
    // when critical. ShootSpeed 1 makes 2 and halves the 3 s cooldown; -1 leaves 0, which the
    // weapon raises to its floor, far too slow for a second strike here.
    const Case cases[] = {
        {"plain", {{ParamTypes::Damage, 0.5f}}, 75, 3},
        {"critical", {{ParamTypes::Damage, 0.5f}, {ParamTypes::CriticalChance, 1}}, 150, 3},
        {"twice as fast", {{ParamTypes::Damage, 0.5f}, {ParamTypes::ShootSpeed, 1}}, 75, 1.5},
        {"no attack speed left", {{ParamTypes::Damage, 0.5f}, {ParamTypes::ShootSpeed, -1}}, 75,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerUnit& hero = Hero({0.9f, 0, 0});
        Hits hits;
        hits.Listen(hero);
        BaseEnemy& e = Spawn(Enemy(std::string("Brute ") + c.name, {{"type", "StillKicks"}},
                                   nullptr, Striker(3, 0.5f)),
                             {}, c.difficulty);
        // Ends at the first hit or after 4 s, so a weapon that never strikes fails the next
        // assertion instead of hanging the test.
        const double t0 = Now();
        while (hits.times.empty() && Now() - t0 < 4) Frames(1);
        ASSERT_EQ(hits.times.size(), 1u);
        EXPECT_GE(hits.times[0] - t0, 3 - 1e-6) << "no strike before a full cooldown";
        EXPECT_LT(hits.times[0] - t0, 3.1);
        EXPECT_FLOAT_EQ(hits.damages[0], c.damage);
        EXPECT_EQ(hits.sources[0], Destroyable::HitSource::Melee);
        EXPECT_FALSE(e.IsActive()) << "dazed after the strike";
        EXPECT_NEAR(e.UnActiveTime(), 0.5f, 0.03f);
        const auto& kicks = static_cast<StillKicks&>(*e.Mover()).kicks;
        ASSERT_EQ(kicks.size(), 1u);
        EXPECT_FLOAT_EQ(kicks[0].first, 5);
        // The hero stands at +x of the enemy, so the way back is -x.
        EXPECT_LT(kicks[0].second.Normalized().x, -0.99f) << "bounced away from the hero";

        // Long enough for the 3 s gap with some slack; at 1.5 s a third strike may fit in too,
        // hence at least two.
        Seconds(3.5);
        if (c.gap > 0) {
            ASSERT_GE(hits.times.size(), 2u);
            EXPECT_NEAR(hits.times[1] - hits.times[0], c.gap, 0.04);
        } else {
            EXPECT_EQ(hits.times.size(), 1u);
            // Dividing by a speed of 0 would leave an infinite clock here.
            EXPECT_TRUE(std::isfinite(Part<Enemies::MeleeWeapon>(e).cooldownValue));
        }
        // The next case uses the same spots, so this pair has to leave the scene first.
        e.GetGameObject().SetActive(false);
        hero.GetGameObject().SetActive(false);
        Frames(1);
    }
}

namespace {

// A backForce of 0 keeps the bomber in place, and dropLight names the child made by MarkerChild,
// so the two names must match.
engine::Json Bomb() {
    return {{"type", "MeleeSelfDestruction"},
            {"fields",
             {{"damage", 40}, {"inActiveDelay", 1}, {"explosionRadius", 2}, {"backForce", 0},
              {"dropLight", "Marker"}}}};
}
// Starts switched off, so finding it active later shows that the weapon lit it.
engine::Json MarkerChild() {
    return {{{"name", "Marker"},
             {"active", false},
             {"components", {{{"type", "GrenadeDropLight"}}}}}};
}

}  // namespace

// Stands a bomber between the hero and an ally, both inside its radius of 2, steps in halfway
// through the countdown, and checks who was hurt, who gets the kill and what was paid.
TEST_F(MoverTest, ABomberMarksTheGroundAndBlowsUpHurtingOnlyTheHeroByTheAuthoredDamage) {
    struct Case {
        const char* name;
        // Runs half a second into the countdown; true when the blast must still come.
        std::function<bool(BaseEnemy&, PlayerUnit&, const engine::TemplateRef&)> meanwhile;
        // Matches the 5 given to Init when the hero makes the kill; a blast that kills its owner
        // pays 0.
        int money;
    };
    const Case cases[] = {
        {"left alone", [](BaseEnemy&, PlayerUnit&, const engine::TemplateRef&) { return true; }, 0},
        {"killed by the hero meanwhile",
         [](BaseEnemy& e, PlayerUnit& hero, const engine::TemplateRef&) {
             // Far more damage than the bomber can survive, sent in the hero's name: the kill is
             // the hero's, yet the blast still costs the hero 40.
             Destroyable::HitInfo shot(&e, 1e6f, &hero);
             shot.Source = Destroyable::HitSource::Range;
             e.Hit(shot);
             return true;
         },
         5},
        {"initialised again",
         [](BaseEnemy& e, PlayerUnit& hero, const engine::TemplateRef&) {
             hero.GetTransform().SetPosition({1.8f, 0, 0});  // in blast reach, out of touch
             // In reach, the hero would be hurt if the old countdown survived; out of touch, no
             // new one starts.
             e.Init();
             return false;
         },
         0},
        {"back in the pool and out again",
         [](BaseEnemy& e, PlayerUnit& hero, const engine::TemplateRef& bomber) {
             hero.GetTransform().SetPosition({1.8f, 0, 0});
             // What clearing the teams and a quick next battle do to a pooled body.
             e.GetGameObject().SetActive(false);
             EXPECT_FALSE(e.GetGameObject()
                              .GetComponentInChildren<Enemies::MeleeSelfDestruction>(true)
                              ->ExplosionPending())
                 << "a body back in the pool has nothing pending";
             BaseEnemy* again = EnemiesController::Instance()->Get(bomber);
             // Only the same body can show that nothing carried over from its last life.
             EXPECT_EQ(again, &e);
             again->Init({}, 5);
             return false;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameInfo* info = GameInfo::Instance();
        PlayerUnit& hero = Hero({0.9f, 0, 0});
        info->ResetMoney();
        Hits heroHits;
        heroHits.Listen(hero);
        engine::TemplateRef bomber = Enemy(std::string("Bomber ") + c.name, {{"type", "StillKicks"}},
                                           nullptr, Bomb(), {}, MarkerChild());
        BaseEnemy& ally = Spawn(Enemy(std::string("Ally ") + c.name, {{"type", "StillKicks"}}),
                                {-1.2f, 0, 0});
        BaseEnemy* eptr = EnemiesController::Instance()->Get(bomber);
        eptr->GetTransform().SetPosition({});
        // A harder room: the blast stays at its authored damage.
        eptr->Init(std::vector<ParamsManager::ParamValue>{{ParamTypes::Damage, 1}}, 5);
        BaseEnemy& e = *eptr;
        Destroyable* killer = nullptr;
        e.OnDie.AddListener([&](Destroyable*, Destroyable* from) { killer = from; });
        auto& bomb = Part<Enemies::MeleeSelfDestruction>(e);
        auto& marker = Part<Bullets::GrenadeDropLight>(e);
        // The first contact marks the ground at once: no cooldown to wait for.
        Frames(3);
        ASSERT_TRUE(bomb.ExplosionPending());
        EXPECT_TRUE(marker.GetGameObject().ActiveSelf());
        EXPECT_EQ(marker.GetTransform().Position(), bomb.GetTransform().Position());
        EXPECT_FALSE(e.IsActive());
        Seconds(0.5);
        const bool blast = c.meanwhile(e, hero, bomber);
        Seconds(1);
        const float heroLost = hero.Health.Max() - hero.Health.Value;
        if (blast) {
            // A Damage parameter raised by 1 would double a scaled blast to 80.
            EXPECT_FLOAT_EQ(heroLost, 40) << "authored, unscaled, not critical";
            EXPECT_FLOAT_EQ(ally.Health.Value, ally.Health.Max()) << "its own team is spared";
            EXPECT_FALSE(e.IsAlive());
            EXPECT_FALSE(marker.GetGameObject().ActiveSelf());
        } else {
            EXPECT_FLOAT_EQ(heroLost, 0) << "the old countdown was cancelled";
            EXPECT_TRUE(e.IsAlive());
            EXPECT_FALSE(bomb.ExplosionPending());
        }
        // Picks the case left alone; in the other blast the hero is the killer.
        if (c.money == 0 && blast) {
            EXPECT_EQ(killer, &e) << "dies by its own hand";
        }
        EXPECT_EQ(info->Money(), c.money) << "a self-destruction pays nothing";
        e.GetGameObject().SetActive(false);
        ally.GetGameObject().SetActive(false);
        hero.GetGameObject().SetActive(false);
        Frames(1);
    }
}

// Follows the trail from set-up to reuse: one zone after the delay, its settings, its ticks on the
// hero, then three restarts.
TEST_F(MoverTest, ABurnerLaysOneBurningTrailASecondAfterEachActivation) {
    PlayerUnit& hero = Hero({0, 0, 3});
    Hits hits;
    hits.Listen(hero);
    engine::Json burner = {{{"name", "Burner"},
                            {"components",
                             {{{"type", "ZoneWeapon"},
                               {"fields",
                                {{"damage", {{"Element", 1}, {"Value", 4}}},
                                 {"zoneTime", 3},
                                 {"affectorTime", 1},
                                 {"zone", "Enemies/Parts/BurnerTrail"}}}}}}}};
    BaseEnemy& e = Spawn(Enemy("Burner", {{"type", "StillKicks"}}, nullptr, nullptr,
                               engine::Json::array(), burner),
                         {}, {{ParamTypes::Damage, 0.5f}});
    auto& weapon = Part<ZoneWeapon>(e);
    // Inactive zones are counted too, since one left behind would burn again on reuse; those
    // already destroyed but still listed are not.
    auto zones = [&] {
        int n = 0;
        for (FirePathZone* z : weapon.GetGameObject().GetComponentsInChildren<FirePathZone>(true))
            n += !z->IsDestroyed();
        return n;
    };
    // Checks at 0.95 s and then 1.05 s bracket the set-up delay of 1 s.
    Seconds(0.95);
    EXPECT_EQ(zones(), 0) << "a second first";
    Seconds(0.1);
    ASSERT_EQ(zones(), 1) << "enable and start make one zone, not two";
    FirePathZone& z = *weapon.CurrentZone();
    EXPECT_EQ(z.sender.Get(), &e);
    // The zone itself gets the largest float as its lifetime; zoneTime goes to its pieces as
    // pathTime.
    EXPECT_EQ(z.time, FLT_MAX);
    EXPECT_FLOAT_EQ(z.tickDamage.Value, 6) << "4 x the enemy's Damage of 1.5";
    EXPECT_EQ(z.tickDamage.Element, ElementType::Fire);
    EXPECT_FLOAT_EQ(z.tickInterval, 0.5f);
    EXPECT_FLOAT_EQ(z.buffTime, 1);
    EXPECT_FLOAT_EQ(z.pathTime, 3);

    // The burner walks onto the hero's spot: a piece is laid there and the hero burns.
    e.GetTransform().SetPosition({0, 0, 3});
    Seconds(2);
    // A tick each 0.5 s fits about four times into 2 s; three leave room for the walk-on and the
    // first tick.
    ASSERT_GE(hits.times.size(), 3u);
    for (size_t i = 0; i < hits.times.size(); ++i) {
        EXPECT_FLOAT_EQ(hits.damages[i], 6);
        EXPECT_EQ(hits.sources[i], Destroyable::HitSource::Effect);
        if (i > 0) {
            EXPECT_NEAR(hits.times[i] - hits.times[i - 1], 0.5, 0.02);
        }
    }

    // Reused in the same room (a retry after a failure): each activation replaces the last zone.
    for (int i = 0; i < 3; ++i) {
        e.GetGameObject().SetActive(false);
        Frames(1);
        e.GetGameObject().SetActive(true);
        Seconds(1.1);
    }
    Frames(1);
    // Without the replacement four zones would be left: the first and one for each restart.
    EXPECT_EQ(zones(), 1);
    EXPECT_NE(weapon.CurrentZone(), nullptr);
}

}  // namespace MoverTests
