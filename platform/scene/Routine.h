#pragma once
// Routines: C++20 coroutines owned by a behaviour.
//
//   Routine Blink() {
//       while (true) {
//           co_await Wait::Seconds(0.5f);   // game time; waits while time is frozen
//           Toggle();
//       }
//   }
//   StartRoutine(Blink());
//
// A routine runs to its first wait at once. It stops when its behaviour is disabled or destroyed,
// or through its handle (also from inside itself: it then ends at its next wait). Awaiting another
// Routine runs it as a part of this one.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  // the root routine this frame belongs to
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool Valid() const { return static_cast<bool>(h_); }

    // Nested routine: co_await Child();
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend struct RoutineState;
    friend class RoutineScheduler;
    Handle h_;
};

enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, GameSeconds, RealSeconds, Condition };

struct RoutineState {
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost frame to resume
    Behaviour* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int64_t waitFrame = 0;  // the frame a NextFrame wait began in
    std::function<bool()> condition;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    std::weak_ptr<RoutineState> self;
};

// A reference to a started routine; empty or finished handles are harmless to stop.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopRequested;
    }
    explicit operator bool() const { return IsRunning(); }
    void Stop();
    bool operator==(const RoutineHandle& o) const { return state_.lock() == o.state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

// Runs waiting routines at their moments of the frame. One per engine.
class RoutineScheduler {
public:
    static RoutineScheduler* Current() { return current_; }

    RoutineHandle Start(Behaviour* owner, Routine routine);
    // Stops it now, or at its next wait when it is the one running.
    void Stop(const std::shared_ptr<RoutineState>& s);

    void RunUpdateWaits();
    void RunFixedWaits();
    void RunEndOfFrameWaits();
    void StopAll();  // engine shutdown
    size_t WaitingCount() const { return update_.size() + fixed_.size() + endOfFrame_.size(); }

    // Awaitable interface.
    void Enqueue(RoutineState* s);

    RoutineScheduler();
    ~RoutineScheduler();

private:
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(const std::shared_ptr<RoutineState>& s);

    using List = std::vector<std::shared_ptr<RoutineState>>;
    // Resumes the ready ones of a wait list; the rest stay. Walks a spare swapped with the
    // list, both keeping their capacity, so a steady frame allocates nothing.
    template <class Ready>
    void RunWaits(List& waits, Ready&& ready);

    static inline RoutineScheduler* current_ = nullptr;
    List all_;
    List update_, fixed_, endOfFrame_;
    List spare_;
};

// The waits.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> condition;

    explicit WaitAwaiter(WaitKind k, double a = 0, std::function<bool()> c = nullptr)
        : kind(k), amount(a), condition(std::move(c)) {}

    bool await_ready() const;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

namespace Wait {
inline WaitAwaiter NextFrame() {
    return WaitAwaiter(WaitKind::NextFrame);
}
inline WaitAwaiter EndOfFrame() {
    return WaitAwaiter(WaitKind::EndOfFrame);
}
inline WaitAwaiter FixedStep() {
    return WaitAwaiter(WaitKind::FixedStep);
}
inline WaitAwaiter Seconds(float s) {
    return WaitAwaiter(WaitKind::GameSeconds, s);
}
inline WaitAwaiter RealSeconds(float s) {
    return WaitAwaiter(WaitKind::RealSeconds, s);
}
inline WaitAwaiter Until(std::function<bool()> c) {
    return WaitAwaiter(WaitKind::Condition, 0, std::move(c));
}
inline WaitAwaiter While(std::function<bool()> c) {
    return WaitAwaiter(WaitKind::Condition, 0, [c = std::move(c)] { return !c(); });
}
inline WaitAwaiter Finished(RoutineHandle h) {
    return WaitAwaiter(WaitKind::Condition, 0, [h] { return !h.IsRunning(); });
}
}  // namespace Wait

}  // namespace engine
