// Heap allocations of steady frames, counted over the whole test binary.

#include <gtest/gtest.h>

#include <string>

#include "bench/AllocCounter.h"
#include "platform/scene/Engine.h"
#include "platform/testing/EngineFixture.h"

using namespace engine;

namespace {

class SteadyFrameAllocationTest : public engine::testing::EngineTest {};

struct Host : Behaviour {};

// These routines wait without end or for 1000 s, far beyond the 70 frames a case runs, so none
// finishes while allocations are counted.
Routine EveryFrame() {
    while (true) co_await Wait::NextFrame();
}
Routine Sleeping() {
    co_await Wait::Seconds(1000.0f);
}
Routine EveryStep() {
    while (true) co_await Wait::FixedStep();
}
Routine EveryEndOfFrame() {
    while (true) co_await Wait::EndOfFrame();
}
Routine Never() {
    co_await Wait::Until([] { return false; });
}

TEST_F(SteadyFrameAllocationTest, ThousandWaitersAndPendingDestroysAllocateNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the setup lambdas capture nothing; the index
        // is used only to give the doomed objects distinct names.
        void (*setUp)(Host&, int i);
    };
    const Case cases[] = {
        {"next frame", [](Host& h, int) { h.StartRoutine(EveryFrame()); }},
        {"game seconds", [](Host& h, int) { h.StartRoutine(Sleeping()); }},
        {"fixed step", [](Host& h, int) { h.StartRoutine(EveryStep()); }},
        {"end of frame", [](Host& h, int) { h.StartRoutine(EveryEndOfFrame()); }},
        {"condition", [](Host& h, int) { h.StartRoutine(Never()); }},
        {"delayed destroy",
         [](Host&, int i) { Destroy(GameObject::Create("doomed " + std::to_string(i)), 1000.0f); }},
    };
    for (const auto& c : cases) {
        auto& host = GameObject::Create("host").AddComponent<Host>();
        for (int i = 0; i < 1000; ++i) c.setUp(host, i);
        Frames(10);  // lists reach their size
        // Setup and the ten warm-up frames may allocate; only the 60 frames after this reading
        // must not.
        const long long before = bench::Allocations();
        Frames(60);
        EXPECT_EQ(bench::Allocations() - before, 0) << c.name;
        // The old engine is destroyed before the new one is built, since a bare assignment would
        // construct the second while the first still lived. A fresh engine also keeps one case's
        // thousand waiters out of the next.
        engine.reset();
        engine = std::make_unique<Engine>(Options());
    }
}

}  // namespace
