#pragma once
// Walkable meshes per room, built when a room is first entered and kept, and the mesh the game's
// queries go to (the room the hero is in).

#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"

namespace engine {

class Transform;

class Navigation {
public:
    // The mesh of the room `key`: built on the first call from the floor rectangles and the
    // colliders marked as navigation obstacles under `obstacles` (active ones), then the same mesh
    // for that key. None when it cannot be built (logged).
    static std::shared_ptr<const NavMesh> ForRoom(const std::string& key,
                                                  const std::vector<NavMeshSource::Rect>& floors,
                                                  const Transform* obstacles,
                                                  const NavMeshBuildSettings& settings = {});
    // The obstacles under root as the builder sees them.
    static void CollectObstacles(const Transform& root, NavMeshSource& source);

    static void SetActive(std::shared_ptr<const NavMesh> mesh);
    static const std::shared_ptr<const NavMesh>& Active();
    static void ClearCache();
    static int BuildCount();

    // Queries on the active mesh; without one they find nothing.
    static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask);
    static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
};

}  // namespace engine
