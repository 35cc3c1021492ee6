/*
 * Checks in which frame a NextFrame wait resumes and which moment lists a behaviour is put on. The
 * routine tests start a coroutine from a chosen point and compare the recorded frame numbers with
 * an exact list, so a missing or second resume fails too. The list tests count entries per moment
 * for types that override in different ways, then run frames to see that the calls still arrive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/testing/EngineFixture.h"

using namespace engine;

namespace {

class FrameMomentTest : public engine::testing::EngineTest {};

// Holds a reference to the caller's vector across the wait, so the vector must outlive the
// routine.
Routine MarkNextFrame(std::vector<int64_t>& resumedIn) {
    co_await Wait::NextFrame();
    resumedIn.push_back(Time::FrameCount());
}

// Starts the routine from the chosen moment of frame 2.
struct Starter : Behaviour {
    std::string from;
    std::vector<int64_t>* resumedIn = nullptr;
    bool done = false;
    // Acts once, in frame 2. The done flag matters for moments that can come several times in a
    // frame, such as FixedUpdate.
    void Go(const char* moment) {
        if (done || from != moment || Time::FrameCount() != 2) return;
        done = true;
        StartRoutine(MarkNextFrame(*resumedIn));
    }
    void Start() override { Go("Start"); }
    void Update() override { Go("Update"); }
    void FixedUpdate() override { Go("FixedUpdate"); }
    void LateUpdate() override { Go("LateUpdate"); }
};

TEST_F(FrameMomentTest, NextFrameAlwaysResumesInTheNextFramesUpdate) {
    for (const char* from : {"Start", "Update", "FixedUpdate", "LateUpdate"}) {
        std::vector<int64_t> resumedIn;
        Frames(1);  // the object below starts in frame 2, the first with a physics step
        auto& s = GameObject::Create(from).AddComponent<Starter>();
        s.from = from;
        s.resumedIn = &resumedIn;
        // Runs frames 2, 3 and 4: the start, the expected resume, and one more in which nothing
        // further may be recorded.
        Frames(3);
        EXPECT_TRUE(s.done) << from;
        EXPECT_EQ(resumedIn, (std::vector<int64_t>{3})) << from;
        // The old engine must go before the new one is made; plain assignment would build the
        // second while the first still lives. A new engine also starts the frame count afresh,
        // which the check for frame 2 needs.
        engine.reset();
        engine = std::make_unique<Engine>(Options());
    }
}

TEST_F(FrameMomentTest, NextFrameFromOutsideAFrameResumesInTheComingOne) {
    std::vector<int64_t> resumedIn;
    Frames(2);
    // Two frames are over and none is running, so the wait ends in frame 3 and not in 4.
    GameObject::Create("host").AddComponent<Starter>().StartRoutine(MarkNextFrame(resumedIn));
    Frames(2);
    EXPECT_EQ(resumedIn, (std::vector<int64_t>{3}));
}

// Which moment lists a behaviour joins follows what its type overrides.
struct None : Behaviour {};
struct OnlyUpdate : Behaviour {
    int calls = 0;

protected:
    // Protected here and private in OnlyLate: access must make no difference to the lists.
    void Update() override { ++calls; }
};
struct OnlyFixed : Behaviour {
    int calls = 0;
    void FixedUpdate() override { ++calls; }
};
struct OnlyLate : Behaviour {
    int calls = 0;

private:
    void LateUpdate() override { ++calls; }
};
// Declares nothing itself, yet the inherited override must put it on the Update list.
struct DerivedOfUpdater : OnlyUpdate {};
struct DerivedOfNone : None {
    int calls = 0;
    void LateUpdate() override { ++calls; }
};
struct Sealed final : Behaviour {};
struct StartOnly : Behaviour {
    int starts = 0;
    void Start() override { ++starts; }
};

// Gives each type a plain function of one signature, so the table can hold them as pointers.
template <class T>
Behaviour& Add(GameObject& g) {
    return g.AddComponent<T>();
}

TEST_F(FrameMomentTest, BehavioursJoinOnlyTheMomentListsTheirTypeOverrides) {
    struct Case {
        const char* name;
        Behaviour& (*add)(GameObject&);
        size_t update, fixed, late;
    };
    const Case cases[] = {
        {"idle", Add<None>, 0, 0, 0},
        {"start only", Add<StartOnly>, 0, 0, 0},
        {"update", Add<OnlyUpdate>, 1, 0, 0},
        {"fixed", Add<OnlyFixed>, 0, 1, 0},
        {"private late", Add<OnlyLate>, 0, 0, 1},
        {"inherits update", Add<DerivedOfUpdater>, 1, 0, 0},
        {"adds late", Add<DerivedOfNone>, 0, 0, 1},
        // Seen only through the base, or sealed: every list, as before.
        {"type erased",
         [](GameObject& g) -> Behaviour& {
             return static_cast<Behaviour&>(g.AddComponent(std::make_unique<None>()));
         },
         1, 1, 1},
        {"final", Add<Sealed>, 1, 1, 1},
    };
    for (const auto& c : cases) {
        auto& go = GameObject::Create(c.name);
        Behaviour& b = c.add(go);
        // Counts active behaviours apart from the lists: one that is on no list still counts as 1.
        EXPECT_EQ(engine->ActiveBehaviourCount(), 1u) << c.name;
        EXPECT_EQ(engine->ListedFor(Moment::Update), c.update) << c.name;
        EXPECT_EQ(engine->ListedFor(Moment::FixedUpdate), c.fixed) << c.name;
        EXPECT_EQ(engine->ListedFor(Moment::LateUpdate), c.late) << c.name;
        b.SetEnabled(false);
        // The counts are unsigned, so a sum of 0 means each list is empty, right after disabling
        // and without a frame in between.
        EXPECT_EQ(engine->ListedFor(Moment::Update) + engine->ListedFor(Moment::FixedUpdate) +
                      engine->ListedFor(Moment::LateUpdate),
                  0u)
            << c.name;
        // No frame runs in this test, so a deferred Destroy would leave this object in the counts
        // of the next case.
        DestroyImmediate(go);
    }
}

TEST_F(FrameMomentTest, ListedMomentsStillRunAndStartStillComes) {
    auto& go = GameObject::Create("mixed");
    auto& update = go.AddComponent<OnlyUpdate>();
    auto& fixed = go.AddComponent<OnlyFixed>();
    auto& late = go.AddComponent<DerivedOfNone>();
    auto& start = go.AddComponent<StartOnly>();
    Frames(3);
    EXPECT_EQ(update.calls, 3);
    EXPECT_EQ(fixed.calls, 2);  // steps in frames 2 and 3
    EXPECT_EQ(late.calls, 3);
    // StartOnly is on none of the three lists, so Start has to reach it by another way.
    EXPECT_EQ(start.starts, 1);
}

}  // namespace
