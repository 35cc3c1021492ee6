/*
 * Moves one tween along its own clock. GotoTime clamps the requested time, waits out the delay,
 * runs Begin and onStart on the first step past it, then turns the rest into a loop number and a
 * time within that loop for Apply. Kill with completion takes the same path by jumping to the full
 * duration. inGoto_ bars re-entry, so a Kill made from a callback during a step only sets a flag.
 */
#include "platform/tween/Tween.h"

#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace engine {

bool Tween::LinksAlive() const {
    for (const auto& link : links_)
        if (!link.Alive()) return false;
    return true;
}

void Tween::Raise(const std::function<void()>& f, const char* what) {
    if (!f) return;
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in tween ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("unknown exception in tween ") + what);
    }
}

void Tween::GotoTime(float time) {
    if (!IsActive() || inGoto_) return;
    if (!LinksAlive()) {
        killed_ = true;
        return;
    }
    inGoto_ = true;
    const float full = FullDuration();
    // The negated test also catches a NaN time, which a plain time >= full would let through.
    if (!(time < full)) time = full;
    if (!(time > 0.0f)) time = 0.0f;
    position_ = time;
    if (time < delay) {
        inGoto_ = false;
        return;
    }
    if (!started_) {
        started_ = true;
        Begin();
        Raise(onStart, "start");
    }
    const float active = time - delay;
    const int count = loops < 0 ? INT_MAX : (loops < 1 ? 1 : loops);
    // An endless tween of no length would never move on; it counts as one loop.
    const bool done = (loops >= 0 || duration <= 0) &&
                      (duration <= 0 || active >= duration * static_cast<float>(count));
    int loop = 0;
    float local = duration;
    if (done) {
        loop = loops < 0 ? loop_ : count - 1;
    } else {
        // With duration 0.5 and 3 loops, active 0.75 gives loop 1 and local 0.25.
        loop = static_cast<int>(std::floor(active / duration));
        local = active - static_cast<float>(loop) * duration;
    }
    auto backward = [this](int i) { return loopType == LoopType::Yoyo && (i % 2) == 1; };
    // A long frame may cross many loops; only the last one crossed needs playing out.
    if (loop - loop_ > 2) loop_ = loop - 1;
    while (loop_ < loop && IsActive()) {
        Apply(duration, backward(loop_));
        ++loop_;
        OnLoopRestart();
    }
    if (IsActive()) {
        Apply(local, backward(loop));
        Raise(onUpdate, "update");
    }
    inGoto_ = false;
    if (done && IsActive()) {
        completed_ = true;
        Raise(onComplete, "completion");
    }
    // A Kill(true) from onStart or onUpdate lands here, with inGoto_ cleared so that the jump to
    // the end can run.
    if (completeRequested_) {
        completeRequested_ = false;
        Kill(true);
    }
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (inGoto_) {
        // Asked from inside one of its own callbacks: finish once that call has returned.
        if (complete)
            completeRequested_ = true;
        else
            killed_ = true;
        return;
    }
    if (complete) {
        // An endless tween in loop 3 gets 4 loops, which makes FullDuration finite.
        if (loops < 0) loops = loop_ + 1;
        GotoTime(FullDuration());
    }
    killed_ = true;
}

bool Tween::Rewind() {
    // held_ stays set after a tween ends until the manager's Release drops it.
    if (IsActive() || inGoto_ || parent_ || held_) return false;
    position_ = 0;
    loop_ = 0;
    started_ = false;
    completed_ = false;
    killed_ = false;
    completeRequested_ = false;
    return true;
}

}  // namespace engine
