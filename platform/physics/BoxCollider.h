#pragma once

#include "platform/physics/Collider.h"

namespace engine {

void RegisterPhysicsTypes();

// A rectangle on the ground plane, turned with the object's yaw; size.y is kept for the height
// of drawn walls and plays no part in collision.
class BoxCollider final : public Collider {
public:
    const char* TypeName() const override { return "BoxCollider"; }
    ColliderShape Shape() const override { return ColliderShape::Box; }
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 s) {
        size_ = s;
        Refresh();
    }

private:
    friend void RegisterPhysicsTypes();
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
