#pragma once
// What a collision-enter moment receives. Points and normals lie on the ground plane; the
// height of a point is that of the receiving object.

#include <array>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, towards the receiver.
    Vector3 normal;
    float separation = 0;
};

// A copy may be kept: its references read as none once their objects are destroyed.
struct Collision {
    Handle<Collider> collider;  // the other collider
    Handle<GameObject> gameObject;
    Handle<Rigidbody> rigidbody;  // the other's body, or none
    int contactCount = 0;
    std::array<ContactPoint, 2> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
