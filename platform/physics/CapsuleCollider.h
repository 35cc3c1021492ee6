#pragma once

#include "platform/physics/Collider.h"

namespace engine {

void RegisterPhysicsTypes();

// An upright capsule: seen from above it is a circle of its radius, whatever its height.
class CapsuleCollider final : public Collider {
public:
    const char* TypeName() const override { return "CapsuleCollider"; }
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    float Radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        Refresh();
    }
    float Height() const { return height_; }
    void SetHeight(float h) { height_ = h; }

private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace engine
