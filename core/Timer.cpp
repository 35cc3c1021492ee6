#include "core/Timer.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace Default {

Timer::~Timer() {
    if (_destroyedDuringTick) *_destroyedDuringTick = true;
    GlobalUpdater::RemoveListener(UpdaterType::Update, TickAction());
}

std::shared_ptr<Timer> Timer::StartTimer(float seconds, Action onTimerEnd, bool unscaledTime,
                                         UpdateCallback onUpdate, float stepSize) {
    auto timer = std::make_shared<Timer>();
    _activeTimers.push_back(timer);
    timer->Play(seconds, std::move(onTimerEnd), unscaledTime, std::move(onUpdate), stepSize);
    return timer;
}

void Timer::Play(float seconds, Action onTimerEnd, bool unscaledTime, UpdateCallback onUpdate,
                 float stepSize) {
    _onTimerEnd = onTimerEnd ? std::make_shared<const Action>(std::move(onTimerEnd)) : nullptr;
    _onUpdate = onUpdate ? std::make_shared<const UpdateCallback>(std::move(onUpdate)) : nullptr;
    TimeLeft = seconds;
    _updateStep = stepSize;
    _nextStep = 0;
    isActive = true;
    _unscaledTime = unscaledTime;
    // Replaying a running timer must not register a second tick: it would count twice as fast
    // and keep ticking after Stop, which takes one registration off.
    GlobalUpdater::RemoveListener(UpdaterType::Update, TickAction());
    GlobalUpdater::AddListener(UpdaterType::Update, TickAction());
}

void Timer::Stop() {
    GlobalUpdater::RemoveListener(UpdaterType::Update, TickAction());
    isActive = false;
    // The list may hold the last reference: keep the timer alive until Stop returns.
    std::shared_ptr<Timer> keep;
    auto it = std::find_if(_activeTimers.begin(), _activeTimers.end(),
                           [this](const std::shared_ptr<Timer>& t) { return t.get() == this; });
    if (it != _activeTimers.end()) {
        keep = std::move(*it);
        _activeTimers.erase(it);
    }
}

void Timer::StopAll() {
    while (!_activeTimers.empty()) _activeTimers.front()->Stop();
}

void Timer::Tick() {
    if (TimeLeft > 0) {
        float delta = _unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
        TimeLeft -= delta;
        _nextStep -= delta;
        // Step 0 (what every caller passes) reports every tick that moved the time; a positive
        // step reports at most once per step.
        bool due = _updateStep > 0 ? _nextStep <= 0 : _nextStep < _updateStep;
        if (due) {
            _nextStep = _updateStep > 0 ? _nextStep + _updateStep : _updateStep;
            // Nothing of the timer is read after the report: it may have been freed in it.
            if (std::shared_ptr<const UpdateCallback> onUpdate = _onUpdate) (*onUpdate)(TimeLeft);
        }
        return;
    }
    // A timer in the list stays alive through the end callback and Stop, which may drop the
    // last reference to it. One owned elsewhere may be freed by its owner in the callback.
    std::shared_ptr<Timer> keep;
    for (const auto& t : _activeTimers)
        if (t.get() == this) keep = t;
    if (std::shared_ptr<const Action> onEnd = _onTimerEnd) {
        bool destroyed = false;
        bool* outer = _destroyedDuringTick;
        _destroyedDuringTick = &destroyed;
        (*onEnd)();
        if (destroyed) {
            if (outer) *outer = true;
            return;
        }
        _destroyedDuringTick = outer;
    }
    Stop();
}

}  // namespace Default
