#pragma once
// Internals of the physics area. Only the area's own .cpp files include this (and Box2D).

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Object.h"

namespace engine {

// World x is Box2D x, world z is Box2D y. A yaw of t degrees about +y turns Box2D by -t.
inline b2Vec2 ToB2(Vector3 v) {
    return {v.x, v.z};
}
float YawToB2Angle(const Quaternion& q);

struct PhysicsSystem::Impl final : public b2ContactFilter {
    explicit Impl(PhysicsSystem& system);
    ~Impl() override;

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // Bodies and shapes.
    Rigidbody* FindBody(const Collider& c) const;
    void Attach(Collider& c);
    void Detach(Collider& c);
    void ApplyMass(Rigidbody& rb);
    // Shape parameters in the frame of the body the collider sits on.
    void ComputeKey(const Collider& c, const b2Body* body, float key[5]) const;
    void PushTransforms();
    void PullTransforms();

    // Contacts.
    enum class Kind : uint8_t { Enter, Stay, Exit, Collision };
    struct Pair {
        uint64_t a, b;  // contact ids, a < b
        Collider* ca;
        Collider* cb;
        b2Contact* contact;  // only between gathering and diffing
        bool sensor;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct Pending {
        Kind kind;
        bool done;
        uint64_t ida, idb;
        Handle<Collider> a, b;
        int count;
        b2Vec2 points[2];
        float separations[2];
        b2Vec2 normal;  // from a to b
    };
    void GatherPairs();
    void DiffPairs();
    void Dispatch();
    void Dispatch(Pending& p);
    void ExitAll(Collider& c);
    void Deliver(Collider& self, Collider& other, Kind kind, const Pending& p, bool selfIsA);

    // Queries.
    bool Accepts(const b2Fixture* f, int32_t layerMask, QueryTriggers triggers) const;
    void QueryCandidates(const b2AABB& box, int32_t layerMask, QueryTriggers triggers);
    void OverlapCircle(b2Vec2 centre, float radius, int32_t layerMask, QueryTriggers triggers,
                       std::vector<Collider*>& out);
    void RayCast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                 QueryTriggers triggers, bool all, std::vector<RaycastHit>& out);
    void SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    int32_t layerMask, QueryTriggers triggers, std::vector<RaycastHit>& out);

    PhysicsSystem& system;
    b2World world;
    b2Body* staticBody = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    uint64_t nextContactId = 1;
    std::vector<Pair> previous, current;
    // The overlaps a disabled collider ends, kept so that switching one off allocates nothing.
    // A listener that switches another off during the dispatch takes an empty list of its own.
    std::vector<Pair> endedScratch;
    std::vector<Pending> pending;
    std::vector<b2Fixture*> candidates;
    bool stepping = false;
};

}  // namespace engine
