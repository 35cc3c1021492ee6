// Queries on the ground plane. Box2D 2.4 has no world shape cast, so the sphere sweep is an area
// query over the swept box, then per candidate an exact overlap test at the start (Box2D's own
// cast does not report shapes it starts inside) and b2ShapeCast for the rest.

#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace engine {

namespace {

// An unlimited query still needs an end point for Box2D.
constexpr float FarDistance = 1e5f;
// Floor for the radius of a sweep, so a zero, negative or NaN radius still casts as a circle of
// 0.01.
constexpr float MinCastRadius = 0.01f;

// Reads back the Collider pointer that Attach stored in the fixture's user data. The const_cast is
// needed because Box2D 2.4 offers GetUserData only on a non-const fixture.
Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

float Limit(float maxDistance) {
    // The test is written as a negated >= because NaN fails every comparison, so it lands here
    // with the negatives.
    if (!(maxDistance >= 0)) return 0;  // NaN and negatives
    return std::min(maxDistance, FarDistance);
}

// The exact core of a fixture's shape: Box2D pads polygons with a skin of b2_polygonRadius.
void CoreProxy(const b2Fixture* f, b2DistanceProxy& proxy) {
    // The proxy points at the shape's own vertices rather than owning them, so it must not outlive
    // the fixture. A circle keeps its real radius here, and only a polygon's skin is dropped.
    proxy.Set(f->GetShape(), 0);
    if (f->GetShape()->GetType() == b2Shape::e_polygon) proxy.m_radius = 0;
}

// Treats the query circle as a bare point, measures its distance to the shape's core and compares
// that with the sum of both radii. A circle collider of radius 0.5 and a query radius of 1 overlap
// while the centres are less than 1.5 apart; exact contact at 1.5 does not count.
bool CircleOverlaps(b2Vec2 centre, float radius, const b2Fixture* f) {
    static const b2Vec2 origin(0, 0);
    b2DistanceInput in;
    CoreProxy(f, in.proxyA);
    in.proxyB.Set(&origin, 1, 0);
    in.transformA = f->GetBody()->GetTransform();
    in.transformB.Set(centre, 0);
    // With radii left out, b2Distance gives the distance between the cores; the return line adds
    // the radii itself.
    in.useRadii = false;
    b2SimplexCache cache;
    // A zero count tells b2Distance there is no earlier result to start from; without it,
    // uninitialised data would be read.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance < in.proxyA.m_radius + radius;
}

// Orders by distance, then by instance id, so hits at equal distance do not depend on the order in
// which Box2D reported them.
bool HitLess(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider.RawUnchecked()->InstanceId() < b.collider.RawUnchecked()->InstanceId();
}

class AabbCollector final : public b2QueryCallback {
public:
    AabbCollector(const PhysicsSystem::Impl& w, int32_t mask, QueryTriggers t,
                  std::vector<b2Fixture*>& out)
        : world_(w), mask_(mask), triggers_(t), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        if (world_.Accepts(f, mask_, triggers_)) out_.push_back(f);
        // True keeps the query going; false would end it at this fixture.
        return true;
    }

private:
    const PhysicsSystem::Impl& world_;
    int32_t mask_;
    QueryTriggers triggers_;
    std::vector<b2Fixture*>& out_;
};

class RayCollector final : public b2RayCastCallback {
public:
    RayCollector(const PhysicsSystem::Impl& w, int32_t mask, QueryTriggers t, bool all,
                 std::vector<RaycastHit>& out)
        : world_(w), mask_(mask), triggers_(t), all_(all), out_(out) {}
    // The return value steers Box2D: -1 skips this fixture, 1 carries on with the ray at full
    // length, and a fraction cuts the ray there so that farther fixtures drop out.
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& normal,
                        float fraction) override {
        if (!world_.Accepts(f, mask_, triggers_)) return -1;
        RaycastHit h;
        h.collider = ColliderOf(f);
        h.normal = {normal.x, 0, normal.y};
        h.distance = fraction;  // turned into a distance by the caller
        if (all_) {
            out_.push_back(h);
            return 1;
        }
        // Box2D reports in no particular order; keep the nearest so far.
        if (out_.empty())
            out_.push_back(h);
        else if (fraction < out_[0].distance)
            out_[0] = h;
        return fraction;
    }

private:
    const PhysicsSystem::Impl& world_;
    int32_t mask_;
    QueryTriggers triggers_;
    bool all_;
    std::vector<RaycastHit>& out_;
};

PhysicsSystem::Impl& World() {
    return PhysicsSystem::Get().Internals();
}

}  // namespace

// The layer is read from the GameObject now, so a layer change counts before the next sync, while
// the trigger state is the one the fixture currently holds.
bool PhysicsSystem::Impl::Accepts(const b2Fixture* f, int32_t layerMask,
                                  QueryTriggers triggers) const {
    if (f->IsSensor() && triggers == QueryTriggers::Ignore) return false;
    const Collider* c = ColliderOf(f);
    int layer = c->GetGameObject().Layer();
    // The mask is shifted as unsigned so that All (-1) is plain bits. A mask of 4 accepts layer 2,
    // since 4 >> 2 leaves bit 0 set.
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

// Fills the shared candidates buffer, which the next query overwrites, so a caller must finish
// with it before another query runs.
void PhysicsSystem::Impl::QueryCandidates(const b2AABB& box, int32_t layerMask,
                                          QueryTriggers triggers) {
    candidates.clear();
    AabbCollector collector(*this, layerMask, triggers, candidates);
    world.QueryAABB(&collector, box);
}

void PhysicsSystem::Impl::OverlapCircle(b2Vec2 centre, float radius, int32_t layerMask,
                                        QueryTriggers triggers, std::vector<Collider*>& out) {
    out.clear();
    // A negative or NaN radius leaves the result empty.
    if (!(radius >= 0)) return;
    b2AABB box;
    box.lowerBound = centre - b2Vec2(radius, radius);
    box.upperBound = centre + b2Vec2(radius, radius);
    QueryCandidates(box, layerMask, triggers);
    // The broad phase answers with fattened boxes; only an exact test decides.
    for (b2Fixture* f : candidates)
        if (CircleOverlaps(centre, radius, f)) out.push_back(ColliderOf(f));
    // Sorting by instance id makes the order independent of how the broad phase walks its tree.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return a->InstanceId() < b->InstanceId();
    });
}

// Casts only the horizontal part but measures along the 3D direction. For direction (0.6, 0.8, 0)
// and a limit of 10, the flat ray is (6, 0); a hit at fraction 0.5 gets distance 5 and a point 3
// across and 4 up from the origin. A shape the ray starts inside is not reported.
void PhysicsSystem::Impl::RayCast(Vector3 origin, Vector3 direction, float maxDistance,
                                  int32_t layerMask, QueryTriggers triggers, bool all,
                                  std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir = direction.Normalized();
    float length = Limit(maxDistance);
    b2Vec2 flat = length * b2Vec2(dir.x, dir.z);
    // A limit of zero also ends here; Box2D asserts that a ray has some length.
    if (flat.LengthSquared() < 1e-12f) return;  // straight up or down: nothing on the plane
    b2Vec2 p1 = ToB2(origin);
    RayCollector collector(*this, layerMask, triggers, all, out);
    world.RayCast(&collector, p1, p1 + flat);
    for (RaycastHit& h : out) {
        h.distance *= length;
        h.point = origin + dir * h.distance;
    }
    std::sort(out.begin(), out.end(), HitLess);
}

void PhysicsSystem::Impl::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                     float maxDistance, int32_t layerMask, QueryTriggers triggers,
                                     std::vector<RaycastHit>& out) {
    out.clear();
    // An infinite radius also falls back to the minimum, which keeps the query box finite.
    radius = std::max(std::isfinite(radius) ? radius : 0.0f, MinCastRadius);
    Vector3 dir = direction.Normalized();
    float length = Limit(maxDistance);
    b2Vec2 start = ToB2(origin);
    b2Vec2 move = length * b2Vec2(dir.x, dir.z);
    b2Vec2 end = start + move;
    b2AABB box;
    box.lowerBound = b2Min(start, end) - b2Vec2(radius, radius);
    box.upperBound = b2Max(start, end) + b2Vec2(radius, radius);
    QueryCandidates(box, layerMask, triggers);
    // Without horizontal movement the sweep shrinks to an overlap test at the start, so colliders
    // already touched there are still reported.
    const bool moving = move.LengthSquared() > 1e-12f;
    Vector3 against = dir.SqrMagnitude() > 0 ? -dir : Vector3{};
    static const b2Vec2 centreVertex(0, 0);
    for (b2Fixture* f : candidates) {
        RaycastHit h;
        h.collider = ColliderOf(f);
        if (CircleOverlaps(start, radius, f)) {
            h.point = origin;
            h.normal = against;
            h.distance = 0;
            out.push_back(h);
            continue;
        }
        if (!moving) continue;
        b2ShapeCastInput in;
        CoreProxy(f, in.proxyA);
        // b2ShapeCast stops at the sum of both radii less one polygon skin (each radius taken as
        // at least that skin), so pad the target by the skin to stop exactly at contact.
        in.proxyA.m_radius += b2_polygonRadius;
        // The proxy keeps a pointer to this vertex, so the vertex has to live through the cast;
        // the radius turns the point into the moving circle.
        in.proxyB.Set(&centreVertex, 1, radius);
        in.transformA = f->GetBody()->GetTransform();
        in.transformB.Set(start, 0);
        in.translationB = move;
        b2ShapeCastOutput result;
        // False means the circle does not reach this shape within the move.
        if (!b2ShapeCast(&result, &in)) continue;
        b2Vec2 n = result.normal;
        if (b2Dot(n, move) > 0) n = -n;  // towards the caster
        // Lambda is the fraction of the move made before contact. Starting at (0, 0) with move
        // (10, 0), radius 0.5 and a wall face at x = 5, lambda is 0.45, the centre stops at 4.5,
        // and stepping back along the normal (-1, 0) puts the touch point at 5.
        b2Vec2 centre = start + result.lambda * move;
        b2Vec2 touch = centre - radius * n;
        // Scaled by the 3D length, not the flat one, so sweep and ray distances mean the same.
        h.distance = result.lambda * length;
        h.point = {touch.x, origin.y + dir.y * h.distance, touch.y};
        h.normal = {n.x, 0, n.y};
        out.push_back(h);
    }
    std::sort(out.begin(), out.end(), HitLess);
}

// [SECTION] The static interface

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask, QueryTriggers triggers) {
    // Kept per thread so that repeated single casts reuse its storage. With all set to false it
    // ends up holding at most one hit.
    thread_local std::vector<RaycastHit> scratch;
    World().RayCast(origin, direction, maxDistance, layerMask, triggers, false, scratch);
    // On a miss the caller's hit is left as it was.
    if (scratch.empty()) return false;
    hit = scratch[0];
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    World().RayCast(origin, direction, maxDistance, layerMask, triggers, true, out);
    return out;
}

void Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                         QueryTriggers triggers, std::vector<RaycastHit>& out) {
    World().RayCast(origin, direction, maxDistance, layerMask, triggers, true, out);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int32_t layerMask,
                                               QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, out);
    return out;
}

void Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                            int32_t layerMask, QueryTriggers triggers,
                            std::vector<RaycastHit>& out) {
    World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, out);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int32_t layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    World().OverlapCircle(ToB2(position), radius, layerMask, triggers, out);
    return out;
}

void Physics::OverlapSphere(Vector3 position, float radius, int32_t layerMask,
                            QueryTriggers triggers, std::vector<Collider*>& out) {
    World().OverlapCircle(ToB2(position), radius, layerMask, triggers, out);
}

void Physics::SyncTransforms() {
    World().PushTransforms();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A layer outside 0..31 reads as not ignored; without this check Collides would wrap the
    // number with & 31 and answer for another layer.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !PhysicsSystem::Get().Settings().Collides(layerA, layerB);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The flag is inverted because the matrix stores which layers meet. SetLayerCollision checks
    // the range and refilters the fixtures on both layers.
    PhysicsSystem::Get().SetLayerCollision(layerA, layerB, !ignore);
}

int32_t Physics::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer > 31) return 0;
    return static_cast<int32_t>(
        PhysicsSystem::Get().Settings().collisionMask[static_cast<size_t>(layer)]);
}

int Physics::NameToLayer(const char* name) {
    // A null name gives -1, the same answer as an unknown name.
    return name ? PhysicsSystem::Get().Settings().NameToLayer(name) : -1;
}

const char* Physics::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    // The pointer leads into the string held by the settings, so copy the text if it must outlast
    // the physics system.
    return PhysicsSystem::Get().Settings().layerNames[static_cast<size_t>(layer)].c_str();
}

}  // namespace engine
