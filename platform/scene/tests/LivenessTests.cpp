/*
 * Checks that a destroyed component is no longer reached through the events and delegates bound to
 * it. The listeners count calls through a pointer to an int on the test's stack, so the count can
 * still be read once the listener is gone. The first test raises an event around the destroy; the
 * second calls, compares and re-adds single delegates whose object is dead.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/core/Event.h"
#include "platform/scene/Engine.h"
#include "platform/testing/EngineFixture.h"

using namespace engine;

namespace {

class LivenessTest : public engine::testing::EngineTest {};

struct Listener : Behaviour {
    int* calls = nullptr;
    int value = 7;
    void OnPing() { ++*calls; }
    int Value() const { return value; }
};

Listener& MakeListener(int& calls) {
    auto& l = GameObject::Create("listener").AddComponent<Listener>();
    l.calls = &calls;
    return l;
}

TEST_F(LivenessTest, EventsSkipAndDropListenersWhoseComponentIsGone) {
    struct Case {
        const char* name;
        // Destroys the listener: before the raise, or from an earlier listener of the raise.
        bool duringRaise;
        bool wholeObject;
    };
    const Case cases[] = {
        {"component destroyed before", false, false},
        {"object destroyed before", false, true},
        {"destroyed by an earlier listener", true, true},
    };
    for (const auto& c : cases) {
        int calls = 0, other = 0;
        Event<> ping;
        auto& doomed = MakeListener(calls);
        auto& survivor = MakeListener(other);
        bool killed = false;
        // In the during-raise case this stays subscribed and runs again on the second Invoke, when
        // doomed already refers to a dead object; the killed flag makes it act once only.
        auto kill = [this, &doomed, &c, &killed] {
            if (std::exchange(killed, true)) return;
            if (c.wholeObject)
                DestroyImmediate(doomed.GetGameObject());
            else {
                Destroy(doomed);
                // Destroy only queues the component, so the flush is needed to have it gone before
                // the next listener runs.
                engine->FlushDestroys();
            }
        };
        if (c.duringRaise) ping += kill;
        ping += Delegate<void()>::Bind(&doomed, &Listener::OnPing);
        ping += Delegate<void()>::Bind(&survivor, &Listener::OnPing);
        if (!c.duringRaise) kill();
        ping.Invoke();  // freed memory would be reached here (ASan)
        EXPECT_EQ(calls, 0) << c.name;
        EXPECT_EQ(other, 1) << c.name;
        // During the raise the kill listener and the survivor remain, so 2; otherwise the survivor
        // alone, so 1. The dead entry is dropped either way.
        EXPECT_EQ(ping.Count(), c.duringRaise ? 2u : 1u) << c.name;
        ping.Invoke();
        EXPECT_EQ(other, 2) << c.name;
    }
}

TEST_F(LivenessTest, DelegateToAGoneObjectDoesNothingButKeepsItsIdentity) {
    int calls = 0;
    auto& l = MakeListener(calls);
    auto ping = Delegate<void()>::Bind(&l, &Listener::OnPing);
    auto value = Delegate<int()>::Bind(static_cast<const Listener*>(&l), &Listener::Value);
    EXPECT_EQ(value(), 7);
    Event<> event;
    event += ping;
    DestroyImmediate(l.GetGameObject());
    EXPECT_TRUE(ping.TargetGone());
    ping();
    EXPECT_EQ(calls, 0);
    // With its target gone, a delegate that returns a value gives a zero int, not the 7 read
    // before.
    EXPECT_EQ(value(), 0);
    // Removal by a delegate made afresh still finds it; adding a dead one adds nothing.
    EXPECT_TRUE(event.RemoveListener(ping));
    event += ping;
    EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
