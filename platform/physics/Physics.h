#pragma once
// Queries against the physics world and the layer matrix. The world serves the active scene;
// objects kept across scene loads stay in it, so pooled units meet the walls of whichever scene is
// active. Queries work on the ground plane: a ray or sweep is followed along its horizontal part,
// and distances and points are measured along the given 3D direction.
//
// Queries see colliders as of the last physics step (or the last SyncTransforms): a collider
// moved since then is found where it was.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace engine {

class Collider;
class Rigidbody;

enum class QueryTriggers { Ignore = 0, Collide = 1 };

// A hit may be kept past the query: its collider reads as none once destroyed. Filling one
// copies a handle (no allocation), so queries into a kept buffer stay allocation-free.
struct RaycastHit {
    Handle<Collider> collider;
    Vector3 point;
    // Surface normal at the hit, pointing back towards the caster.
    Vector3 normal;
    float distance = 0;
};

namespace LayerMask {
inline constexpr int32_t All = -1;
inline constexpr int32_t Of(int layer) {
    return static_cast<int32_t>(1u << static_cast<unsigned>(layer));
}
}  // namespace LayerMask

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Nearest non-trigger hit (or trigger too, when asked) along the ray.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Infinity, int32_t layerMask = LayerMask::All,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = Infinity,
                                              int32_t layerMask = LayerMask::All,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    static void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                           QueryTriggers triggers, std::vector<RaycastHit>& out);

    // Every collider a sphere touches when swept along direction, nearest first. Colliders
    // already touching it at the start come first, at distance 0, with the start as their point
    // and a normal against the direction.
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance = Infinity,
                                                 int32_t layerMask = LayerMask::All,
                                                 QueryTriggers triggers = QueryTriggers::Ignore);
    // The same into a buffer the caller keeps (cleared first; it only grows), for hot paths.
    static void SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              int32_t layerMask, QueryTriggers triggers,
                              std::vector<RaycastHit>& out);

    // Every collider within radius of position, exactly (not by bounding boxes). The pointers
    // are for the current call only: keep a Handle<Collider> to hold one longer.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius,
                                                int32_t layerMask = LayerMask::All,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    static void OverlapSphere(Vector3 position, float radius, int32_t layerMask,
                              QueryTriggers triggers, std::vector<Collider*>& out);

    // Pushes moved Transforms into the world now instead of at the next step.
    static void SyncTransforms();

    // Layer matrix (symmetric), loaded from "engine/physics" when physics starts.
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    // The layers that layer collides with, as a mask.
    static int32_t GetLayerCollisionMask(int layer);
    static int NameToLayer(const char* name);
    static const char* LayerToName(int layer);
};

}  // namespace engine
