/*
 * Checks timers that tick through the dispatcher's Update kind, whether started by StartTimer,
 * which also enters them in the shared active list, or by Play alone, which only makes them tick.
 * A tick reports the time left, and the end callback comes on a tick after that time has run out,
 * so a timer ends slightly later than its length. Frames here last 1/60 s, which is how the tests
 * turn seconds into frame counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GlobalUpdater.h"
#include "core/Timer.h"
#include "platform/core/Time.h"
#include "platform/testing/EngineFixture.h"

namespace CoreTests {

using Default::GlobalUpdater;
using Default::Timer;
using Default::UpdaterType;

class TimerTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        // Timers still running when a test ends may hold callbacks that capture its locals, which
        // are gone by now; stopping them first keeps a later pass from calling those.
        Timer::StopAll();
        EngineTest::TearDown();
    }
};

TEST_F(TimerTest, AZeroSecondTimerEndsOnItsFirstTickAndLeavesTheList) {
    int ended = 0;
    auto timer = Timer::StartTimer(0, [&] { ++ended; });
    // The first tick is the kind's immediate pass.
    EXPECT_EQ(ended, 1);
    // The test's own pointer keeps the timer alive after it has left the list.
    EXPECT_FALSE(timer->isActive);
    EXPECT_TRUE(Timer::ActiveTimers().empty());
    Frames(3);
    EXPECT_EQ(ended, 1);
}

TEST_F(TimerTest, EndComesOnTheTickAfterTheTimeRanOut) {
    struct Case {
        float seconds;
        bool unscaled;
        bool frozen;
        int endFrameMin, endFrameMax;  // frame after which the end callback has run
    };
    const Case cases[] = {
        {0.1f, false, false, 6, 8},
        {0.5f, false, false, 30, 32},
        {0.1f, true, true, 6, 8},  // real time runs through a freeze
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seconds);
        if (k.frozen) engine::Time::PushFreeze();
        std::vector<float> updates;
        // The end callback captures frame by reference and so records the frame in which it ran;
        // -1 means it has not run yet.
        int endFrame = -1, frame = 0;
        auto timer = Timer::StartTimer(
            k.seconds, [&] { endFrame = frame; }, k.unscaled,
            [&](float left) { updates.push_back(left); });
        // The limit of 60 frames ends the loop even if the callback does not come, and the range
        // checks below then fail.
        for (frame = 1; frame <= 60 && endFrame < 0; ++frame) Frames(1);
        EXPECT_GE(endFrame, k.endFrameMin);
        EXPECT_LE(endFrame, k.endFrameMax);
        // The check further down reads the second-last report, so fewer than two has to stop the
        // test here.
        ASSERT_GE(updates.size(), 2u);
        // The last report is at or below zero, the one before it still above.
        EXPECT_LE(updates.back(), 0.0f);
        EXPECT_GT(updates[updates.size() - 2], 0.0f);
        EXPECT_FALSE(timer->isActive);
        EXPECT_TRUE(Timer::ActiveTimers().empty());
        if (k.frozen) engine::Time::PopFreeze();
    }
}

TEST_F(TimerTest, GameTimeTimersWaitWhileTimeIsFrozen) {
    int ended = 0;
    engine::Time::PushFreeze();
    auto timer = Timer::StartTimer(0.1f, [&] { ++ended; });
    Frames(30);
    EXPECT_EQ(ended, 0);
    // Thirty frozen frames took nothing off, so the whole 0.1 s is still to run after the freeze.
    EXPECT_FLOAT_EQ(timer->TimeLeft, 0.1f);
    engine::Time::PopFreeze();
    Frames(10);
    EXPECT_EQ(ended, 1);
}

TEST_F(TimerTest, StopAllEmptiesTheListAndCallsNoEndCallback) {
    int ended = 0;
    std::vector<std::shared_ptr<Timer>> kept;
    for (int i = 0; i < 3; ++i) kept.push_back(Timer::StartTimer(0.05f, [&] { ++ended; }));
    EXPECT_EQ(Timer::ActiveTimers().size(), 3u);
    Timer::StopAll();
    EXPECT_TRUE(Timer::ActiveTimers().empty());
    // Twenty frames are about 0.33 s, far beyond the 0.05 s the timers were given.
    Frames(20);
    EXPECT_EQ(ended, 0);
    for (auto& t : kept) EXPECT_FALSE(t->isActive);
}

TEST_F(TimerTest, AnEndingTimerDoesNotMakeTheNextTimerMissItsTick) {
    // The first timer's tick removes itself inside the pass; the second must still tick in it.
    auto first = Timer::StartTimer(0.0f);
    int secondUpdates = 0;
    auto second = Timer::StartTimer(10.0f, nullptr, false, [&](float) { ++secondUpdates; });
    // It ended in the immediate pass. Now one that ends in frame 2, right before a third.
    auto ending = Timer::StartTimer(0.01f);
    int thirdUpdates = 0;
    auto third = Timer::StartTimer(10.0f, nullptr, false, [&](float) { ++thirdUpdates; });
    // Drops a report that may have come while the timers were being set up, so the count covers
    // just the five frames below.
    secondUpdates = 0;
    Frames(5);
    EXPECT_FALSE(ending->isActive);
    EXPECT_EQ(secondUpdates, 5);
    EXPECT_EQ(thirdUpdates, 5);
}

TEST_F(TimerTest, PlayOnAStoppedTimerTicksAgainOutsideTheList) {
    int ended = 0;
    auto timer = Timer::StartTimer(5.0f);
    timer->Stop();
    timer->Play(0.05f, [&] { ++ended; });
    EXPECT_TRUE(timer->isActive);
    // Stop took the timer off the list and Play does not put it back, so the caller's pointer is
    // what keeps it alive.
    EXPECT_TRUE(Timer::ActiveTimers().empty());
    Frames(10);
    EXPECT_EQ(ended, 1);
}

TEST_F(TimerTest, ReplayingARunningTimerKeepsOneTick) {
    int ended = 0;
    auto timer = Timer::StartTimer(1.0f, [&] { ++ended; });
    // The second Play replaces both length and callback, and must not register a second tick,
    // which would make time run at double speed.
    timer->Play(0.5f, [&] { ++ended; });
    EXPECT_EQ(GlobalUpdater::Count(UpdaterType::Update), 1);
    Frames(6);
    // Six frames take off 0.1 s, leaving 0.4 s.
    EXPECT_NEAR(timer->TimeLeft, 0.5f - 6.0f / 60.0f, 1e-4f);
    timer->Stop();
    Frames(60);
    EXPECT_EQ(ended, 0);
}

TEST_F(TimerTest, ADroppedTimerTakesItsTickWithIt) {
    auto timer = std::make_shared<Timer>();
    timer->Play(5.0f);
    EXPECT_EQ(GlobalUpdater::Count(UpdaterType::Update), 1);
    timer.reset();
    // Play does not list the timer, so this pointer was its only owner; destroying the timer
    // removes its registration from the dispatcher.
    EXPECT_EQ(GlobalUpdater::Count(UpdaterType::Update), 0);
    Frames(2);
}

TEST_F(TimerTest, APositiveStepSpacesTheUpdateReports) {
    int reports = 0;
    auto timer = Timer::StartTimer(
        2.0f, nullptr, false, [&](float) { ++reports; }, 0.25f);
    Frames(60);  // one second
    // A step of 0.25 s gives four reports in one second; the fifth allows for one at the start.
    EXPECT_GE(reports, 4);
    EXPECT_LE(reports, 5);
}

}  // namespace CoreTests
