// Movement patterns in the shipped yard: the step clock, what a dead or held enemy does, the
// dashes, wandering and chasing over the real mesh, bounces off walls, and jumps.

#include <cmath>
#include <functional>

#include "enemies/DioganalRoomMover.h"
#include "enemies/FollowMover.h"
#include "enemies/JumpMover.h"
#include "enemies/MeleeWeapon.h"
#include "enemies/RandomMover.h"
#include "enemies/RicochetMover.h"
#include "enemies/RicochetStepMover.h"
#include "enemies/StepMover.h"
#include "enemies/tests/MoverFixture.h"
#include "platform/physics/BoxCollider.h"
#include "weapons/WeaponController.h"

namespace MoverTests {

namespace {

// The spans (start, end) of game time in which the mover walked, sampled every frame.
std::vector<std::pair<double, double>> WalkSpans(engine::testing::EngineTest& t,
                                                 std::function<void(int)> frames,
                                                 const UnitMover& mover, double seconds) {
    std::vector<std::pair<double, double>> spans;
    // Times are kept relative to this moment, so spans from different cases can be compared with
    // the same kind of table.
    const double start = engine::Time::GameTime();
    bool was = false;
    while (engine::Time::GameTime() - start < seconds) {
        frames(1);
        const double now = engine::Time::GameTime() - start;
        // A span opens with zero length on the first walking frame, and the next line stretches it
        // for as long as the walk lasts. Its end is therefore the last frame seen walking, not the
        // first one standing still.
        if (mover.IsMoving() && !was) spans.push_back({now, now});
        if (mover.IsMoving()) spans.back().second = now;
        was = mover.IsMoving();
    }
    (void)t;
    return spans;
}

}  // namespace

TEST_F(MoverTest, AStepperWaitsAtMostHalfASecondThenWalksForStepTimeAndStandsForStepInterval) {
    struct Case {
        float interval;
        double seconds;
        std::vector<std::pair<double, double>> walks;
    };
    // The sampling times end before another walk could begin: the next starts would be at 10.5 s
    // and 6.8 s, against 8 s and 6.7 s of sampling.
    for (const Case& c : {Case{3, 8, {{0.5, 2.5}, {5.5, 7.5}}},
                          Case{0.2f, 6.7, {{0.2, 2.2}, {2.4, 4.4}, {4.6, 6.6}}}}) {
        SCOPED_TRACE(c.interval);
        Room& room = Yard();
        // Slow enough that no step reaches its point before its time is up.
        BaseEnemy& e = Spawn(Enemy("Wanderer", Walk(0.5f),
                                   {{"type", "RandomMover"},
                                    {"fields",
                                     {{"stepTime", 2},
                                      {"stepInterval", c.interval},
                                      {"stepMin", 3},
                                      {"stepMax", 3}}}}),
                             room.CenterPosition());
        // At 0.5 units a second a 2 s walk covers 1 of the 3 units to its point, so it is the
        // clock that ends the walk and not the arrival.
        const auto spans = WalkSpans(*this, [this](int n) { Frames(n); }, *e.Mover(), c.seconds);
        ASSERT_EQ(spans.size(), c.walks.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            // A countdown that must drop below zero takes one physics step (0.02 s) longer
            // than its nominal time, once per step.
            const double slack = 0.05 + 0.025 * static_cast<double>(i);
            // The slack grows from 0.05 s for the first walk to 0.1 s for the third, as the extra
            // steps add up.
            EXPECT_NEAR(spans[i].first, c.walks[i].first, slack) << "walk " << i << " starts";
            EXPECT_NEAR(spans[i].second, c.walks[i].second, slack) << "walk " << i << " ends";
        }
        // The yard and its enemy are switched off so that the next case does not run with two
        // rooms and two wanderers in the same place.
        e.GetGameObject().SetActive(false);
        room.GetGameObject().SetActive(false);
    }
}

// One way of moving: a unit mover that carries the body, and the controller that tells it where to
// go.
struct KindCase {
    const char* name;
    engine::Json mover;
    engine::Json controller;
};

// The controllers have no fields set, so their defaults are what is tested. The jumper differs in
// the mover itself and borrows FollowMover for its goal.
const KindCase kinds[] = {
    {"DioganalRoomMover", Walk(), {{"type", "DioganalRoomMover"}}},
    {"RandomMover", Walk(), {{"type", "RandomMover"}}},
    {"FollowMover", Walk(), {{"type", "FollowMover"}}},
    {"RicochetMover", Walk(), {{"type", "RicochetMover"}}},
    {"RicochetStepMover", Walk(), {{"type", "RicochetStepMover"}}},
    {"JumpMover", {{"type", "JumpMover"}}, {{"type", "FollowMover"}}},
};

TEST_F(MoverTest, EveryKindMovesWhenFreeAndStandsWhileDeadOrHeldByItsWeapon) {
    Room& room = Yard();
    const Vector3 centre = room.CenterPosition();
    // The followers need someone to chase; without a hero near by, the free case would have
    // nothing to head for.
    PlayerUnit& hero = Hero(centre + Vector3{3, 0, 3});
    enum class State { Free, Dead, Held };
    for (const KindCase& k : kinds) {
        for (State state : {State::Free, State::Dead, State::Held}) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(static_cast<int>(state)));
            // Chasers shove the hero about; each case starts with it in the same spot.
            hero.GetTransform().SetPosition(centre + Vector3{3, 0, 3});
            // The gun aims for ever and holds its owner still while it does.
            engine::Json gun = {{{"name", "Gun"},
                                 {"components",
                                  {{{"type", "WeaponObject"},
                                    {"fields",
                                     {{"autoUse", false},
                                      {"lockMovingOnPrepare", 1},
                                      {"prepareTime", 100}}}}}}}};
            // The name joins the kind and the state, so each combination gets a template of its
            // own name.
            BaseEnemy& e =
                Spawn(Enemy(std::string(k.name) + std::to_string(static_cast<int>(state)),
                            k.mover, k.controller, nullptr,
                            {{{"type", "WeaponController"}, {"fields", {{"shootInMoving", true}}}}},
                            gun),
                      centre + Vector3{-2, 0, -2});
            MoveController& mc = *e.moveController;
            // Health is zeroed directly instead of through Die, which would start a hide: the
            // sinking would move the body and spoil the check that it stands still.
            if (state == State::Dead) e.Health.Value = 0;
            if (state == State::Held) {
                // Starts a preparation of 100 s, so the lock on moving outlasts the 4 s measured
                // below.
                e.WeaponController()->ShootUsing();
                ASSERT_TRUE(e.WeaponController()->MoveLocked());
            }
            // Not every controller here is a StepMover, so the clock is compared only where there
            // is one.
            auto* stepper = dynamic_cast<StepMover*>(&mc);
            const float clock = stepper ? stepper->nextStep : 0;
            const Vector3 at = e.GetTransform().Position();
            if (state != State::Free) {
                // The calls repeat with no frame between them. Asking for a direction or a
                // position must neither give a dead or held enemy a way to go nor use up its step
                // time.
                for (int i = 0; i < 30; ++i) {
                    EXPECT_EQ(mc.MoveDirection(), Vector3{});
                    EXPECT_EQ(mc.MovePosition(), at);
                }
                if (stepper) {
                    EXPECT_EQ(stepper->nextStep, clock) << "the step clock waits too";
                }
            }
            // Four seconds, because RicochetStepMover stands still for its first three; a shorter
            // wait would fail its free case.
            Seconds(4);
            const float moved = Vector3::Distance(e.GetTransform().Position(), at);
            if (state == State::Free)
                EXPECT_GT(moved, 0.5f);
            else
                EXPECT_LT(moved, 0.01f);
            e.GetGameObject().SetActive(false);
        }
    }
}

TEST_F(MoverTest, ADasherWithNoWayLongerThanOneLogsAfterTwentyOneAttemptsAndStands) {
    // Shrunk by the walkers' radius, this floor leaves a square 0.6 across: no path reaches 1.
    Island({0, 0, 0}, 0.8f);
    // The longest line in a square 0.6 across is its diagonal, about 0.85, so each attempt must
    // fall short of the length of 1 that a way has to exceed.
    BaseEnemy& e = Spawn(Enemy("Dasher", Walk(), {{"type", "DioganalRoomMover"}}));
    auto& dasher = Part<DioganalRoomMover>(e);
    const std::string line = e.GetGameObject().Name() + ": Way can not be found";
    // Still inside the first wait of half a second, so no plan has been made and nothing may have
    // been logged.
    Seconds(0.45);
    EXPECT_EQ(LogCount(line), 0);
    Seconds(1);
    // The failed attempts of one plan share a single line; a line per attempt would give 21.
    EXPECT_EQ(LogCount(line), 1) << "one failed plan, once";
    // The dasher stands at the origin, so a goal of zero leaves it nowhere to go.
    EXPECT_EQ(dasher.targetPoint, Vector3{});
    for (const auto& c : dasher.LastCandidates()) EXPECT_LE(c.Distance, 1.0f);
    EXPECT_FALSE(e.Mover()->IsMoving());
    EXPECT_LT(e.GetTransform().Position().Magnitude(), 0.01f);
}

// The goal is picked among the three longest candidates, so the test accepts any of them and
// repeats the draw ten times.
TEST_F(MoverTest, ADasherStopsBorderOffsetShortOfTheFarEndOfOneOfTheLongestPaths) {
    Room& room = Yard();
    const Vector3 here = room.CenterPosition();
    BaseEnemy& e = Spawn(Enemy("Dasher", Walk(),
                               {{"type", "DioganalRoomMover"},
                                {"fields", {{"borderOffset", 2}, {"distance", 30}}}}),
                         here);
    auto& dasher = Part<DioganalRoomMover>(e);
    for (int draw = 0; draw < 10; ++draw) {
        // No frame runs inside the loop, so the enemy is still at its starting point and each draw
        // plans from there.
        const Vector3 goal = dasher.GetNewPoint();
        std::vector<float> lengths;
        for (const auto& c : dasher.LastCandidates()) lengths.push_back(c.Distance);
        // Sorting through reverse iterators puts the longest first.
        std::sort(lengths.rbegin(), lengths.rend());
        bool matched = false;
        for (const auto& c : dasher.LastCandidates()) {
            // Candidates shorter than the third longest are passed over; with fewer than three,
            // the shortest sets the bar. The index is evaluated only when there is a candidate, so
            // lengths cannot be empty here.
            if (c.Path.Corners().empty() || c.Distance < lengths[std::min<size_t>(2, lengths.size() - 1)])
                continue;
            const Vector3 end = c.Path.Corners().back();
            const Vector3 toEnd = end - here;
            // The offset is taken off the straight line from the enemy to the far corner, not off
            // the path: a corner 7 away gives a goal 5 away.
            const Vector3 expected = here + toEnd.Normalized() * (toEnd.Magnitude() - 2);
            matched = matched || Vector3::Distance(goal, expected) < 1e-3f;
        }
        EXPECT_TRUE(matched) << "the goal lies 2 short of a leading candidate's far end";
        // The room is 30 units across nowhere: a goal 30 away is off the mesh and no candidate.
        for (const auto& c : dasher.LastCandidates()) EXPECT_LT(c.Distance, 29.0f);
    }
}

TEST_F(MoverTest, AWandererOffTheMeshLogsAfterTwentyOneFailuresAndOtherwiseFindsAReachablePoint) {
    Room& room = Yard();
    const Vector3 centre = room.CenterPosition();
    engine::Json wander = {{"type", "RandomMover"}, {"fields", {{"stepMin", 2}, {"stepMax", 5}}}};
    BaseEnemy& lost = Spawn(Enemy("Lost", Walk(), wander), centre + Vector3{60, 0, 60});
    const Vector3 lostAt = lost.GetTransform().Position();
    // With no reachable point the wanderer's goal is its own position, so a caller can use the
    // result without checking for failure.
    EXPECT_EQ(Part<RandomMover>(lost).GetNewPoint(), lostAt);
    EXPECT_EQ(LogCount(lost.GetGameObject().Name() + ": Way can not be found"), 1);

    BaseEnemy& e = Spawn(Enemy("Wanderer", Walk(), wander), centre);
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = Part<RandomMover>(e).GetNewPoint();
        engine::NavMeshPath path;
        EXPECT_TRUE(engine::Navigation::CalculatePath(centre, p, 1, path));
        // A point may lie up to twice stepMax away, here 10 units; the small extra covers
        // rounding.
        EXPECT_LE(Vector3::Distance(p, centre), 5 * 2.0f + 1e-3f);
    }
    // The log line begins with the object's name, so the failure of the lost one is not counted
    // against this one.
    EXPECT_EQ(LogCount(e.GetGameObject().Name() + ": Way can not be found"), 0);
}

TEST_F(MoverTest, AFollowerHeadsWhereTheHeroStoodWhenTheStepBeganAndStaysWhenClose) {
    Room& room = Yard();
    const Vector3 centre = room.CenterPosition();
    const Vector3 first = centre + Vector3{3, 0, 2};
    PlayerUnit& hero = Hero(first);
    BaseEnemy& e = Spawn(Enemy("Chaser", Walk(1), {{"type", "FollowMover"}}), centre);
    auto& follower = Part<FollowMover>(e);
    // Just past the first wait of half a second, so the step has begun and its goal has been taken
    // from the hero.
    Seconds(0.6);
    EXPECT_EQ(follower.targetPoint, first);
    hero.GetTransform().SetPosition(centre + Vector3{-3, 0, -2});
    Seconds(1);
    const Vector3 went = e.GetTransform().Position() - centre;
    // The hero now stands exactly opposite its first spot. Walking on gives a positive product,
    // while turning after the hero would bring it down towards zero or below.
    EXPECT_GT(Vector3::Dot(went, first - centre), 0.5f) << "still on the way to the old spot";
    EXPECT_EQ(follower.targetPoint, first);

    hero.GetTransform().SetPosition(e.GetTransform().Position() + Vector3{0.4f, 0, 0});
    // The limit of 0.2 applies to the squared distance: 0.4 away gives 0.16 and the follower
    // stays, 0.5 away gives 0.25 and it sets off again.
    EXPECT_EQ(follower.GetNewPoint(), e.GetTransform().Position()) << "0.16 < 0.2: stays";
    hero.GetTransform().SetPosition(e.GetTransform().Position() + Vector3{0.5f, 0, 0});
    EXPECT_EQ(follower.GetNewPoint(), hero.GetTransform().Position());
}

TEST_F(MoverTest, ARicochetTurnsBackOffALayerZeroWallAndRunsOnThroughOtherLayers) {
    struct Case {
        int layer;
        float headingX;
    };
    for (const Case c : {Case{0, -1}, Case{9, 1}, Case{8, 1}}) {
        SCOPED_TRACE(c.layer);
        engine::GameObject& wall = engine::GameObject::Create("Wall");
        wall.SetLayer(c.layer);
        wall.GetTransform().SetPosition({3, 0, 0});
        // The box is 1 thick and centred on x = 3, so its near face is at 2.5. A bouncer starting
        // at the origin with speed 5 gets there in about half a second, well within the 1.5 s
        // allowed.
        wall.AddComponent<engine::BoxCollider>().SetSize({1, 1, 10});
        BaseEnemy& e = Spawn(Enemy("Bouncer" + std::to_string(c.layer), Walk(),
                                   {{"type", "RicochetMover"},
                                    {"fields", {{"StartDirection", {1, 0, 0}}}}}));
        auto& bouncer = Part<RicochetMover>(e);
        Seconds(1.5);
        // Only a wall on layer 0 flips the heading. On layers 8 and 9, used in these tests for the
        // hero and the enemies, the bouncer keeps its direction.
        EXPECT_NEAR(bouncer.direction.x, c.headingX, 1e-3f);
        EXPECT_NEAR(bouncer.direction.z, 0, 1e-3f);
        if (c.layer == 0) {
            EXPECT_LT(e.GetTransform().Position().x, 1.5f) << "on its way back";
        }
        e.GetGameObject().SetActive(false);
        // Destroyed at once and not at the end of a frame, because the next case puts its own wall
        // on the same spot.
        engine::DestroyImmediate(wall);
    }
}

// An interval of 0 would let a StepMover set off at once, as its first wait is never longer than
// the interval. The burst ricochet has a fixed first wait of 3 s instead.
TEST_F(MoverTest, ABurstRicochetWaitsThreeSecondsFirstWhateverItsInterval) {
    BaseEnemy& e = Spawn(Enemy("Burst", Walk(),
                               {{"type", "RicochetStepMover"},
                                {"fields",
                                 {{"StartDirection", {0, 0, 1}},
                                  {"stepInterval", 0},
                                  {"stepTime", 1}}}}));
    Seconds(2.9);
    EXPECT_LT(e.GetTransform().Position().Magnitude(), 1e-3f);
    Seconds(0.4);
    // At 3.3 s it has been moving for about 0.3 s at speed 5, some 1.5 units, and its burst of 1 s
    // is not over yet.
    EXPECT_GT(e.GetTransform().Position().z, 0.5f);
}

TEST_F(MoverTest, AJumperAskedForAFarPointLandsAtMostFiveAwayOnTheMeshInTimeAndShootsOnce) {
    struct Case {
        float moveSpeedDelta;
        float moveSpeed;
    };
    // The speed factor is one plus the difficulty value: 0 gives 1, 1 gives 2 and -0.5 gives 0.5.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{-0.5f, 0.5f}}) {
        SCOPED_TRACE(c.moveSpeed);
        Room& room = Yard();
        const Vector3 start = room.CenterPosition();
        PlayerUnit& hero = Hero(start + Vector3{40, 0, 0});
        engine::Json shot = {{{"name", "Landing"},
                              {"components", {{{"type", "UseCounter"}, {"fields", {{"prepareTime", 0}}}}}}}};
        // The cooldown of 0 keeps the contact weapon ready, so a strike that fails to land in the
        // air cannot be put down to waiting.
        BaseEnemy& e = Spawn(Enemy("Jumper", {{"type", "JumpMover"}, {"fields", {{"shootOnLanding", "Landing"}}}},
                                   {{"type", "FixedPoint"}},
                                   {{"type", "MeleeWeapon"}, {"fields", {{"cooldown", 0}, {"backForce", 0}}}},
                                   engine::Json::array(), shot),
                             start, {{ParamTypes::MoveSpeed, c.moveSpeedDelta}});
        auto& target = Part<FixedPoint>(e);
        // Twelve away on a diagonal of the yard.
        target.point = start + Vector3{-12, 0, -12}.Normalized() * 12;
        auto& jump = static_cast<JumpMover&>(*e.Mover());
        auto& counter = Part<UseCounter>(e);
        const double t0 = Now();
        // A few frames are enough to ask for the goal and take off, so the clock read just before
        // is close to the start of the flight.
        Frames(3);
        ASSERT_TRUE(jump.Airborne());
        const Vector3 landing = jump.targetPosition;
        const float d = Vector3::Distance(landing, start);
        EXPECT_LE(d, 5 + 1e-3f);
        engine::NavMeshHit hit;
        ASSERT_TRUE(engine::Navigation::SamplePosition(landing, hit, 0.05f, 1));
        // With the full reach of 5 a jump takes (5 + 3) / 5 = 1.6 s at normal speed, 0.8 s at
        // double and 3.2 s at half speed.
        const double expected = (d + 3) / (5 * c.moveSpeed);
        EXPECT_NEAR(jump.jumpTime, expected, 1e-4);

        // Halfway up the arc, touching the hero strikes nothing.
        while (Now() - t0 < expected / 2) Frames(1);
        // The top of the arc is 3 units up whatever the speed; the tolerance covers the frame at
        // which the loop happens to stop.
        EXPECT_NEAR(e.GetTransform().Position().y, 3, 0.15f);
        e.MeleeAttack(*hero.GetGameObject().GetComponent<engine::SphereCollider>());
        EXPECT_FLOAT_EQ(hero.Health.Value, hero.Health.Max());

        // Without this the goal would still be far off, and the jumper would take off again after
        // landing and fire a second time.
        target.point = landing;  // stand once down
        while (counter.uses == 0 && Now() - t0 < expected + 1) Frames(1);
        // The wait gives up one second after the expected landing, so a jumper that never comes
        // down fails here instead of hanging the test.
        EXPECT_NEAR(Now() - t0, expected, 0.05);
        EXPECT_EQ(counter.uses, 1);
        EXPECT_LT(Vector3::Distance(e.GetTransform().Position(), landing), 1e-3f);
        EXPECT_EQ(e.GetTransform().Position().y, 0);
        Seconds(1);
        EXPECT_EQ(counter.uses, 1) << "one shot per landing";
        // The same call as in mid-air now does harm, which shows that the first one was refused
        // because of the jump and not because of the set-up.
        e.MeleeAttack(*hero.GetGameObject().GetComponent<engine::SphereCollider>());
        EXPECT_LT(hero.Health.Value, hero.Health.Max()) << "on the ground it strikes";

        e.GetGameObject().SetActive(false);
        hero.GetGameObject().SetActive(false);
        room.GetGameObject().SetActive(false);
    }
}

TEST_F(MoverTest, AJumperWaitingOnTheSameGoalSearchesTheMeshThatIsActiveNow) {
    // Asked for its own spot on a floor around it, it stands; once the floor in force lies to
    // one side, the same goal finds a landing there and it hops across.
    const Vector3 start{0, 0, 0};
    Island(start, 2);
    BaseEnemy& e = Spawn(Enemy("Waiter", {{"type", "JumpMover"}}, {{"type", "FixedPoint"}}), start);
    // The goal is the jumper's own position and does not change for the rest of the test, so the
    // later hop can only come from the new floor.
    Part<FixedPoint>(e).point = start;
    auto& jump = static_cast<JumpMover&>(*e.Mover());
    Seconds(1);
    EXPECT_FALSE(jump.Airborne());
    EXPECT_LT(Vector3::Distance(e.GetTransform().Position(), start), 1e-3f);

    engine::Navigation::SetActive(
        engine::Navigation::ForRoom("aside", {{2.5f, -1, 4.5f, 1}}, nullptr));
    // Two frames leave no time for a slow refresh: a search result kept for an unchanged goal
    // would leave the jumper standing here.
    Frames(2);
    EXPECT_TRUE(jump.Airborne());
    // The new floor spans x from 2.5 to 4.5 and z from -1 to 1, so a landing beyond 2.4 must come
    // from it and not from the old one around the origin.
    EXPECT_GT(jump.targetPosition.x, 2.4f);
    e.GetGameObject().SetActive(false);
}

TEST_F(MoverTest, AJumperWithNoSpeedLeftStandsInsteadOfFlyingToNowhere) {
    // The values bring the speed factor to 0 and to -1. By the usual formula a jump of 3 units
    // would take 6 / 0 or 6 / -5 seconds, an endless or a negative flight.
    for (const float delta : {-1.0f, -2.0f}) {
        SCOPED_TRACE(delta);
        Room& room = Yard();
        const Vector3 start = room.CenterPosition();
        BaseEnemy& e = Spawn(Enemy("Slowed", {{"type", "JumpMover"}}, {{"type", "FixedPoint"}}),
                             start, {{ParamTypes::MoveSpeed, delta}});
        Part<FixedPoint>(e).point = start + Vector3{3, 0, 0};
        Seconds(2);
        const Vector3 p = e.GetTransform().Position();
        // A division by zero speed would show up as an infinite or NaN coordinate, so this is
        // checked by itself before the distance.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_LT(Vector3::Distance(p, start), 1e-3f);
        EXPECT_FALSE(static_cast<JumpMover&>(*e.Mover()).Airborne());
        e.GetGameObject().SetActive(false);
        room.GetGameObject().SetActive(false);
    }
}

}  // namespace MoverTests
