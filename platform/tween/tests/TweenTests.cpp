/*
 * Runs tweens in a headless engine frame by frame and checks the values, callback order and times
 * they produce. The fixture fetches the manager and gives tests a log of named events stamped with
 * game time; most callbacks write to locals captured by reference. Tests advance by Seconds or
 * Frames, so a result can be up to one frame late, and the tolerances allow for that. Final values
 * are mostly compared exactly, because a finished tween hands its setter the end value itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/tween/TweenManager.h"

using namespace engine;

namespace {

// The lateness allowed for an event: a callback fires on the first frame that reaches its time.
constexpr float Frame = Engine::HeadlessDelta;

class TweenTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tweens = &TweenManager::Instance();
    }
    // Pops freezes that a test left on, for instance when it stopped between PushFreeze and
    // PopFreeze.
    void TearDown() override {
        while (Time::FreezeCount() > 0) Time::PopFreeze();
        EngineTest::TearDown();
    }
    // Records "name@seconds" of game time.
    std::function<void()> Mark(const std::string& name) {
        // The name is captured by copy, since the callback runs long after the argument is gone.
        return [this, name] { events.push_back({name, Time::GameTime()}); };
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.name);
        return out;
    }
    // Finds the first event of that name. A missing one records a failure and returns -1, so the
    // test goes on and its other checks still report.
    double TimeOf(const std::string& name) const {
        for (auto& e : events)
            if (e.name == name) return e.time;
        ADD_FAILURE() << "no event " << name;
        return -1;
    }

    struct Ev {
        std::string name;
        double time;
    };
    std::vector<Ev> events;
    TweenManager* tweens = nullptr;
};

TEST(Easing, EndsAreExactAndShapesHoldAtKnownPoints) {
    // Walks the enum by number up to InOutBounce; an ease placed after that one would not be
    // covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
        EXPECT_TRUE(std::isfinite(Easing::Evaluate(e, 0.37f)));
        // The curve is continuous at its ends.
        EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-4f), 1.0f, 0.01f);
        Ease parsed{};
        ASSERT_TRUE(Easing::TryParse(Easing::Name(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it mirrors to 1 - 0.125 = 0.875.
    // InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625.
    struct Case {
        Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutElastic, 0.1f, 1.25f},  // 2^-1 * sin(0.25 * 2pi/3 ... ) peaks above 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " at " + std::to_string(c.t));
        // The expected number in the OutElastic row is not compared; only the overshoot above 1
        // is.
        if (c.ease == Ease::OutElastic)
            EXPECT_GT(Easing::Evaluate(c.ease, c.t), 1.0f);
        else
            EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    // Back overshoots on the side it names.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f);
    Ease none{};
    EXPECT_FALSE(Easing::TryParse("OutWobble", none));
}

TEST_F(TweenTest, MoveFollowsTheEaseAndEndsExactlyOnTarget) {
    auto& go = GameObject::Create("box");
    go.GetTransform().SetPosition({1, 0, 0});
    int updates = 0, completes = 0;
    auto h = tweens->Move(go.GetTransform(), {3, 0, 4}, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnUpdate([&] { ++updates; })
                 .OnComplete([&] { ++completes; });
    // Half way from (1, 0, 0) to (3, 0, 4) is (2, 0, 2). One frame of 1/60 s moves x by 0.033 and
    // z by 0.067, so the tolerances below are tighter than a single frame.
    Seconds(0.5);
    Vector3 mid = go.GetTransform().Position();
    EXPECT_NEAR(mid.x, 2.0f, 0.02f);
    EXPECT_NEAR(mid.z, 2.0f, 0.04f);
    EXPECT_TRUE(h.IsActive());
    Seconds(0.6);
    EXPECT_EQ(go.GetTransform().Position(), (Vector3{3, 0, 4}));
    EXPECT_EQ(completes, 1);
    // One second holds about 60 frames, and the last step raises onUpdate too; 59 leaves room for
    // rounding.
    EXPECT_GE(updates, 59);
    EXPECT_FALSE(h.IsActive());
    // Calls through a handle to a finished tween are harmless.
    h.Kill(true);
    // If this callback were still attached to something running, completes would reach 2.
    h.Pause().SetEase(Ease::InQuad).OnComplete([&] { ++completes; });
    Frames(2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(TweenTest, EveryKindOfTargetReachesItsEnd) {
    auto& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    auto& go = GameObject::Create("child", &parent.GetTransform());
    Transform& t = go.GetTransform();
    // A stand-in for a UI element: alpha and anchored position read and written through pairs.
    struct Panel {
        float alpha = 1;
        Vector2 anchored{0, 0};
    } panel;
    Color tint = Color::White();
    Vector2 v2{};
    tweens->MoveLocal(t, {0, 0, 2}, 0.5f);
    // Moves the parent while the child moves locally. MoveY must leave the parent's x at 10, and
    // the child's local position must not notice the parent's motion.
    tweens->MoveY(parent.GetTransform(), 4, 0.5f);
    tweens->Scale(t, 3.0f, 0.5f).SetEase(Ease::OutBack);
    tweens->Fade([&] { return panel.alpha; }, [&](float a) { panel.alpha = a; }, 0.25f, 0.5f);
    tweens->AnchorPos([&] { return panel.anchored; }, [&](Vector2 p) { panel.anchored = p; },
                      {100, -50}, 0.5f);
    tweens->To<Color>([&] { return tint; }, [&](Color c) { tint = c; }, Color::Red(), 0.5f)
        .SetEase(Ease::InOutElastic);
    tweens->Value(Vector2{1, 1}, Vector2{2, 4}, 0.5f, [&](Vector2 v) { v2 = v; });
    // An elastic show curve that overshoots (largest 28/27 at 2/3) and settles on 1.
    float shown = 0, peak = 0;
    tweens->Value(0.0f, 1.0f, 0.6f, [&](float v) { peak = std::max(peak, shown = v); })
        .SetEase([](float x) { return x * x * x * 2 + 4 * x - x * x * 5; });
    Seconds(0.65);
    EXPECT_EQ(shown, 1.0f);
    // At x = 2/3 the curve gives 16/27 + 72/27 - 60/27 = 28/27. The 0.6 s hold 36 frames, and
    // frame 24 lands on that point.
    EXPECT_NEAR(peak, 28.0f / 27.0f, 0.002f);
    EXPECT_EQ(t.LocalPosition(), (Vector3{0, 0, 2}));
    EXPECT_EQ(parent.GetTransform().Position(), (Vector3{10, 4, 0}));
    EXPECT_EQ(t.LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(panel.alpha, 0.25f);
    EXPECT_EQ(panel.anchored, (Vector2{100, -50}));
    EXPECT_EQ(tint, Color::Red());
    EXPECT_EQ(v2, (Vector2{2, 4}));

    // Killing by target stops only that target's tweens.
    int moved = 0, other = 0;
    tweens->Move(t, {5, 5, 5}, 1.0f).OnComplete([&] { ++moved; });
    tweens->DelayedCall(0.5f, [&] { ++other; });
    // The earlier tweens of t have finished and no longer count, and the delayed call has no link,
    // so only the new Move is hit.
    EXPECT_EQ(tweens->KillTweensOf(t), 1);
    Seconds(1.1);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(TweenTest, SequenceRunsAppendJoinInsertIntervalAndCallbacksOnTime) {
    float a = 0, b = 0, c = 0;
    auto seq = tweens->CreateSequence();
    seq.Append(tweens->Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; })
                   .OnStart(Mark("a.start"))
                   .OnComplete(Mark("a.end")))
        .Join(tweens->Value(0.0f, 1.0f, 0.5f, [&](float v) { b = v; })
                  .OnStart(Mark("b.start"))
                  .OnComplete(Mark("b.end")))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("after.interval"))
        .Append(tweens->Value(0.0f, 1.0f, 0.5f, [&](float v) { c = v; })
                    .OnStart(Mark("c.start"))
                    .OnComplete(Mark("c.end")))
        .InsertCallback(0.25f, Mark("inserted"))
        .Insert(1.75f, tweens->DelayedCall(0.0f, Mark("insert.tween")))
        .OnComplete(Mark("seq.end"));
    // a fills 0 to 1 and b joins it at 0. The interval stretches the end to 1.5, where the
    // callback and c start, and c ends at 2. The two inserted items fall inside that span and add
    // nothing to the length.
    EXPECT_FLOAT_EQ(seq.Length(), 2.0f);

    Seconds(2.1);
    // Ties follow the order of adding: a.start before b.start at 0, and after.interval before
    // c.start at 1.5. The sequence's own completion comes last because it is raised after its
    // items have been applied.
    const std::vector<std::string> order = {"a.start", "b.start",        "inserted", "b.end",
                                            "a.end",   "after.interval", "c.start",  "insert.tween",
                                            "c.end",   "seq.end"};
    EXPECT_EQ(Names(), order);
    const struct {
        const char* name;
        double at;
    } times[] = {{"a.start", 0},         {"inserted", 0.25},      {"b.end", 0.5},
                 {"a.end", 1.0},         {"after.interval", 1.5}, {"c.start", 1.5},
                 {"insert.tween", 1.75}, {"c.end", 2.0},          {"seq.end", 2.0}};
    for (auto& t : times) {
        SCOPED_TRACE(t.name);
        EXPECT_GE(TimeOf(t.name), t.at - 1e-4);
        EXPECT_LE(TimeOf(t.name), t.at + Frame + 1e-4);
    }
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, OneLongStepThroughASequenceKeepsTheCallbackOrder) {
    std::vector<std::string> order;
    auto note = [&](std::string s) { return [&order, s] { order.push_back(s); }; };
    // The times are half at 0.5, first and second at 1, and long at 0.1 + 2 = 2.1. The callback
    // second is appended when the length is 1, so it ties with first and follows it by order of
    // adding.
    auto seq = tweens->CreateSequence();
    seq.Append(tweens->DelayedCall(1.0f, note("first")))
        .InsertCallback(0.5f, note("half"))
        .AppendCallback(note("second"))
        .Insert(0.1f, tweens->Value(0.0f, 1.0f, 2.0f, [](float) {}).OnComplete(note("long")))
        .OnComplete(note("done"));
    // Completing the whole thing at once still fires everything in time order.
    seq.Kill(true);
    EXPECT_EQ(order, (std::vector<std::string>{"half", "first", "second", "long", "done"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    // Three frames of a one-second linear run to 10 give 0.05 * 10 = 0.5, which is where a plain
    // kill leaves the value. Completion jumps to 10 and fires the callback once.
    struct Case {
        bool complete;
        float expectedValue;
        int expectedCompletes;
    };
    for (const Case& k : {Case{false, 0.5f, 0}, Case{true, 10.0f, 1}}) {
        SCOPED_TRACE(k.complete ? "with completion" : "without completion");
        float value = 0;
        int completes = 0;
        auto h = tweens->Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                     .SetEase(Ease::Linear)
                     .OnComplete([&] { ++completes; });
        Frames(3);  // 0.05 s
        h.Kill(k.complete);
        EXPECT_FALSE(h.IsActive());
        if (k.complete) {
            EXPECT_EQ(value, k.expectedValue);
        } else {
            EXPECT_NEAR(value, k.expectedValue, 0.01f);
        }
        // Runs well past the tween's own end, so a killed tween that still moved, or a second
        // completion, would show.
        Seconds(1.5);
        EXPECT_EQ(completes, k.expectedCompletes);
        if (!k.complete) {
            EXPECT_NEAR(value, k.expectedValue, 0.01f);
        }
    }
    // A delayed call killed with completion runs now; one killed without never runs.
    int runs = 0;
    tweens->DelayedCall(5.0f, [&] { ++runs; }).Kill(true);
    tweens->DelayedCall(5.0f, [&] { runs += 10; }).Kill(false);
    Seconds(6);
    // The first call adds 1 inside Kill itself; had the second one run, the sum would be 11.
    EXPECT_EQ(runs, 1);
}

TEST_F(TweenTest, KillAllStopsEverythingAndCanCompleteIt) {
    int completes = 0;
    for (int i = 0; i < 3; ++i) tweens->DelayedCall(1.0f, [&] { ++completes; });
    auto seq = tweens->CreateSequence();
    seq.AppendInterval(1.0f).AppendCallback([&] { completes += 100; });
    // No frame has run yet, so these tweens are all still in the manager's pending list.
    tweens->KillAll();
    Seconds(2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tweens->ActiveCount(), 0);

    for (int i = 0; i < 3; ++i) tweens->DelayedCall(1.0f, [&] { ++completes; });
    auto seq2 = tweens->CreateSequence();
    seq2.AppendInterval(1.0f).AppendCallback([&] { completes += 100; });
    // One frame moves the tweens to the active list, so this KillAll works on started ones.
    Frames(1);
    tweens->KillAll(true);
    // Three delayed calls add 1 each and the sequence adds 100, so 103 means that each fired
    // exactly once.
    EXPECT_EQ(completes, 103);
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsFrozen) {
    float game = 0, real = 0;
    int delayedGame = 0, delayedReal = 0;
    tweens->Value(0.0f, 1.0f, 0.5f, [&](float v) { game = v; });
    tweens->Value(0.0f, 1.0f, 0.5f, [&](float v) { real = v; }).SetUpdate(true);
    tweens->DelayedCall(0.3f, [&] { ++delayedGame; });
    tweens->DelayedCall(0.3f, [&] { ++delayedReal; }).SetUpdate(true);
    auto seq = tweens->CreateSequence();
    int seqDone = 0;
    // The setting on the sequence is enough: its items take their time from it and are not stepped
    // by the manager.
    seq.AppendInterval(0.4f).AppendCallback([&] { ++seqDone; }).SetUpdate(true);

    Time::PushFreeze();
    Seconds(1);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(delayedGame, 0);
    EXPECT_EQ(delayedReal, 1);
    EXPECT_EQ(seqDone, 1);
    Time::PopFreeze();
    // The game-time tweens made no headway during the freeze, so they need their whole 0.5 s and
    // 0.3 s from here.
    Seconds(1);
    EXPECT_EQ(game, 1.0f);
    EXPECT_EQ(delayedGame, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenQuietly) {
    auto& go = GameObject::Create("doomed");
    int completes = 0;
    auto move = tweens->Move(go.GetTransform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    // Fade sees only a getter and a setter, so the owner must be passed as a link for the tween to
    // end with it.
    auto fade = tweens->Fade([] { return 1.0f; }, [](float) {}, 0.0f, 1.0f, Handle<Object>(go))
                    .OnComplete([&] { ++completes; });
    auto seq = tweens->CreateSequence();
    // The Scale item is linked to the object but the sequence is not. The dead item ends itself
    // when it is next moved, and the sequence runs on to its callback at 0.5.
    seq.Append(tweens->Scale(go.GetTransform(), 2.0f, 0.5f)).AppendCallback([&] {
        completes += 10;
    });
    // A paused tween takes no steps, so the manager has to check its links separately; without
    // that it would stay active and the final count would be 1.
    auto paused = tweens->MoveLocal(go.GetTransform(), {1, 1, 1}, 1.0f).Pause();
    Frames(5);
    Destroy(go);
    Frames(1);  // the destroy lands at the end of this frame
    Seconds(2);
    EXPECT_EQ(completes, 10);  // only the sequence's own callback: its dead item was skipped
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(paused.IsActive());
    EXPECT_EQ(tweens->ActiveCount(), 0);
    // Killing a tween of a destroyed target is still harmless.
    move.Kill(true);
}

TEST_F(TweenTest, PauseHoldsATweenUntilPlay) {
    float v = 0;
    auto h = tweens->Value(0.0f, 1.0f, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    Frames(6);  // 0.1 s
    h.Pause();
    float held = v;
    // Longer than the whole tween, so one that still ran while paused would have reached 1.
    Seconds(1);
    EXPECT_EQ(v, held);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    // 0.1 s before the pause and 0.45 s now make 0.55, just past the 0.5 s duration. The second
    // spent paused does not count.
    Seconds(0.45);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float restart = 0, yoyo = 0;
    int restartDone = 0, yoyoDone = 0;
    tweens->Value(0.0f, 1.0f, 0.5f, [&](float x) { restart = x; })
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnComplete([&] { ++restartDone; });
    tweens->Value(0.0f, 1.0f, 0.5f, [&](float x) { yoyo = x; })
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++yoyoDone; });
    // 0.75 s is 0.25 into the second loop. The restart loop reads 0.25 / 0.5 = 0.5, and the yoyo
    // loop reads 1 - 0.5 = 0.5.
    Seconds(0.75);
    EXPECT_NEAR(restart, 0.5f, 0.05f);  // second loop, half way
    EXPECT_NEAR(yoyo, 0.5f, 0.05f);     // on its way back
    Seconds(0.3);
    // At 1.05 s both yoyo loops are over. The second one ran backward, so it ends exactly on the
    // start value, while the three restart loops need 1.5 s.
    EXPECT_EQ(yoyo, 0.0f);
    EXPECT_EQ(yoyoDone, 1);
    EXPECT_EQ(restartDone, 0);
    Seconds(0.5);
    EXPECT_EQ(restart, 1.0f);
    EXPECT_EQ(restartDone, 1);

    // A looping sequence replays its callbacks each loop; Kill(true) ends an endless one.
    int ticks = 0;
    auto seq = tweens->CreateSequence();
    seq.AppendInterval(0.2f).AppendCallback([&] { ++ticks; }).SetLoops(-1);
    // Each loop lasts 0.2 s with the callback at its end, so 0.65 s crosses 0.2, 0.4 and 0.6.
    Seconds(0.65);
    EXPECT_EQ(ticks, 3);
    // The sequence is in its fourth loop. Kill(true) plays that loop to its end, which fires the
    // callback a fourth time, and starts no other.
    seq.Kill(true);
    Seconds(1);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceRefusesTweensThatCannotJoinIt) {
    auto running = tweens->Value(0.0f, 1.0f, 1.0f, [](float) {});
    // Two frames give the tween a position above 0, which is what gets it refused.
    Frames(2);
    auto seq = tweens->CreateSequence();
    seq.Append(running);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "has already run"));
    // Not stepped yet: Place tests for a tween that has run before it tests for endless loops, so
    // a started one would log the other warning.
    auto endless = tweens->Value(0.0f, 1.0f, 1.0f, [](float) {}).SetLoops(-1);
    seq.Append(endless);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "loops forever"));
    EXPECT_FLOAT_EQ(seq.Length(), 0.0f);
    // The refused tweens keep running on their own.
    EXPECT_TRUE(running.IsActive());
    EXPECT_TRUE(endless.IsActive());
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersGoOn) {
    int after = 0;
    tweens->DelayedCall(0.1f, [] { throw std::runtime_error("boom"); });
    // Due in the same frame as the throwing call and stepped after it, so it runs only if the
    // exception stays inside the first tween.
    tweens->DelayedCall(0.1f, [&] { ++after; });
    Seconds(0.2);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(after, 1);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    float v = 0;
    int completes = 0;
    // Declared ahead of the tween because the update callback captures it by reference and reads
    // it only once frames run.
    TweenHandle self;
    self = tweens->Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).OnUpdate([&] {
        // Kill only notes the request here, and the jump to 1 follows when the callback has
        // returned. That jump raises onUpdate again with v = 1, which asks once more, but by the
        // time that request is handled the tween is complete, so onComplete fires once.
        if (v > 0.2f) self.Kill(true);  // completes from inside its own update
    });
    self.OnComplete([&] {
        ++completes;
        // Added from a callback, this call waits for the next frame's pass and then brings the
        // total to 1 + 10 = 11.
        tweens->DelayedCall(0.0f, [&] { completes += 10; });
    });
    Seconds(1);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(completes, 11);
}

// A tween its owner keeps and plays again, as a pool would.
class Counter final : public Tween {
public:
    // -1 is never a time within a loop, so it shows that Apply has not run yet.
    float last = -1;
    int begins = 0;

protected:
    void Begin() override { ++begins; }
    void Apply(float localTime, bool) override { last = localTime; }
};

TEST_F(TweenTest, AKeptTweenPlaysAgainAfterRewindButNeverTwiceAtOnce) {
    auto kept = std::make_shared<Counter>();
    kept->duration = 0.5f;
    int completes = 0;
    kept->onComplete = [&] { ++completes; };
    TweenHandle h = tweens->Play(kept);
    ASSERT_TRUE(h.IsActive());
    EXPECT_FALSE(tweens->Play(kept).IsActive()) << "already waiting to run";
    EXPECT_FALSE(kept->Rewind()) << "running";
    Seconds(0.6);
    EXPECT_EQ(completes, 1);
    // Exact, because the last step passes Apply the duration itself and not a computed time.
    EXPECT_EQ(kept->last, 0.5f);
    EXPECT_FALSE(tweens->Holds(*kept));
    // The manager has let go of it, but it is still marked complete until Rewind clears that.
    EXPECT_FALSE(tweens->Play(kept).IsActive()) << "finished and not rewound";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(kept->Rewind());
        EXPECT_EQ(kept->Position(), 0.0f);
        h = tweens->Play(kept);
        ASSERT_TRUE(h.IsActive());
        Seconds(0.25);
        EXPECT_NEAR(kept->last, 0.25f, 0.02f);
        Seconds(0.35);
        // The first play already counted one completion and one Begin, so round 0 expects 2 and
        // round 1 expects 3. Begin runs again because Rewind clears the started mark.
        EXPECT_EQ(completes, 2 + round);
        EXPECT_EQ(kept->begins, 2 + round);
    }

    // Killed, it stays in the manager's lists until the end of the frame: not played again yet.
    ASSERT_TRUE(kept->Rewind());
    h = tweens->Play(kept);
    // Moves the tween into the active list and starts it before the kill.
    Frames(1);
    h.Kill();
    EXPECT_TRUE(tweens->Holds(*kept));
    EXPECT_FALSE(kept->Rewind()) << "a rewound tween still in the lists would run on";
    EXPECT_FALSE(tweens->Play(kept).IsActive());
    // The next pass skips the killed tween and drops it from the list, after which Rewind and Play
    // accept it again.
    Frames(1);
    EXPECT_FALSE(tweens->Holds(*kept));
    ASSERT_TRUE(kept->Rewind());
    EXPECT_TRUE(tweens->Play(kept).IsActive());
    EXPECT_EQ(tweens->ActiveCount(), 1);
}

}  // namespace
