#pragma once
// One running tween: a delay, then `duration` seconds of easing repeated `loops` times. The
// manager owns tweens; game code holds TweenHandle, which outlives the tween safely.
//
// Time is measured from creation, the delay included. A tween captures its start value when the
// delay is over, so a tween appended to a sequence starts from where the one before it ended.

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

namespace engine {

enum class LoopType { Restart = 0, Yoyo = 1 };

class Sequence;

class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; change them before the tween starts (ease and callbacks may change any time).
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    // An authored curve (0..1 to a fraction of the way) used in place of ease when set.
    std::function<float(float)> customEase;
    int loops = 1;  // -1 repeats forever
    LoopType loopType = LoopType::Restart;
    bool realTime = false;  // advance by real time, also while game time is frozen
    bool paused = false;
    std::function<void()> onStart, onUpdate, onComplete;

    // A tween tied to objects dies quietly (no callbacks) once any of them is destroyed.
    void Link(Handle<Object> target) { links_.push_back(std::move(target)); }

    bool IsActive() const { return !killed_ && !completed_; }
    bool IsComplete() const { return completed_; }
    bool IsStarted() const { return started_; }
    bool InSequence() const { return parent_ != nullptr; }
    // Time since creation, delay included.
    float Position() const { return position_; }
    // Delay plus every loop; infinite for endless loops.
    float FullDuration() const {
        if (loops < 0) return std::numeric_limits<float>::infinity();
        return delay + duration * static_cast<float>(loops < 1 ? 1 : loops);
    }

    void Step(float dt) {
        if (!paused) GotoTime(position_ + dt);
    }
    // Moves to a time since creation, applying values and raising callbacks on the way.
    void GotoTime(float time);
    // Ends now. With complete: jump to the end (the end of this loop for endless tweens) and
    // raise the completion callback; without: stop where it is, silently.
    void Kill(bool complete);
    // Back to before its first step, settings and links kept, so its owner can play it again
    // through TweenManager::Play instead of making a new one. False (and nothing changes) while
    // it runs, sits in a sequence or is still in the manager's lists (killed this frame, say).
    bool Rewind();

protected:
    Tween() = default;
    // Once, when the delay is over: remember start values.
    virtual void Begin() {}
    // Place the target for a time within one loop, [0, duration]; backward for yoyo returns.
    virtual void Apply(float localTime, bool backward) = 0;
    // Before the next loop plays (sequences rewind their children).
    virtual void OnLoopRestart() {}
    bool LinksAlive() const;
    // Runs a callback; an exception is logged and the tween goes on.
    static void Raise(const std::function<void()>& f, const char* what);

private:
    friend class Sequence;
    friend class TweenManager;
    float position_ = 0;
    int loop_ = 0;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool inGoto_ = false;
    bool completeRequested_ = false;
    bool held_ = false;  // in the manager's lists
    Sequence* parent_ = nullptr;
    std::vector<Handle<Object>> links_;
};

namespace detail {
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Color LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace detail

// Drives a value from its current reading (or a fixed start) to an end through a setter.
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    ValueTween(Getter getter, Setter setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
    ValueTween(T from, Setter setter, T end)
        : setter_(std::move(setter)), from_(from), end_(end), fixedFrom_(true) {}

    T From() const { return from_; }
    T End() const { return end_; }

protected:
    void Begin() override {
        if (!fixedFrom_ && getter_) from_ = getter_();
    }
    void Apply(float localTime, bool backward) override {
        if (!setter_) return;
        float f = duration > 0 ? localTime / duration : 1.0f;
        if (backward) f = 1.0f - f;
        // The exact ends, so a finished tween leaves no rounding behind.
        if (f >= 1.0f)
            setter_(end_);
        else if (f <= 0.0f)
            setter_(from_);
        else
            setter_(detail::LerpUnclamped(from_, end_,
                                          customEase ? customEase(f) : Easing::Evaluate(ease, f)));
    }

private:
    Getter getter_;
    Setter setter_;
    T from_{};
    T end_{};
    bool fixedFrom_ = false;
};

// A tween with no target: a delayed call, an interval, or a callback inside a sequence.
class EmptyTween final : public Tween {
protected:
    void Apply(float, bool) override {}
};

}  // namespace engine
