#pragma once
// Countdown timers ticking on the dispatcher's Update kind (once per frame, at its end).

#include <functional>
#include <memory>
#include <vector>

#include "core/GlobalUpdater.h"

namespace Default {

class Timer {
public:
    using Action = std::function<void()>;
    using UpdateCallback = std::function<void(float)>;

    Timer() = default;
    // Never leaves a tick behind that points at a dead timer.
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Creates a timer, keeps it in ActiveTimers while it plays, and plays it.
    static std::shared_ptr<Timer> StartTimer(float seconds, Action onTimerEnd = nullptr,
                                             bool unscaledTime = false,
                                             UpdateCallback onUpdate = nullptr, float stepSize = 0);

    // Starts (or restarts) the countdown; does not put the timer back into ActiveTimers.
    void Play(float seconds, Action onTimerEnd = nullptr, bool unscaledTime = false,
              UpdateCallback onUpdate = nullptr, float stepSize = 0);
    // No callback is called.
    void Stop();
    static void Stop(Timer* timer) {
        if (timer) timer->Stop();
    }
    static void StopAll();

    float TimeLeft = 0;
    bool isActive = false;

    static const std::vector<std::shared_ptr<Timer>>& ActiveTimers() { return _activeTimers; }

private:
    void Tick();
    UpdateAction TickAction() { return UpdateAction::Bind(this, &Timer::Tick); }

    // Shared, so a tick can hold a callback that replaces itself without copying it.
    std::shared_ptr<const Action> _onTimerEnd;
    std::shared_ptr<const UpdateCallback> _onUpdate;
    bool _unscaledTime = false;
    float _updateStep = 0;
    float _nextStep = 0;
    // Set while a tick runs a callback: the destructor raises it, so the tick stops touching
    // a timer its own callback freed.
    bool* _destroyedDuringTick = nullptr;

    static inline std::vector<std::shared_ptr<Timer>> _activeTimers;
};

}  // namespace Default
