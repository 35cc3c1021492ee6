#pragma once
// Area and sweep queries for bullets, zones, perks and melee. Every form fills a list the caller
// keeps, so code that asks every frame allocates nothing once its lists have grown.

#include <vector>

#include "combat/Destroyable.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Object.h"

namespace engine {
class Collider;
}

namespace Game::Bullets {

class HitChecker {
public:
    // Layers 0, 8 and 9: walls, units and their shields.
    static constexpr int32_t HitMask = 769;
    // The aim line sees walls only.
    static constexpr int32_t AimMask = 1;
    static constexpr float MinRadius = 0.01f;

    // One entry of a sweep: a target, or an obstacle (no target) that stops like a wall.
    class HitInfo {
    public:
        engine::Handle<Destroyable> Target;
        engine::Vector3 Point{};
        engine::Vector3 Normal{};
    };

    // Sweeps a sphere (radius at least MinRadius) along direction, triggers ignored.
    static void SphereCastAll(engine::Vector3 from, float radius, engine::Vector3 direction,
                              float distance, std::vector<engine::RaycastHit>& out);

    // Hits sorted nearest first, then turned into entries. A hit without a destroyable, of
    // `team`, or already in `targets` is an obstacle; any other adds its target to `targets`
    // when a list is given. `out` is cleared first.
    static void GetTargets(std::vector<engine::RaycastHit>& hits, int team,
                           std::vector<Destroyable*>* targets, std::vector<HitInfo>& out);
    // The destroyables of the colliders not of `team` and not yet listed, appended to targets.
    static void GetTargets(const std::vector<engine::Collider*>& colliders, int team,
                           std::vector<Destroyable*>& targets);
    // Everything within radius of from (mask HitMask), filtered as above, appended to targets.
    static void SphereCast(engine::Vector3 from, int team, float radius,
                           std::vector<Destroyable*>& targets);
    // SphereCast, then only the targets whose centre lies within the half-angle (radians) of
    // direction as seen from `from`.
    static void SectorCast(engine::Vector3 from, int team, float distance,
                           engine::Vector3 direction, float angle,
                           std::vector<Destroyable*>& targets);

    // Allocating forms for code that does not run every frame.
    static std::vector<Destroyable*> SphereCast(engine::Vector3 from, int team, float radius);
    static std::vector<Destroyable*> SectorCast(engine::Vector3 from, int team, float distance,
                                                engine::Vector3 direction, float angle);
};

}  // namespace Game::Bullets
