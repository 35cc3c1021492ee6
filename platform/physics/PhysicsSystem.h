#pragma once
// The physics area's place in the frame. Each fixed step: moved Transforms are pushed into the
// world, the world steps, bodies write their positions back, and the contacts the step produced
// are dispatched to the behaviours of both objects (and of the Rigidbody's object when a collider
// sits on a child):
//   - trigger enter on the first step two colliders overlap, trigger stay on every later step
//     while they do, trigger exit on the step they part;
//   - collision enter with points and normals when two solid colliders start touching.
// A collider that is disabled or destroyed while it overlaps others gives them their exit at once,
// while it still exists; nothing is dispatched to an object that is gone or switched off.
// Contacts need at least one dynamic body (Box2D's rule): a kinematic trigger never meets a static
// collider.

#include <memory>

#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/Engine.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    explicit PhysicsSystem(PhysicsSettings settings);
    ~PhysicsSystem() override;

    // The running engine's physics, added to it on first use. Add it at start-up
    // (Install) so it is never added while the engine walks its systems.
    static PhysicsSystem& Get();
    static PhysicsSystem* TryGet() { return current_; }
    static PhysicsSystem& Install(Engine& engine);

    void OnFixedStep(float dt) override;

    const PhysicsSettings& Settings() const { return settings_; }
    void SetLayerCollision(int a, int b, bool collide);

    struct Impl;
    Impl& Internals() { return *impl_; }

private:
    friend class Collider;
    friend class Rigidbody;
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);

    static inline PhysicsSystem* current_ = nullptr;
    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
