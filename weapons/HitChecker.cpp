/*
 * Turns physics queries into lists of destroyables that are not of the given team. The sphere and
 * sector forms gather colliders through one shared buffer, then filter them by team and by what
 * the caller's list already holds. Sweeps take two calls: SphereCastAll fills the raw hits, and
 * GetTargets sorts them and marks each as target or obstacle. Lists are appended to, so passing
 * the same one again keeps earlier targets from being listed twice.
 */
#include "weapons/HitChecker.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"

namespace Game::Bullets {

namespace {
// Kept between calls; no query calls back into game code while it is filled.
std::vector<engine::Collider*>& OverlapBuffer() {
    // One buffer serves all calls, so its contents last only until the next query, and two threads
    // must not query at once.
    static std::vector<engine::Collider*> buffer;
    return buffer;
}

bool Listed(const std::vector<Destroyable*>& list, const Destroyable* d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}
}  // namespace

void HitChecker::SphereCastAll(engine::Vector3 from, float radius, engine::Vector3 direction,
                               float distance, std::vector<engine::RaycastHit>& out) {
    engine::Physics::SphereCastAll(from, std::max(radius, MinRadius), direction, distance, HitMask,
                                   engine::QueryTriggers::Ignore, out);
}

// Reorders the caller's hits in place. With a null targets list nothing is remembered, so a unit
// with two colliders in the path comes out as a target twice.
void HitChecker::GetTargets(std::vector<engine::RaycastHit>& hits, int team,
                            std::vector<Destroyable*>* targets, std::vector<HitInfo>& out) {
    out.clear();
    // The physics answers in order already; an insertion sort keeps equal distances stable and
    // costs one pass when they are.
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j)
            std::swap(hits[j], hits[j - 1]);
    for (const engine::RaycastHit& hit : hits) {
        HitInfo entry;
        entry.Point = hit.point;
        entry.Normal = hit.normal;
        Destroyable* d = hit.collider ? Destroyable::GetDestroyable(*hit.collider) : nullptr;
        // With a list, an enemy hit through two colliders at distances 2 and 3 gives one entry
        // with a Target and a second without, which counts as an obstacle. Keeping the list
        // between sweeps does the same for units hit earlier.
        if (d && d->Team() != team && !(targets && Listed(*targets, d))) {
            entry.Target = d;
            if (targets) targets->push_back(d);
        }
        out.push_back(entry);
    }
}

void HitChecker::GetTargets(const std::vector<engine::Collider*>& colliders, int team,
                            std::vector<Destroyable*>& targets) {
    for (engine::Collider* c : colliders) {
        Destroyable* d = c ? Destroyable::GetDestroyable(*c) : nullptr;
        if (!d || d->Team() == team || Listed(targets, d)) continue;
        targets.push_back(d);
    }
}

void HitChecker::SphereCast(engine::Vector3 from, int team, float radius,
                            std::vector<Destroyable*>& targets) {
    std::vector<engine::Collider*>& found = OverlapBuffer();
    engine::Physics::OverlapSphere(from, std::max(radius, MinRadius), HitMask,
                                   engine::QueryTriggers::Ignore, found);
    GetTargets(found, team, targets);
}

void HitChecker::SectorCast(engine::Vector3 from, int team, float distance,
                            engine::Vector3 direction, float angle,
                            std::vector<Destroyable*>& targets) {
    // Entries the caller already had are not tested against the sector; only those added from this
    // index on can be removed.
    const size_t first = targets.size();
    SphereCast(from, team, distance, targets);
    const engine::Vector3 dir = direction.Normalized();
    // Comparing cosines avoids an acos per target. For a half-angle of 60 degrees (1.047 radians)
    // minCos is 0.5: a centre 45 degrees off gives 0.71 and stays, one 90 degrees off gives 0 and
    // goes. The angle is taken in 3D, so a difference in height counts too.
    const float minCos = std::cos(angle);
    auto outside = [&](Destroyable* d) {
        return minCos > engine::Vector3::Dot((d->Center() - from).Normalized(), dir);
    };
    targets.erase(std::remove_if(targets.begin() + static_cast<std::ptrdiff_t>(first),
                                 targets.end(), outside),
                  targets.end());
}

std::vector<Destroyable*> HitChecker::SphereCast(engine::Vector3 from, int team, float radius) {
    std::vector<Destroyable*> targets;
    SphereCast(from, team, radius, targets);
    return targets;
}

std::vector<Destroyable*> HitChecker::SectorCast(engine::Vector3 from, int team, float distance,
                                                 engine::Vector3 direction, float angle) {
    std::vector<Destroyable*> targets;
    SectorCast(from, team, distance, direction, angle, targets);
    return targets;
}

}  // namespace Game::Bullets
