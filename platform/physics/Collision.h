#pragma once
// What a collision-enter moment receives. Points and normals lie on the ground plane; the
// height of a point is that of the receiving object.

#include <array>

#include "platform/core/Math.h"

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

// Valid only during the moment it is passed to.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other's body, or none
    int contactCount = 0;
    std::array<ContactPoint, 2> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
