/*
 * Connects a collider to the physics system and works out its outline on the ground plane.
 * Enabling adds it to the system, and disabling or destruction takes it out. WorldFootprint
 * applies the object's position, yaw and scale, and gives either four box corners or a centre with
 * a radius.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace engine {

Collider::~Collider() {
    // A collider freed without its disable moment (engine teardown) must not stay listed.
    if (listIndex_ >= 0)
        if (PhysicsSystem* s = PhysicsSystem::TryGet()) s->RemoveCollider(*this);
}

void Collider::Refresh() {
    // Without a fixture there is nothing to rebuild, so a size can be set on such a collider
    // freely.
    if (!fixture_) return;
    if (PhysicsSystem* s = PhysicsSystem::TryGet()) s->Internals().Attach(*this);
}

void Collider::OnEnable() {
    PhysicsSystem::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::TryGet()) s->RemoveCollider(*this);
}

Collider::Footprint Collider::WorldFootprint() const {
    Footprint f;
    const Transform& t = GetTransform();
    Vector3 c = t.TransformPoint(center_);
    Vector3 s = t.LossyScale();
    if (Shape() == ColliderShape::Box) {
        Vector3 size = static_cast<const BoxCollider*>(this)->Size();
        // A mirrored object has a negative scale; the absolute value keeps the half sizes
        // positive.
        float hx = std::fabs(size.x * s.x) * 0.5f, hz = std::fabs(size.z * s.z) * 0.5f;
        b2Rot q(YawToB2Angle(t.Rotation()));
        // The signs go around the rectangle rather than across it, the order that a NavMeshSource
        // box needs.
        const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        f.isBox = true;
        for (int i = 0; i < 4; ++i) {
            b2Vec2 p = b2Mul(q, b2Vec2(sx[i] * hx, sz[i] * hz));
            f.corners[i] = {c.x + p.x, c.z + p.y};
        }
    } else {
        float r = Shape() == ColliderShape::Sphere
                      ? static_cast<const SphereCollider*>(this)->Radius()
                      : static_cast<const CapsuleCollider*>(this)->Radius();
        f.corners[0] = {c.x, c.z};
        // A circle stays a circle under uneven scale by taking the larger ground axis: radius 1 at
        // scale x 2, z 3 becomes 3.
        f.radius = std::fabs(r) * std::max(std::fabs(s.x), std::fabs(s.z));
    }
    return f;
}

}  // namespace engine
