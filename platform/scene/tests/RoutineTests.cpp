/*
 * Pins down when routines run: the body starts inside StartRoutine, stops at each wait and is
 * resumed by the engine's frames. The tests drive time through the fixture's Frames and Seconds
 * and read the outcome from vectors and counters that the routines hold by reference, so those
 * locals must outlive the routines. They cover the kinds of wait, nesting, frozen time, and the
 * ways a routine ends: return, stop, destroy or exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/testing/EngineFixture.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

class RoutineTest : public engine::testing::EngineTest {
protected:
    Host& MakeHost() { return GameObject::Create("host").AddComponent<Host>(); }
};

// Three pushes split by two waits: 1 appears within StartRoutine, 2 and 3 one frame later each,
// and the routine finishes in the same frame as the last push.
Routine Steps(std::vector<int>& out) {
    out.push_back(1);
    co_await Wait::NextFrame();
    out.push_back(2);
    co_await Wait::NextFrame();
    out.push_back(3);
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOnePerFrame) {
    std::vector<int> out;
    auto h = MakeHost().StartRoutine(Steps(out));
    EXPECT_EQ(out, (std::vector<int>{1}));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    Frames(1);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(h.IsRunning());
}

Routine WaitGame(float s, int& done) {
    co_await Wait::Seconds(s);
    ++done;
}
Routine WaitReal(float s, int& done) {
    co_await Wait::RealSeconds(s);
    ++done;
}

TEST_F(RoutineTest, GameTimeWaitsStopWhileFrozenRealTimeWaitsRunThrough) {
    int game = 0, real = 0;
    auto& host = MakeHost();
    host.StartRoutine(WaitGame(0.5f, game));
    host.StartRoutine(WaitReal(0.5f, real));
    // Freezes are counted, so two pushes need two pops before game time moves again.
    Time::PushFreeze();
    Time::PushFreeze();
    Seconds(1.0);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    Time::PopFreeze();  // one window of two closed: still frozen
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Seconds(1.0);
    EXPECT_EQ(game, 0);
    Time::PopFreeze();
    // None of the two frozen seconds count towards the 0.5 s wait: 0.4 s after the thaw it is
    // still pending, and 0.6 s is past it.
    Seconds(0.4);
    EXPECT_EQ(game, 0);
    Seconds(0.2);
    EXPECT_EQ(game, 1);
}

TEST_F(RoutineTest, EachWaitKindResumesAtItsMoment) {
    std::vector<std::string> order;
    struct Recorder : Behaviour {
        std::vector<std::string>* order;
        void FixedUpdate() override { order->push_back("FixedUpdate"); }
        void Update() override { order->push_back("Update"); }
        void LateUpdate() override { order->push_back("LateUpdate"); }
    };
    auto& rec = GameObject::Create("r").AddComponent<Recorder>();
    // Has to be set before the first frame, since the callbacks push through this pointer.
    rec.order = &order;
    Frames(1);
    // Drops the entries of the warm-up frame, so that the searches below see only what follows the
    // routine's start.
    order.clear();
    auto routine = [](std::vector<std::string>& o) -> Routine {
        co_await Wait::FixedStep();
        o.push_back("after fixed");
        co_await Wait::EndOfFrame();
        o.push_back("end of frame");
        co_await Wait::NextFrame();
        o.push_back("next frame");
    };
    rec.StartRoutine(routine(order));
    // Enough frames to include a physics step (0.02 s at 1/60 s per frame).
    Frames(3);
    // Gives the index of the first match, or order.size() when there is none, which is what the
    // ASSERT_LT below rules out for the first entry.
    auto at = [&](const std::string& s) {
        return std::find(order.begin(), order.end(), s) - order.begin();
    };
    ASSERT_LT(at("after fixed"), static_cast<long>(order.size()));
    // The entry just before each resume names the callback it must follow: fixed waits come after
    // FixedUpdate, end-of-frame waits after LateUpdate, next-frame waits after Update.
    EXPECT_EQ(order[static_cast<size_t>(at("after fixed") - 1)], "FixedUpdate");
    EXPECT_EQ(order[static_cast<size_t>(at("end of frame") - 1)], "LateUpdate");
    EXPECT_EQ(order[static_cast<size_t>(at("next frame") - 1)], "Update");
}

TEST_F(RoutineTest, ConditionWaitsAndNestedRoutines) {
    bool flag = false;
    std::vector<int> out;
    auto inner = [](std::vector<int>& o) -> Routine {
        o.push_back(10);
        co_await Wait::NextFrame();
        o.push_back(11);
    };
    // The flag is captured in the lambda object, not in the coroutine's frame, so the lambda has
    // to stay alive as a named local until the routine has ended.
    auto outer = [&](std::vector<int>& o) -> Routine {
        co_await Wait::Until([&] { return flag; });
        o.push_back(1);
        co_await inner(o);
        o.push_back(2);
    };
    MakeHost().StartRoutine(outer(out));
    Frames(3);
    EXPECT_TRUE(out.empty());
    flag = true;
    Frames(1);
    // One frame sees the condition true, pushes 1 and runs the inner routine up to its first wait,
    // which adds 10.
    EXPECT_EQ(out, (std::vector<int>{1, 10}));
    Frames(1);
    // The outer routine goes on in the frame in which the inner one ends; no extra frame passes
    // between 11 and 2.
    EXPECT_EQ(out, (std::vector<int>{1, 10, 11, 2}));
}

TEST_F(RoutineTest, StopsWithItsComponentOrItsHandleAlsoFromInside) {
    int ticks = 0;
    auto forever = [](int& t) -> Routine {
        while (true) {
            ++t;
            co_await Wait::NextFrame();
        }
    };
    auto& host = MakeHost();
    host.StartRoutine(forever(ticks));
    Frames(2);
    // One tick at the start plus one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    host.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(ticks, 3);

    host.SetEnabled(true);
    RoutineHandle self;
    int after = 0;
    auto selfStop = [](RoutineHandle& me, int& a) -> Routine {
        co_await Wait::NextFrame();
        me.Stop();
        ++a;  // runs on to the next wait, then ends there
        co_await Wait::NextFrame();
        ++a;
    };
    // The routine holds a reference to self, which is assigned only when StartRoutine returns. Its
    // first wait ensures the handle is filled in before me.Stop() uses it.
    self = host.StartRoutine(selfStop(self, after));
    Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(self.IsRunning());

    auto h = host.StartRoutine(forever(ticks));
    // Read after the start, so the immediate first tick is already included. A rise of just one
    // below also shows that the routine stopped by disabling the host did not come back.
    int before = ticks;
    Destroy(host.GetGameObject());
    Frames(2);
    EXPECT_EQ(ticks, before + 1);  // the frame of the destroy still resumed it once
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ExceptionEndsRoutineAndIsLogged) {
    auto bad = []() -> Routine {
        co_await Wait::NextFrame();
        throw std::runtime_error("broken routine");
    };
    auto h = MakeHost().StartRoutine(bad());
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "broken routine"));
}

TEST_F(RoutineTest, InactiveHostRefusesToStart) {
    auto& host = MakeHost();
    host.GetGameObject().SetActive(false);
    std::vector<int> out;
    auto h = host.StartRoutine(Steps(out));
    EXPECT_FALSE(h.IsRunning());
    // Steps pushes 1 before its first wait, so an empty vector proves the body never began.
    EXPECT_TRUE(out.empty());
}

}  // namespace
