/*
 * Runs the game frame by frame and decides when behaviours start, receive their per-frame moments
 * and are destroyed. Live behaviours sit in index-linked lists: Register appends to them,
 * Unregister leaves holes, and Compact closes the holes once no walk is running. Starts and
 * destroys are queued, then drained at fixed places in Frame, which also steps physics from an
 * accumulator of game time. Run feeds Frame from the wall clock, RunFrames and AdvanceSeconds feed
 * it a constant delta.
 */
#include "platform/scene/Engine.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SafeCall.h"

namespace engine {

using detail::SafeCall;

Engine::Engine(EngineOptions options) : options_(options) {
    // Throwing here leaves the running engine in place: a constructor that throws never gets its
    // destructor run, so current_ is not cleared.
    if (current_) throw std::logic_error("only one engine may exist at a time");
    current_ = this;
    Time::Reset();
    Random::Seed(options_.seed);
    scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    // Scenes go first: their components may still reach the systems while they are destroyed.
    scenes_->DestroyAll();
    FlushDestroys();
    routines_.StopAll();
    systems_.clear();
    scenes_.reset();
    // Cleared last, so code run by the teardown above can still call Get.
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::Get() {
    if (!current_) throw std::logic_error("no engine is running");
    return *current_;
}

void Engine::Register(Behaviour& b) {
    if (b.listIndex_[kLive] >= 0) return;
    for (int l = 0; l < kLists; ++l) {
        // List l is selected by bit l - 1. With moments_ 5 (Update and LateUpdate) the behaviour
        // joins lists 0, 1 and 3.
        const bool wanted = l == kLive || (b.moments_ & (1u << (l - 1))) != 0;
        if (!wanted) continue;
        b.listIndex_[l] = static_cast<int>(lists_[l].items.size());
        lists_[l].items.push_back(&b);
    }
    ++liveCount_;
    if (!b.started_) QueueStart(b);
}

void Engine::Unregister(Behaviour& b) {
    if (b.listIndex_[kLive] < 0) return;
    for (int l = 0; l < kLists; ++l) {
        if (b.listIndex_[l] < 0) continue;
        BehaviourList& list = lists_[l];
        const size_t at = static_cast<size_t>(b.listIndex_[l]);
        list.items[at] = nullptr;
        // firstHole means something only while holes is above zero, so the first hole after a
        // compaction replaces the stale value whatever it was.
        if (list.holes == 0 || at < list.firstHole) list.firstHole = at;
        ++list.holes;
        b.listIndex_[l] = -1;
    }
    --liveCount_;
    if (iterating_ > 0) return;
    // With 10 slots, 5 holes are tolerated and the sixth triggers the pass. One call closes the
    // holes of every list, hence the return.
    for (const BehaviourList& list : lists_)
        if (list.holes * 2 > list.items.size()) return Compact();
}

void Engine::Compact() {
    if (iterating_ > 0) return;
    for (int l = 0; l < kLists; ++l) {
        BehaviourList& list = lists_[l];
        if (list.holes == 0) continue;
        // Everything before the first hole is already in place.
        size_t w = list.firstHole;
        for (size_t r = w; r < list.items.size(); ++r) {
            if (Behaviour* b = list.items[r]) {
                // Order is kept and w never overtakes r, so only slots already read are
                // overwritten. [A, null, B, null, C] starts at w = 1, moves B to 1 and C to 2, and
                // is cut to 3.
                b->listIndex_[l] = static_cast<int>(w);
                list.items[w++] = b;
            }
        }
        list.items.resize(w);
        list.holes = 0;
    }
}

size_t Engine::ListedFor(Moment m) const {
    const int l = m == Moment::Update ? kUpdate : m == Moment::FixedUpdate ? kFixed : kLate;
    size_t n = 0;
    for (Behaviour* b : lists_[l].items) n += b != nullptr;
    return n;
}

void Engine::QueueStart(Behaviour& b) {
    if (b.startQueued_ || b.started_) return;
    b.startQueued_ = true;
    startQueue_.emplace_back(&b);
}

void Engine::QueueDestroy(Object& o, float delay) {
    // The deadline is fixed at the time of the call; -1 marks an entry due at the next flush.
    destroyQueue_.push_back({Handle<Object>(&o), delay > 0 ? Time::GameTime() + delay : -1.0});
}

void Engine::RunStarts() {
    // Start may create more behaviours; they start in the same pass.
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        startBatch_.clear();
        // Start may call QueueStart, which must not grow the vector being walked. Whatever is left
        // after 64 rounds stays in startQueue_ for the next call.
        startBatch_.swap(startQueue_);
        for (auto& h : startBatch_) {
            Behaviour* b = h.Get();
            if (!b) continue;
            b->startQueued_ = false;
            // One disabled before its turn is dropped here; with startQueued_ already cleared,
            // Register can queue it again.
            if (b->started_ || !b->IsActiveAndEnabled()) continue;
            b->started_ = true;
            SafeCall(*b, "Start", [&] { b->Start(); });
        }
    }
    startBatch_.clear();
}

template <class F>
void Engine::RunPhase(int list, F&& call, const char* phase) {
    // A counter, not a flag, because walks can nest: an Update may call ForEachLive, and
    // compacting at the inner end would shift items under the outer walk.
    ++iterating_;
    // Behaviours enabled during the pass join at the next one; removed ones leave a hole.
    const auto& items = lists_[list].items;
    size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = items[i];
        // A behaviour enabled during Update is already on the late list in the same frame, but
        // gets no LateUpdate until its Start has run in the next one.
        if (b && b->started_) SafeCall(*b, phase, [&] { call(*b); });
    }
    --iterating_;
    Compact();
}

void Engine::FlushDestroys() {
    // A destroy raised by OnDestroy joins the queue; the running flush takes it in a later round.
    if (flushing_) return;
    flushing_ = true;
    struct Done {
        bool& flag;
        // Resets the flag on an exception too; left set, it would make every later flush return at
        // once.
        ~Done() { flag = false; }
    } done{flushing_};
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        destroyBatch_.clear();
        destroyBatch_.swap(destroyQueue_);
        double now = Time::GameTime();
        for (auto& d : destroyBatch_) {
            Object* o = d.target.Get();
            if (!o) continue;
            if (d.at >= 0 && d.at > now) {
                destroyQueue_.push_back(d);
                continue;
            }
            if (auto* g = dynamic_cast<GameObject*>(o))
                GameObject::DestroyTree(*g);
            else if (auto* c = dynamic_cast<Component*>(o))
                GameObject::DestroyComponentNow(*c);
        }
        // Delayed entries stay for a later frame; only fresh ones warrant another round.
        bool fresh = false;
        // Without this check one entry waiting for its deadline would be swapped back and forth
        // for all 64 rounds.
        for (auto& d : destroyQueue_) fresh |= d.at < 0 || d.at <= now;
        if (!fresh) break;
    }
    destroyBatch_.clear();
}

void Engine::Frame(float realDelta) {
    Time::BeginFrame(realDelta, options_.maxDeltaTime);

    // 1. input
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();

    // 2. physics steps
    const float fixed = Time::FixedDeltaTime();
    fixedAccumulator_ += Time::DeltaTime();
    if (fixedAccumulator_ >= fixed - 1e-6) RunStarts();
    // The tolerance absorbs rounding in the sum. With steps of 0.02 s and frames of 1/60 s, the
    // first frame runs no step and the next five run one each; the sixth holds almost exactly 0.02
    // and could otherwise miss its step.
    while (fixedAccumulator_ >= fixed - 1e-6) {
        fixedAccumulator_ -= fixed;
        Time::BeginFixedStep();
        // Indexed, since a system added by one of these calls may reallocate the vector.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(fixed);
        RunPhase(kFixed, [](Behaviour& b) { b.FixedUpdate(); }, "FixedUpdate");
        routines_.RunFixedWaits();
        Time::EndFixedStep();
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // 3. update
    RunStarts();
    RunPhase(kUpdate, [](Behaviour& b) { b.Update(); }, "Update");
    routines_.RunUpdateWaits();

    // 4. late update, tweens
    RunPhase(kLate, [](Behaviour& b) { b.LateUpdate(); }, "LateUpdate");
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLateUpdate();

    // 5. render
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();

    // 6. end of frame
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame();
    routines_.RunEndOfFrameWaits();
    FlushDestroys();
    scenes_->StepLoad();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quit_; ++i) Frame(HeadlessDelta);
}

void Engine::AdvanceSeconds(double seconds) {
    // Rounds up: 0.02 s is 1.2 frames, so 2 run. The small subtraction stops a quotient just above
    // a whole number from costing an extra frame.
    int frames = static_cast<int>(std::ceil(seconds / HeadlessDelta - 1e-6));
    RunFrames(frames);
}

void Engine::Run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!quit_) {
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A 2 s stall counts as 0.25 s, and the rest is not made up later because last has already
        // moved on.
        if (dt > 0.25f) dt = 0.25f;
        Frame(dt);
        int fps = Time::TargetFrameRate();
        if (fps > 0) {
            // Measured from the start of the frame, so work counts: at 60 fps, 5 ms of work leaves
            // about 11.7 ms of sleep. After an overlong frame the time has passed and there is no
            // wait.
            auto frameEnd = now + std::chrono::duration_cast<clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(frameEnd);
        }
    }
}

void Engine::SendApplicationPause(bool paused) {
    // Unlike RunPhase, this also reaches live behaviours whose Start has not run yet.
    ForEachLive([&](Behaviour& b) {
        SafeCall(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    });
}

void Engine::SendApplicationFocus(bool focused) {
    ForEachLive([&](Behaviour& b) {
        SafeCall(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); });
    });
}

}  // namespace engine
