// Recast build and Detour queries for one room.

#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Heights of the build volume; the floor is at 0 and nothing stands on anything.
constexpr float FloorHeight = 0.0f;
// With the floor at 0 well inside these bounds, marking an obstacle from bottom to top reaches the
// floor's cells, and a query starting at height 0 looks 3 - (-1) = 4 units up and down.
constexpr float VolumeBottom = -1.0f;
constexpr float VolumeTop = 3.0f;
// A route through more polygons than this comes back cut short, so its last polygon is not the
// goal's and CalculatePath reports it as partial.
constexpr int MaxPathPolys = 512;
constexpr int MaxCorners = 256;
constexpr int AreaWalkable = 0;

// Ties a Recast allocation to a scope, so each early return in Build frees what was made before
// it. The pointer may be null: callers test p, and Recast's free functions accept null. Copying is
// deleted because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* x) : p(x) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

// Ground-plane distance with the heights left out, so a point raised 2.5 above the floor measures
// as if it stood on it.
float Flat(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// Starting at 1 keeps i - 1 in range, and a path with no corners skips the loop. Unlike Flat, this
// distance counts height differences between corners.
float NavMeshPath::Length() const {
    float sum = 0;
    for (size_t i = 1; i < corners_.size(); ++i)
        sum += Vector3::Distance(corners_[i - 1], corners_[i]);
    return sum;
}

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    // The query keeps a pointer to the mesh, so it goes first. Either may still be null when Build
    // gives up halfway, which Detour's free functions accept.
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    // Query scratch; a mesh is used from the main thread only.
    mutable dtPolyRef polys[MaxPathPolys];
    // Three floats per corner, as findStraightPath writes them. The contents hold only until the
    // next query, so CalculatePath copies the corners out before it returns.
    mutable float straight[MaxCorners * 3];
    mutable unsigned char straightFlags[MaxCorners];
    mutable dtPolyRef straightRefs[MaxCorners];
};

// Defined here because unique_ptr can only delete Impl where its full definition is visible.
NavMesh::~NavMesh() = default;

// getMaxTiles counts slots rather than loaded tiles, so a slot without a header is skipped. Build
// loads a single tile, whose polygons make up the sum.
int NavMesh::PolygonCount() const {
    const dtNavMesh* m = impl_->mesh;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// Each stage feeds the next: triangles, heightfield, compact heightfield, regions, contours,
// polygons, and last a packed Detour tile. Obstacles and erosion only change area marks, so they
// must come between compaction and regions. On success error is left as it was.
std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshSource& source,
                                        const NavMeshBuildSettings& settings, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<NavMesh> {
        if (error) *error = why;
        return nullptr;
    };
    if (source.floors.empty()) return fail("no floor");
    // Written as negated comparisons so that NaN is refused too; a plain "less than" test would
    // let it through.
    if (!(settings.cellSize > 0.01f) || !(settings.agentRadius >= 0))
        return fail("bad build settings");

    // Floor triangles, wound so that they face up.
    std::vector<float> verts;
    std::vector<int> tris;
    // x and z start inside out, so the first rectangle replaces both ends. The heights are fixed
    // and do not depend on the source.
    float bmin[3] = {1e30f, VolumeBottom, 1e30f}, bmax[3] = {-1e30f, VolumeTop, -1e30f};
    for (const auto& r : source.floors) {
        if (!(r.maxX > r.minX) || !(r.maxZ > r.minZ)) return fail("a floor rectangle is empty");
        // Four vertices of three floats each per rectangle, so the second rectangle's indices
        // start at 4.
        int base = static_cast<int>(verts.size() / 3);
        const float quad[4][2] = {
            {r.minX, r.minZ}, {r.minX, r.maxZ}, {r.maxX, r.minZ}, {r.maxX, r.maxZ}};
        for (auto& q : quad) verts.insert(verts.end(), {q[0], FloorHeight, q[1]});
        // The two triangles share the diagonal from corner 1 to corner 2. The first runs along +z
        // and then turns towards +x, whose cross product points to +y; the second is ordered to
        // match.
        tris.insert(tris.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        bmin[0] = std::min(bmin[0], r.minX);
        bmin[2] = std::min(bmin[2], r.minZ);
        bmax[0] = std::max(bmax[0], r.maxX);
        bmax[2] = std::max(bmax[2], r.maxZ);
    }
    const int triCount = static_cast<int>(tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_WALKABLE_AREA);

    // Limits become whole cells, rounded to the stricter side: height and radius up, climb down.
    // The defaults (cell 0.1, radius 0.5) give 10 cells of headroom, 3 of climb and 5 of radius.
    const float cs = settings.cellSize, ch = cs;
    const int walkableHeight = static_cast<int>(std::ceil(1.0f / ch));
    const int walkableClimb = static_cast<int>(std::floor(0.3f / ch));
    const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);
    // Multiplied as long long because the product of two ints could overflow. At a cell of 0.1 a
    // square floor of 400 by 400 units just fits.
    if (static_cast<long long>(width) * height > 4000LL * 4000LL)
        return fail("the room is too large for its cell size");

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf.p, width, height, bmin, bmax, cs, ch))
        return fail("cannot make the heightfield");
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), triCount, *hf.p, walkableClimb))
        return fail("cannot rasterise the floor");
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf.p, *chf.p))
        return fail("cannot compact the heightfield");

    // Obstacles are cut out before the erosion, so walkers keep their radius from them too.
    for (const auto& b : source.boxes) {
        // Recast wants x, y, z for each corner; the y of a ground-plane Vector2 is the world's z.
        float poly[12];
        for (int i = 0; i < 4; ++i) {
            poly[i * 3] = b.corners[i].x;
            poly[i * 3 + 1] = FloorHeight;
            poly[i * 3 + 2] = b.corners[i].y;
        }
        rcMarkConvexPolyArea(&ctx, poly, 4, VolumeBottom, VolumeTop, RC_NULL_AREA, *chf.p);
    }
    for (const auto& c : source.circles) {
        // An octagon around the circle (its sides touch the circle, so it covers it).
        float poly[24];
        // Dividing by cos(22.5 degrees) pushes the corners out until the middle of each side lies
        // exactly one radius from the centre: a radius of 1 puts the corners at about 1.082.
        const float r = c.radius / std::cos(Mathf::PI / 8);
        for (int i = 0; i < 8; ++i) {
            float a = Mathf::PI / 8 + i * Mathf::PI / 4;
            poly[i * 3] = c.centre.x + r * std::cos(a);
            poly[i * 3 + 1] = FloorHeight;
            poly[i * 3 + 2] = c.centre.y + r * std::sin(a);
        }
        rcMarkConvexPolyArea(&ctx, poly, 8, VolumeBottom, VolumeTop, RC_NULL_AREA, *chf.p);
    }
    // Takes walkableRadius cells off each edge of the walkable area, whether floor or obstacle.
    // With the defaults a floor ending at x = 10 is walkable to about 9.5.
    if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *chf.p))
        return fail("cannot erode");
    // The region builder reads this field, which has to be computed after the last change to the
    // areas.
    if (!rcBuildDistanceField(&ctx, *chf.p)) return fail("cannot build the distance field");
    // Isolated regions under 4 cells are dropped, and those under 400 cells are merged into a
    // neighbour where possible. At a cell of 0.1, 400 cells is a 2 by 2 patch.
    if (!rcBuildRegions(&ctx, *chf.p, 0, 4, 20 * 20)) return fail("cannot build regions");
    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    // The longest edge is given in cells: 12 units at a cell of 0.1 makes 120.
    if (!cset.p || !rcBuildContours(&ctx, *chf.p, 0.5f, static_cast<int>(12.0f / cs), *cset.p))
        return fail("cannot trace contours");
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    // Six vertices per polygon is also the most a Detour polygon can hold.
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset.p, 6, *pmesh.p))
        return fail("cannot build polygons");
    // A floor wholly covered or eroded away passes the earlier stages without an error, so the
    // empty result has to be caught here.
    if (pmesh.p->npolys == 0) return fail("nothing is walkable");
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cs * 6, ch, *dmesh.p))
        return fail("cannot build the detail mesh");

    // Detour's default filter never walks a polygon with flags 0.
    for (int i = 0; i < pmesh.p->npolys; ++i) {
        // Queries test their mask against the flags, not the area number. Area 0 gets bit 0, so
        // mask 1 matches the polygon and mask 2 does not.
        if (pmesh.p->areas[i] == RC_WALKABLE_AREA) {
            pmesh.p->areas[i] = AreaWalkable;
            pmesh.p->flags[i] = 1u << AreaWalkable;
        } else {
            pmesh.p->flags[i] = 0;
        }
    }

    dtNavMeshCreateParams params;
    // Zeroing leaves the fields not set below, such as off-mesh connections and tile position,
    // empty.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    // Turned back from cells to world units, so the rounding stays in: a radius of 0.55 at a cell
    // of 0.1 is stored as 0.6.
    params.walkableHeight = walkableHeight * ch;
    params.walkableRadius = walkableRadius * cs;
    params.walkableClimb = walkableClimb * ch;
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("cannot pack the mesh");

    // The constructor is private, so make_shared could not call it.
    auto out = std::shared_ptr<NavMesh>(new NavMesh());
    out->settings_ = settings;
    out->impl_ = std::make_unique<Impl>();
    out->impl_->mesh = dtAllocNavMesh();
    if (!out->impl_->mesh ||
        dtStatusFailed(out->impl_->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (!out->impl_->mesh) dtFree(data);
        return fail("cannot load the mesh");
    }
    out->impl_->query = dtAllocNavMeshQuery();
    // The search may open at most 2048 nodes; one that runs out ends with its best partial route.
    if (!out->impl_->query || dtStatusFailed(out->impl_->query->init(out->impl_->mesh, 2048)))
        return fail("cannot make the query");
    return out;
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance,
                             int areaMask) const {
    // Reset before the first check, so a refused query leaves an infinite distance and hit false
    // rather than the caller's old values.
    hit = {};
    hit.distance = std::numeric_limits<float>::infinity();
    if (!(maxDistance >= 0) || areaMask == 0) return false;
    dtQueryFilter filter;
    // Detour's polygon flags have 16 bits, so the higher mask bits are dropped; a mask of -1
    // becomes 0xFFFF and still matches.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFF));
    const float centre[3] = {point.x, FloorHeight, point.z};
    const float extents[3] = {maxDistance, VolumeTop - VolumeBottom, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    dtStatus status = impl_->query->findNearestPoly(centre, extents, &filter, &ref, nearest);
    // Detour can succeed without a polygon, and searches a box: its corners lie beyond the radius.
    if (dtStatusFailed(status) || ref == 0) return false;
    Vector3 p{nearest[0], nearest[1], nearest[2]};
    float d = Flat(p, point);
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Pulls both ends onto the mesh, finds the chain of polygons between them and straightens it into
// corners. It returns true only with PathComplete; on false the corners are empty.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const {
    path.Clear();
    if (areaMask == 0) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFF));
    // The walkers' radius is cut from the mesh's edges; a point in that band still stands on the
    // floor. Anything farther out is off the mesh.
    const float tolerance = settings_.agentRadius + settings_.cellSize * 1.5f;
    // With the defaults the tolerance is 0.5 + 0.15 = 0.65. A point 0.3 from a wall is about 0.2
    // off the mesh and accepted; one 1.5 off is refused.
    NavMeshHit start, goal;
    if (!SamplePosition(from, start, tolerance, areaMask)) return false;
    if (!SamplePosition(to, goal, tolerance, areaMask)) return false;

    const float extents[3] = {tolerance, VolumeTop - VolumeBottom, tolerance};
    const float s[3] = {start.position.x, start.position.y, start.position.z};
    const float g[3] = {goal.position.x, goal.position.y, goal.position.z};
    dtPolyRef startRef = 0, goalRef = 0;
    float ignored[3];
    // SamplePosition gives a position but no polygon reference, which findPath needs, so the
    // polygons are looked up again from the pulled points. A failed lookup leaves its reference 0
    // and is caught below.
    impl_->query->findNearestPoly(s, extents, &filter, &startRef, ignored);
    impl_->query->findNearestPoly(g, extents, &filter, &goalRef, ignored);
    if (!startRef || !goalRef) return false;

    int polyCount = 0;
    dtStatus status = impl_->query->findPath(startRef, goalRef, s, g, &filter, impl_->polys,
                                             &polyCount, MaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // When the goal cannot be reached, Detour still succeeds with a route to the polygon nearest
    // to it, so only the last polygon tells the two cases apart.
    if (impl_->polys[polyCount - 1] != goalRef) {
        path.status_ = NavMeshPathStatus::PathPartial;  // the goal's island is out of reach
        return false;
    }
    int cornerCount = 0;
    status = impl_->query->findStraightPath(s, g, impl_->polys, polyCount, impl_->straight,
                                            impl_->straightFlags, impl_->straightRefs, &cornerCount,
                                            MaxCorners);
    if (dtStatusFailed(status) || cornerCount == 0) return false;
    path.corners_.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners_.push_back(
            {impl_->straight[i * 3], impl_->straight[i * 3 + 1], impl_->straight[i * 3 + 2]});
    path.status_ = NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace engine
