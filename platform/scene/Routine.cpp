/*
 * Runs coroutines that sleep between frames. Start runs a routine up to its first wait; the wait
 * stores what it needs in the shared RoutineState and Enqueue puts it on the update, fixed-step or
 * end-of-frame list, from which RunWaits resumes it. Nested routines share their caller's state,
 * whose leaf is the innermost one waiting. Every ending goes through Finish, which frees the
 * frames only once the routine is no longer running.
 */
#include "platform/scene/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Behaviour.h"

namespace engine {

// A finished nested routine passes control straight to its caller. The outermost one marks the
// state finished and returns to Resume, which cleans up.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    // A routine stopped by an exception inside a nested part must not resume its caller.
    if (p.continuation && !(p.state && p.state->stopRequested)) return p.continuation;
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

// Logs the exception and keeps it from leaving resume(). The rethrow is there to sort it by type.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
    // The whole routine ends, nested callers included.
    if (state) state->stopRequested = true;
}

// Starts the nested routine at once, with the caller as its continuation. The leaf is left alone,
// as the next wait sets it.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    h_.promise().state = parent.promise().state;
    h_.promise().continuation = parent;
    return h_;
}

void RoutineHandle::Stop() {
    auto s = state_.lock();
    if (s && RoutineScheduler::Current()) RoutineScheduler::Current()->Stop(s);
}

RoutineScheduler::RoutineScheduler() {
    current_ = this;
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    // A newer scheduler may have taken over as current and must stay so.
    if (current_ == this) current_ = nullptr;
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto s = std::make_shared<RoutineState>();
    s->root = std::move(routine);
    s->root.h_.promise().state = s.get();
    s->leaf = s->root.h_;
    s->owner = owner;
    s->self = s;
    // Listed with scheduler and owner before the first Resume, because a routine that never waits
    // is finished and removed inside that call.
    all_.push_back(s);
    if (owner) owner->routines_.push_back(s);
    RoutineHandle handle{s};
    Resume(s);
    return handle;
}

void RoutineScheduler::Enqueue(RoutineState* s) {
    // Called from a wait inside the routine, which is running: all_ holds it.
    if (s->stopRequested) return;
    std::shared_ptr<RoutineState> sp = s->self.lock();
    if (!sp) return;
    switch (s->wait) {
        case WaitKind::FixedStep:
            fixed_.push_back(std::move(sp));
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(std::move(sp));
            break;
        default:
            update_.push_back(std::move(sp));
            break;
    }
}

// While running is set, a Stop from inside the routine only leaves a request, because a coroutine
// frame must not be destroyed while it executes.
void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->finished) return;
    s->running = true;
    s->wait = WaitKind::None;
    s->leaf.resume();
    s->running = false;
    if (s->finished || s->stopRequested) Finish(s);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (s->finished) return;
    s->stopRequested = true;
    if (!s->running) Finish(s);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& s) {
    if (s->running) return;
    // Set before the frames are destroyed, so a Stop from a destructor in them returns early.
    s->finished = true;
    // Destroying the root frame destroys the nested frames it holds.
    s->root = Routine();
    s->condition = nullptr;
    if (s->owner) s->owner->ForgetRoutine(s.get());
    s->owner = nullptr;
    auto it = std::find(all_.begin(), all_.end(), s);
    if (it != all_.end()) all_.erase(it);
}

namespace {
bool Ready(const RoutineState& s) {
    switch (s.wait) {
        // A wait begun in frame 10 is ready from frame 11.
        case WaitKind::NextFrame:
            // A wait begun in this frame's Start or Update belongs to the next frame.
            return Time::FrameCount() > s.waitFrame;
        case WaitKind::GameSeconds:
            return Time::GameTime() >= s.wakeAt;
        case WaitKind::RealSeconds:
            return Time::RealTime() >= s.wakeAt;
        case WaitKind::Condition:
            return !s.condition || s.condition();
        default:
            return true;
    }
}
}  // namespace

template <class IsReady>
void RoutineScheduler::RunWaits(List& waits, IsReady&& isReady) {
    // The walk takes the list; waits gets the spare's empty buffer. Routines resumed here that
    // wait again join waits, not this walk.
    List batch;
    batch.swap(spare_);
    batch.clear();
    batch.swap(waits);
    for (auto& s : batch) {
        // Stop does not search the wait lists, so ended routines are dropped here.
        if (s->finished || s->stopRequested) continue;
        bool ready = false;
        try {
            ready = isReady(*s);
        } catch (const std::exception& e) {
            Log::Error(std::string("routine wait condition threw: ") + e.what());
            Stop(s);
            continue;
        }
        if (ready) {
            // Frees whatever the condition captured before the routine goes on.
            s->condition = nullptr;
            Resume(s);
        } else {
            waits.push_back(s);
        }
    }
    // Drops the references but keeps the buffer for the next walk.
    batch.clear();
    spare_.swap(batch);
}

void RoutineScheduler::RunUpdateWaits() {
    RunWaits(update_, [](const RoutineState& s) { return Ready(s); });
}

void RoutineScheduler::RunFixedWaits() {
    RunWaits(fixed_, [](const RoutineState&) { return true; });
}

void RoutineScheduler::RunEndOfFrameWaits() {
    RunWaits(endOfFrame_, [](const RoutineState&) { return true; });
}

void RoutineScheduler::StopAll() {
    // Finish erases from all_, so the loop needs a copy.
    auto all = all_;
    for (auto& s : all) {
        s->stopRequested = true;
        s->running = false;
        Finish(s);
    }
    update_.clear();
    fixed_.clear();
    endOfFrame_.clear();
}

// A condition that already holds, or is empty, does not suspend at all. Other waits do, even for
// zero seconds.
bool WaitAwaiter::await_ready() const {
    if (kind == WaitKind::Condition) return !condition || condition();
    return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    auto* sched = RoutineScheduler::Current();
    if (!s || !sched) return;
    s->leaf = h;
    s->wait = kind;
    switch (kind) {
        case WaitKind::GameSeconds:
            // An amount of 2 at game time 10 is ready once game time reaches 12.
            s->wakeAt = Time::GameTime() + amount;
            break;
        case WaitKind::RealSeconds:
            s->wakeAt = Time::RealTime() + amount;
            break;
        case WaitKind::Condition:
            s->condition = condition;
            break;
        case WaitKind::NextFrame:
            s->waitFrame = Time::FrameCount();
            break;
        default:
            break;
    }
    // Last, because Enqueue picks the list by the wait kind set above.
    sched->Enqueue(s);
}

}  // namespace engine
