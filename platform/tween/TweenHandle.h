/*
 * Gives game code chainable control of a tween through a weak pointer that is locked for each
 * call. Setters go through Set, which skips a tween that is gone or inactive and returns the
 * handle, so a chain never has to be checked. The two derived classes fix the type a chain
 * returns, and SequenceHandle adds the calls that fill a sequence.
 */
#pragma once
// What game code keeps of a tween. It never owns the tween: once the tween has ended or been
// killed, every call is a harmless no-op and IsActive() reads false.

#include <functional>
#include <memory>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {

// Self is the derived handle, so a setter called on a SequenceHandle returns a SequenceHandle and
// Append can still follow it.
template <class Self>
class BasicTweenHandle {
public:
    BasicTweenHandle() = default;
    explicit BasicTweenHandle(const std::shared_ptr<Tween>& t) : tween_(t) {}

    bool IsActive() const {
        auto t = tween_.lock();
        return t && t->IsActive();
    }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const {
        auto t = tween_.lock();
        // Reads this tween's own flag only, so an unfinished item of a paused sequence still
        // reports true.
        return t && t->IsActive() && !t->paused;
    }
    // Seconds since creation, delay included (0 once the tween is gone).
    float Elapsed() const {
        // A tween that has ended but is still owned somewhere reports its last position rather
        // than 0.
        auto t = tween_.lock();
        return t ? t->Position() : 0.0f;
    }
    float FullDuration() const {
        auto t = tween_.lock();
        return t ? t->FullDuration() : 0.0f;
    }

    void Kill(bool complete = false) const {
        if (auto t = tween_.lock()) t->Kill(complete);
    }
    void Complete() const { Kill(true); }
    // Lets go of the tween without stopping it; it plays on under its owner.
    void Reset() { tween_.reset(); }

    Self& Pause() {
        return Set([](Tween& t) { t.paused = true; });
    }
    Self& Play() {
        return Set([](Tween& t) { t.paused = false; });
    }
    Self& SetEase(Ease e) {
        return Set([e](Tween& t) {
            t.ease = e;
            // ValueTween prefers customEase, so a curve left here would hide the new ease.
            t.customEase = nullptr;
        });
    }
    // Any curve; the tween still lands exactly on its end value.
    Self& SetEase(std::function<float(float)> curve) {
        // Capturing by reference works because Set runs the lambda before it returns. An empty
        // function puts the tween back on its ease.
        return Set([&curve](Tween& t) { t.customEase = std::move(curve); });
    }
    Self& SetDelay(float seconds) {
        return Set([seconds](Tween& t) {
            // The position counts the delay, so changing it after the start would shift the tween
            // within its loops.
            if (!t.IsStarted()) t.delay = seconds < 0 ? 0 : seconds;
        });
    }
    // Real time keeps running while game time is frozen. Ignored inside a sequence.
    Self& SetUpdate(bool realTime) {
        return Set([realTime](Tween& t) { t.realTime = realTime; });
    }
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Set([loops, type](Tween& t) {
            // An endless item would make the length of its sequence infinite.
            if (t.IsStarted() || (loops < 0 && t.InSequence())) return;
            t.loops = loops;
            t.loopType = type;
        });
    }
    // Each event has one slot: a second call replaces the earlier callback.
    Self& OnStart(std::function<void()> f) { return SetCallback(&Tween::onStart, std::move(f)); }
    Self& OnUpdate(std::function<void()> f) { return SetCallback(&Tween::onUpdate, std::move(f)); }
    Self& OnComplete(std::function<void()> f) {
        return SetCallback(&Tween::onComplete, std::move(f));
    }
    // Dies quietly with the object.
    Self& SetLink(Handle<Object> target) {
        // Links add up, and the tween dies once any one of them is gone.
        return Set([&target](Tween& t) { t.Link(std::move(target)); });
    }

    // The result shares ownership, so keeping it keeps the tween object in memory; it is null once
    // the tween is gone.
    std::shared_ptr<Tween> Lock() const { return tween_.lock(); }

protected:
    template <class F>
    Self& Set(F&& f) {
        if (auto t = tween_.lock(); t && t->IsActive()) f(*t);
        return static_cast<Self&>(*this);
    }
    Self& SetCallback(std::function<void()> Tween::*slot, std::function<void()> f) {
        return Set([&](Tween& t) { t.*slot = std::move(f); });
    }
    std::weak_ptr<Tween> tween_;
};

class TweenHandle : public BasicTweenHandle<TweenHandle> {
public:
    using BasicTweenHandle::BasicTweenHandle;
};

class SequenceHandle : public BasicTweenHandle<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& s)
        : BasicTweenHandle(std::static_pointer_cast<Tween>(s)) {}
    // Lets a sequence be passed where a tween handle is expected, which is also how sequences
    // nest.
    operator TweenHandle() const { return TweenHandle(tween_.lock()); }

    SequenceHandle& Append(const TweenHandle& t) {
        // A dead handle locks to null, which Sequence refuses with a warning. The result is
        // dropped, so the chain goes on without that item.
        if (auto s = Seq()) s->Append(t.Lock());
        return *this;
    }
    SequenceHandle& Join(const TweenHandle& t) {
        if (auto s = Seq()) s->Join(t.Lock());
        return *this;
    }
    SequenceHandle& Insert(float at, const TweenHandle& t) {
        if (auto s = Seq()) s->Insert(at, t.Lock());
        return *this;
    }
    SequenceHandle& Append(const SequenceHandle& t) { return Append(TweenHandle(t)); }
    SequenceHandle& Join(const SequenceHandle& t) { return Join(TweenHandle(t)); }
    SequenceHandle& Insert(float at, const SequenceHandle& t) { return Insert(at, TweenHandle(t)); }
    SequenceHandle& AppendInterval(float seconds) {
        if (auto s = Seq()) s->AppendInterval(seconds);
        return *this;
    }
    SequenceHandle& AppendCallback(std::function<void()> f) {
        if (auto s = Seq()) s->AppendCallback(std::move(f));
        return *this;
    }
    SequenceHandle& InsertCallback(float at, std::function<void()> f) {
        if (auto s = Seq()) s->InsertCallback(at, std::move(f));
        return *this;
    }
    // Unlike Elapsed, this reads 0 as soon as the sequence ends, because Seq returns null for an
    // inactive one.
    float Length() const {
        auto s = Seq();
        return s ? s->Length() : 0.0f;
    }

private:
    std::shared_ptr<Sequence> Seq() const {
        auto t = tween_.lock();
        // The unchecked cast relies on the constructor taking nothing but a Sequence.
        return t && t->IsActive() ? std::static_pointer_cast<Sequence>(t) : nullptr;
    }
};

}  // namespace engine
