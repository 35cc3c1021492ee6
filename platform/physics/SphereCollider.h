#pragma once

#include "platform/physics/Collider.h"

namespace engine {

void RegisterPhysicsTypes();

// A circle on the ground plane; the radius grows with the larger horizontal scale.
class SphereCollider final : public Collider {
public:
    const char* TypeName() const override { return "SphereCollider"; }
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    float Radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        Refresh();
    }

private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
};

}  // namespace engine
