/*
 * Describes the collider types and Rigidbody to the Registry by pairing field names with member
 * pointers, the shapes taking the shared fields from Collider as their base.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/templates/Registry.h"

namespace engine {

// Collider names this function as a friend because the registered members are private. Writing
// through these pointers bypasses the setters, and with them their Refresh.
void RegisterPhysicsTypes() {
    Registry::Type<Collider>("Collider")
        .Field("center", &Collider::center_)
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("navigationObstacle", &Collider::navigationObstacle_);
    Registry::Type<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("radius", &SphereCollider::radius_);
    Registry::Type<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_);
    Registry::Type<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size_);
    Registry::Type<Rigidbody>("Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("mass", &Rigidbody::mass_);
}

}  // namespace engine
