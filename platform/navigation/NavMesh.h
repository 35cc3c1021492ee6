#pragma once
// The walkable mesh of one room, built by Recast from its floor rectangles less its obstacles and
// shrunk by the walkers' radius, and asked by Detour. Every polygon is area 0 ("Walkable") with
// flag 1 << area, so an area mask of 1 selects it, as the rooms expect. The floor is at height 0;
// queries ignore the height of the point asked about.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshPath.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    bool hit = false;
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float cellSize = 0.1f;
};

// What a room is made of, on the ground plane (x, z).
struct NavMeshSource {
    struct Rect {
        float minX, minZ, maxX, maxZ;
    };
    struct Box {
        Vector2 corners[4];  // in order around the box
    };
    struct Circle {
        Vector2 centre;
        float radius;
    };
    std::vector<Rect> floors;
    std::vector<Box> boxes;
    std::vector<Circle> circles;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // None (with the reason in error) when the source has no floor or Recast finds nothing
    // walkable.
    static std::shared_ptr<NavMesh> Build(const NavMeshSource& source,
                                          const NavMeshBuildSettings& settings,
                                          std::string* error = nullptr);

    // The nearest walkable point within maxDistance (measured on the ground plane) of point.
    bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask) const;
    // A complete path from `from` to `to`. A goal off the mesh (farther than the walkers' radius
    // from it) or out of reach gives no path, never one to a point pulled onto the mesh.
    bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const;

    int PolygonCount() const;
    const NavMeshBuildSettings& Settings() const { return settings_; }

private:
    NavMesh() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    NavMeshBuildSettings settings_;
};

}  // namespace engine
