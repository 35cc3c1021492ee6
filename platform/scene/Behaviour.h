#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace engine {

class Collider;
struct Collision;
class Behaviour;

// The per-frame moments a behaviour type overrides. The frame walks a moment's list only for
// behaviours whose type overrides it, so idle behaviours cost nothing per frame.
enum class Moment : uint8_t { Update = 1, FixedUpdate = 2, LateUpdate = 4 };
inline constexpr uint8_t kAllMoments = 7;

namespace detail {
template <class T>
constexpr uint8_t MomentsOf();
template <class T>
void StampMoments(T& behaviour);
}  // namespace detail

// A component with the per-frame moments. Override what you need; the engine calls:
// Awake, OnEnable, Start (before the first Update), Update, FixedUpdate (after each physics
// step), LateUpdate, OnDisable, OnDestroy, the contact moments and the application moments.
class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

protected:
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

private:
    friend class Engine;
    friend class RoutineScheduler;
    template <class T>
    friend void detail::StampMoments(T&);
    void ForgetRoutine(RoutineState* s);
    std::vector<std::weak_ptr<RoutineState>> routines_;
    // Index in the engine's list of live behaviours, then in the Update, FixedUpdate and
    // LateUpdate lists; -1 when not listed.
    int listIndex_[4] = {-1, -1, -1, -1};
    // Which moment lists to join; every one unless the type was seen (AddComponent, templates).
    uint8_t moments_ = kAllMoments;
    bool started_ = false;
    bool startQueued_ = false;
};

namespace detail {
// Looks from a class derived from T, so protected overrides can be named. &Probe::Update names
// the class that declares the Update found: Behaviour itself when T does not override it. A name
// that cannot be looked at (a private override, overloads) counts as overridden.
template <class T>
struct MomentProbe : T {
    static constexpr uint8_t Mask() {
        using Base = void (Behaviour::*)();
        uint8_t m = 0;
        if constexpr (requires { &MomentProbe::Update; }) {
            if constexpr (!std::is_same_v<decltype(&MomentProbe::Update), Base>)
                m |= static_cast<uint8_t>(Moment::Update);
        } else {
            m |= static_cast<uint8_t>(Moment::Update);
        }
        if constexpr (requires { &MomentProbe::FixedUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&MomentProbe::FixedUpdate), Base>)
                m |= static_cast<uint8_t>(Moment::FixedUpdate);
        } else {
            m |= static_cast<uint8_t>(Moment::FixedUpdate);
        }
        if constexpr (requires { &MomentProbe::LateUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&MomentProbe::LateUpdate), Base>)
                m |= static_cast<uint8_t>(Moment::LateUpdate);
        } else {
            m |= static_cast<uint8_t>(Moment::LateUpdate);
        }
        return m;
    }
};

template <class T>
constexpr uint8_t MomentsOf() {
    // A final class cannot be looked at from a derived one: it gets every moment.
    if constexpr (std::is_final_v<T>)
        return kAllMoments;
    else
        return MomentProbe<T>::Mask();
}

// Called where the concrete type is known, before the behaviour is first enabled.
template <class T>
void StampMoments(T& behaviour) {
    if constexpr (std::is_base_of_v<Behaviour, T>)
        static_cast<Behaviour&>(behaviour).moments_ = MomentsOf<T>();
}
}  // namespace detail

}  // namespace engine
