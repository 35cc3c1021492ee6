/*
 * Keeps one walkable mesh per room key and passes point and path queries to the mesh last made
 * active. ForRoom gathers obstacles from the room's colliders, builds the mesh on the first call
 * and stores it. It does not activate the mesh: the caller must hand it to SetActive before
 * queries find anything. All of this goes through one static cache that lasts until ClearCache.
 */
#include "platform/navigation/Navigation.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace engine {

namespace {
struct Cache {
    std::map<std::string, std::shared_ptr<const NavMesh>> rooms;
    std::shared_ptr<const NavMesh> active;
    int builds = 0;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}
}  // namespace

void Navigation::CollectObstacles(const Transform& root, NavMeshSource& source) {
    for (Collider* c : root.GetGameObject().GetComponentsInChildren<Collider>()) {
        if (!c->NavigationObstacle() || !c->Enabled()) continue;
        Collider::Footprint f = c->WorldFootprint();
        if (f.isBox) {
            NavMeshSource::Box b;
            for (int i = 0; i < 4; ++i) b.corners[i] = f.corners[i];
            source.boxes.push_back(b);
        } else {
            // For round shapes the footprint keeps the centre in corners[0].
            source.circles.push_back({f.corners[0], f.radius});
        }
    }
}

std::shared_ptr<const NavMesh> Navigation::ForRoom(const std::string& key,
                                                   const std::vector<NavMeshSource::Rect>& floors,
                                                   const Transform* obstacles,
                                                   const NavMeshBuildSettings& settings) {
    Cache& cache = TheCache();
    // Only the key is compared. Other floors, obstacles or settings passed for a known key have no
    // effect until ClearCache.
    if (auto it = cache.rooms.find(key); it != cache.rooms.end()) return it->second;
    NavMeshSource source;
    source.floors = floors;
    if (obstacles) CollectObstacles(*obstacles, source);
    std::string error;
    std::shared_ptr<const NavMesh> mesh = NavMesh::Build(source, settings, &error);
    // Failed builds count too, and since nothing is stored for them, the next call with that key
    // tries again.
    ++cache.builds;
    if (!mesh) {
        Log::Error("walkable mesh of room \"" + key + "\" not built: " + error);
        return nullptr;
    }
    cache.rooms[key] = mesh;
    return mesh;
}

void Navigation::SetActive(std::shared_ptr<const NavMesh> mesh) {
    TheCache().active = std::move(mesh);
}

// This refers to the cache's own slot, so a later SetActive or ClearCache changes what it shows;
// copy the pointer to hold on to a mesh.
const std::shared_ptr<const NavMesh>& Navigation::Active() {
    return TheCache().active;
}

void Navigation::ClearCache() {
    Cache& cache = TheCache();
    cache.rooms.clear();
    cache.active.reset();
    cache.builds = 0;
}

int Navigation::BuildCount() {
    return TheCache().builds;
}

bool Navigation::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask) {
    if (const auto& m = TheCache().active)
        return m->SamplePosition(point, hit, maxDistance, areaMask);
    hit = {};
    return false;
}

bool Navigation::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
    if (const auto& m = TheCache().active) return m->CalculatePath(from, to, areaMask, path);
    path.Clear();
    return false;
}

}  // namespace engine
