/*
 * Drives the per-frame dispatcher through its static calls and checks when passes happen, in what
 * order actions run and how registrations leave the lists. The first action of a kind starts that
 * kind's loop and runs at once in an immediate pass, so expected counts are often one higher than
 * the number of passes that follow. Later actions join the running loop and wait for its next
 * pass. Removing the last action leaves the loop running until its next pass finds the list empty,
 * which is why some tests step extra frames after cleaning up.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/ActionDisableExeption.h"
#include "core/GlobalUpdater.h"
#include "platform/core/Time.h"
#include "platform/testing/EngineFixture.h"

namespace CoreTests {

using Default::GlobalUpdater;
using Default::UpdateAction;
using Default::UpdaterType;

// Counts its calls; a bound method, so fresh delegates made from it compare equal.
struct Counter {
    int calls = 0;
    void Tick() { ++calls; }
    // The delegate holds a raw pointer to this counter, so a registration has to be removed before
    // the counter goes out of scope.
    UpdateAction Action() { return UpdateAction::Bind(this, &Counter::Tick); }
};

class GlobalUpdaterTest : public engine::testing::EngineTest {};

TEST_F(GlobalUpdaterTest, FirstActionOfAKindRunsBeforeAddListenerReturns) {
    Counter c;
    GlobalUpdater::AddListener(UpdaterType::Update, c.Action());
    EXPECT_EQ(c.calls, 1);
    ASSERT_NE(GlobalUpdater::Instance(), nullptr);
    EXPECT_EQ(GlobalUpdater::Instance()->GetGameObject().Name(), "GlobalUpdater");
    EXPECT_TRUE(GlobalUpdater::Instance()->GetGameObject().GetScene().IsPersistent());
    Frames(3);  // one pass at the end of each frame
    // One call from the immediate pass plus one for each of the three frames.
    EXPECT_EQ(c.calls, 4);
    GlobalUpdater::RemoveListener(c.Action());
}

TEST_F(GlobalUpdaterTest, EachKindPassesAtItsOwnMoment) {
    struct Case {
        UpdaterType type;
        bool frozen;
        // The ranges leave room for passes whose interval does not line up exactly with the
        // frames: 0.1 s fits ten times into the second, but the tenth may fall just past it.
        int minCalls, maxCalls;  // over one second of frames, after the immediate pass
    };
    const Case cases[] = {
        {UpdaterType::Update, false, 60, 60},
        {UpdaterType::FixedUpdate, false, 49, 51},
        {UpdaterType::Seconds100ms, false, 9, 10},
        {UpdaterType::Seconds100msRealtime, false, 9, 10},
        {UpdaterType::Seconds1000msRealtime, false, 1, 1},
        // Frozen game time stops the game-time kinds only.
        {UpdaterType::FixedUpdate, true, 0, 0},
        {UpdaterType::Seconds100ms, true, 0, 0},
        {UpdaterType::Seconds100msRealtime, true, 9, 10},
        {UpdaterType::Update, true, 60, 60},
    };
    for (const Case& k : cases) {
        // Packs the kind and the freeze flag into one number for failure messages:
        // Seconds100msRealtime while frozen shows as 31.
        SCOPED_TRACE(static_cast<int>(k.type) * 10 + k.frozen);
        Counter c;
        if (k.frozen) engine::Time::PushFreeze();
        GlobalUpdater::AddListener(k.type, c.Action());
        // The immediate pass comes from adding the listener, not from the clock, so it happens
        // even for game-time kinds under a freeze.
        EXPECT_EQ(c.calls, 1);
        Frames(60);
        EXPECT_GE(c.calls - 1, k.minCalls);
        EXPECT_LE(c.calls - 1, k.maxCalls);
        GlobalUpdater::RemoveListener(k.type, c.Action());
        // The freeze has to end before the wait below, because a frozen game-time loop gets no
        // pass in which to notice its empty list.
        if (k.frozen) engine::Time::PopFreeze();
        // Seventy frames are longer than the longest interval, one second or 60 frames, so the
        // slowest kind also gets its closing pass.
        Frames(70);  // the emptied loop ends at its next pass
        EXPECT_FALSE(GlobalUpdater::IsLooping(k.type));
    }
}

TEST_F(GlobalUpdaterTest, ThrowingActionsAreDroppedAndThePassGoesOn) {
    int ordinary = 0, disabling = 0;
    Counter before, after;
    GlobalUpdater::AddUpdateListener(before.Action());
    GlobalUpdater::AddUpdateListener([&] {
        ++ordinary;
        throw std::runtime_error("gun jammed");
    });
    GlobalUpdater::AddUpdateListener([&] {
        ++disabling;
        throw Default::ActionDisableExeption();
    });
    GlobalUpdater::AddUpdateListener(after.Action());
    Frames(3);
    EXPECT_EQ(ordinary, 1);
    EXPECT_EQ(disabling, 1);
    // Both throwing actions are dropped, but only the ordinary exception is logged as an error;
    // ActionDisableExeption is a quiet way for an action to remove itself.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "gun jammed"));
    EXPECT_EQ(before.calls, 4);
    EXPECT_EQ(after.calls, 3);  // added after the first pass; every later pass reached it
    EXPECT_EQ(GlobalUpdater::Count(UpdaterType::Update), 2);
    GlobalUpdater::RemoveListener(before.Action());
    GlobalUpdater::RemoveListener(after.Action());
}

TEST_F(GlobalUpdaterTest, RemovalDuringAPassNeverSkipsTheNextAction) {
    // While it runs, the second of four actions removes one registration.
    struct Case {
        const char* name;
        int removes;
        std::vector<int> callsInPass;
    };
    const Case cases[] = {
        {"itself", 1, {1, 1, 1, 1}},
        {"an earlier one", 0, {1, 1, 1, 1}},
        {"a later one", 2, {1, 1, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<int> calls(4, 0);
        std::vector<UpdateAction> actions(4);
        for (int i = 0; i < 4; ++i)
            actions[static_cast<size_t>(i)] = [&calls, &actions, i, removes = k.removes] {
                // Counting before removing means the action that removes itself still shows one
                // call for this pass.
                ++calls[static_cast<size_t>(i)];
                if (i == 1) GlobalUpdater::RemoveListener(actions[static_cast<size_t>(removes)]);
            };
        for (const UpdateAction& a : actions) GlobalUpdater::AddUpdateListener(a);
        // The first add started the loop and ran action 0 at once, giving {1, 0, 0, 0}; clearing
        // leaves only the calls of the next pass.
        std::fill(calls.begin(), calls.end(), 0);
        Frames(1);
        // Removing entry 0 or 1 while entry 1 runs moves the later entries down one place, and
        // entry 2 must still get its call.
        EXPECT_EQ(calls, k.callsInPass);
        EXPECT_EQ(GlobalUpdater::Count(UpdaterType::Update), 3);
        for (const UpdateAction& a : actions) GlobalUpdater::RemoveListener(a);
        // Lets the emptied loop end, so the next case starts from the same state with its own
        // immediate pass.
        Frames(1);
    }
}

TEST_F(GlobalUpdaterTest, ActionsAddedDuringAPassRunInThatPass) {
    Counter late;
    bool added = false;
    UpdateAction adder = [&] {
        // The flag is set only after the nested add, so an add that began its own pass here would
        // enter this action again with the flag still false.
        if (!added) GlobalUpdater::AddUpdateListener(late.Action());
        added = true;
    };
    GlobalUpdater::AddUpdateListener(adder);
    EXPECT_EQ(late.calls, 1);  // in the immediate pass, and no second loop was started
    Frames(1);
    EXPECT_EQ(late.calls, 2);
    GlobalUpdater::RemoveListener(adder);
    GlobalUpdater::RemoveListener(late.Action());
}

TEST_F(GlobalUpdaterTest, RemoveListenerTakesTheFirstOccurrenceOfTheFirstKindOnly) {
    Counter c;
    GlobalUpdater::AddListener(UpdaterType::Seconds100ms, c.Action());
    GlobalUpdater::AddListener(UpdaterType::Update, c.Action());
    GlobalUpdater::AddListener(UpdaterType::Update, c.Action());
    // A delegate made afresh from the same object and method is the same action.
    GlobalUpdater::RemoveListener(UpdateAction::Bind(&c, &Counter::Tick));
    // Without a kind, the search goes by kind and not by time of adding: Update gives up one of
    // its two entries although the Seconds100ms entry was added first.
    EXPECT_EQ(GlobalUpdater::Count(UpdaterType::Update), 1);
    EXPECT_EQ(GlobalUpdater::Count(UpdaterType::Seconds100ms), 1);
    GlobalUpdater::RemoveListener(UpdaterType::Seconds100ms, c.Action());
    EXPECT_EQ(GlobalUpdater::Count(UpdaterType::Seconds100ms), 0);
    GlobalUpdater::RemoveListener(c.Action());
    EXPECT_EQ(GlobalUpdater::Count(UpdaterType::Update), 0);
}

TEST_F(GlobalUpdaterTest, AnEmptiedKindEndsItsLoopAndTheNextActionStartsANewOne) {
    Counter a, b;
    GlobalUpdater::AddUpdateListener(a.Action());
    GlobalUpdater::RemoveListener(a.Action());
    EXPECT_TRUE(GlobalUpdater::IsLooping(UpdaterType::Update));
    Frames(1);  // the pass finds the list empty
    EXPECT_FALSE(GlobalUpdater::IsLooping(UpdaterType::Update));
    GlobalUpdater::AddUpdateListener(b.Action());
    EXPECT_EQ(b.calls, 1);
    EXPECT_TRUE(GlobalUpdater::IsLooping(UpdaterType::Update));
    GlobalUpdater::RemoveListener(b.Action());
}

TEST_F(GlobalUpdaterTest, UnknownKindsAndMissingDispatcherChangeNothing) {
    Counter c;
    GlobalUpdater::RemoveListener(c.Action());  // no dispatcher yet
    // Removing from a dispatcher that does not exist must not create one.
    EXPECT_EQ(GlobalUpdater::Instance(), nullptr);
    // The value 7 lies outside the declared kinds 0 to 4, so the action is neither run nor stored.
    GlobalUpdater::AddListener(static_cast<UpdaterType>(7), c.Action());
    EXPECT_EQ(c.calls, 0);
    for (int kind = 0; kind < GlobalUpdater::KindCount; ++kind)
        EXPECT_EQ(GlobalUpdater::Count(static_cast<UpdaterType>(kind)), 0);
}

}  // namespace CoreTests
