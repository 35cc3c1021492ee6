#pragma once
// The one tween manager. It advances every tween once per frame after the late updates:
// game-time tweens by Time::DeltaTime(), real-time ones by Time::UnscaledDeltaTime(). A tween
// made during a frame first moves in that frame's pass; one made by a tween's callback moves
// from the next frame on.
//
// The application adds the manager when it builds the engine (Engine::AddSystem); Instance()
// adds one on first use for code that runs without it (tests, tools).

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace engine {

class TweenManager final : public EngineSystem {
public:
    static TweenManager& Instance();
    ~TweenManager() override;
    void OnLateUpdate() override;

    // Transforms. The tween dies with the transform.
    TweenHandle Move(Transform& target, Vector3 end, float duration);
    TweenHandle MoveLocal(Transform& target, Vector3 end, float duration);
    TweenHandle MoveY(Transform& target, float endY, float duration);
    TweenHandle Scale(Transform& target, Vector3 end, float duration);
    TweenHandle Scale(Transform& target, float end, float duration) {
        return Scale(target, Vector3{end, end, end}, duration);
    }

    // Anything with an alpha (canvas groups, images, materials), read and written through the
    // pair; link it to the owner so that the tween dies with it.
    TweenHandle Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                     float end, float duration, Handle<Object> link = {});
    TweenHandle AnchorPos(std::function<Vector2()> get, std::function<void(Vector2)> set,
                          Vector2 end, float duration, Handle<Object> link = {});

    // From the getter's reading when the tween starts to end.
    template <class T>
    TweenHandle To(std::function<std::type_identity_t<T>()> get,
                   std::function<void(std::type_identity_t<T>)> set, T end, float duration,
                   Handle<Object> link = {}) {
        return Add(std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end), duration,
                   std::move(link));
    }
    // From a fixed start to end, each step handed to onValue.
    template <class T>
    TweenHandle Value(T from, std::type_identity_t<T> end, float duration,
                      std::function<void(std::type_identity_t<T>)> onValue,
                      Handle<Object> link = {}) {
        return Add(std::make_shared<ValueTween<T>>(from, std::move(onValue), end), duration,
                   std::move(link));
    }

    TweenHandle DelayedCall(float delay, std::function<void()> callback, Handle<Object> link = {});
    SequenceHandle CreateSequence();
    // Runs a tween its owner made and keeps (a subclass, say, played again after Rewind): a
    // pooled tween allocates nothing per play. Refused (empty handle) while the manager still
    // holds it, running or not yet let go, or while it is not rewound.
    TweenHandle Play(const std::shared_ptr<Tween>& tween);
    // Whether the tween is in the manager's lists (running, waiting, or killed this frame).
    bool Holds(const Tween& tween) const;

    // Kills every tween (completing each first when asked), sequences included.
    void KillAll(bool complete = false);
    // Kills the top-level tweens linked to the object; returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    // Top-level tweens and sequences still running or waiting to run.
    int ActiveCount() const;

    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease e) { defaultEase_ = e; }

private:
    TweenHandle Add(std::shared_ptr<Tween> tween, float duration, Handle<Object> link);
    void Adopt(std::shared_ptr<Tween> tween);
    // Drops the tweens the predicate picks and marks them let go.
    static void Release(std::vector<std::shared_ptr<Tween>>& list, bool (*drop)(const Tween&));

    std::vector<std::shared_ptr<Tween>> active_;
    std::vector<std::shared_ptr<Tween>> pending_;
    Ease defaultEase_ = Ease::OutQuad;
    bool updating_ = false;
};

}  // namespace engine
