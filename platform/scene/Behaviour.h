#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace engine {

class Collider;
struct Collision;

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
    void ForgetRoutine(RoutineState* s);
    std::vector<std::weak_ptr<RoutineState>> routines_;
    int updateIndex_ = -1;
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace engine
