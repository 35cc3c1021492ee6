#pragma once
// A moving body. Dynamic bodies are pushed by contacts (units walk by setting their velocity);
// kinematic ones move only by their velocity or by their Transform. Moving the Transform teleports
// the body at the next step; after each step the body's position is written back (x and z only:
// the height stays whatever the game set). Bodies never turn by physics; their yaw follows the
// Transform.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class b2Body;

namespace engine {

void RegisterPhysicsTypes();

class PhysicsSystem;

class Rigidbody final : public Component {
public:
    const char* TypeName() const override { return "Rigidbody"; }

    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    float Mass() const { return mass_; }
    void SetMass(float mass);

    // Horizontal velocity (y is always 0).
    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterPhysicsTypes();
    friend class PhysicsSystem;
    bool isKinematic_ = false;
    float mass_ = 1.0f;
    Vector3 velocity_{};  // kept while there is no body

    b2Body* body_ = nullptr;
    int listIndex_ = -1;
    float syncedX_ = 0, syncedZ_ = 0, syncedAngle_ = 0;
};

}  // namespace engine
