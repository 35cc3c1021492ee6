#pragma once
// Colliders on the ground plane. A collider belongs to the nearest live Rigidbody on its own
// object or a parent; without one it is static. Heights are ignored: a sphere or capsule is a
// circle, a box is a rotated rectangle seen from above.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class b2Fixture;

namespace engine {

void RegisterPhysicsTypes();

class Rigidbody;
class PhysicsSystem;

enum class ColliderShape { Sphere = 0, Box = 1, Capsule = 2 };

class Collider : public Component {
public:
    ~Collider() override;

    virtual ColliderShape Shape() const = 0;

    // Local offset of the shape from the object's origin.
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c) {
        center_ = c;
        Refresh();
    }
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) {
        isTrigger_ = trigger;
        Refresh();
    }
    // Cut out of the walkable mesh when a room's navigation is built.
    bool NavigationObstacle() const { return navigationObstacle_; }
    void SetNavigationObstacle(bool obstacle) { navigationObstacle_ = obstacle; }

    Rigidbody* AttachedRigidbody() const { return body_; }
    // Footprint on the ground plane in world units: the four corners of a box, or the centre and
    // radius of a circle (corners[0] and radius).
    struct Footprint {
        bool isBox = false;
        Vector2 corners[4];
        float radius = 0;
    };
    Footprint WorldFootprint() const;

protected:
    // Rebuilds the shape now after a change of its own fields, so queries see it at once.
    // (A moved Transform is picked up at the next step or Physics::SyncTransforms.)
    void Refresh();
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterPhysicsTypes();
    friend class PhysicsSystem;
    Vector3 center_{};
    bool isTrigger_ = false;
    bool navigationObstacle_ = false;

    // Kept by the physics system.
    b2Fixture* fixture_ = nullptr;
    Rigidbody* body_ = nullptr;
    uint64_t contactId_ = 0;  // fresh on every enable, never reused
    int listIndex_ = -1;
    int syncedLayer_ = -1;
    bool syncedTrigger_ = false;
    float syncedKey_[5] = {};
};

}  // namespace engine
