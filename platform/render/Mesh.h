#pragma once
// Triangle meshes in object space. The primitives are unit sized (a box of side 1, a sphere of
// diameter 1, a capsule and a cylinder 2 high and 1 across, a plane of 10 x 10, a quad of 1 x 1)
// so that a transform's scale gives the world size.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class PrimitiveType : int {
    Box = 0,
    Sphere = 1,
    Capsule = 2,
    Cylinder = 3,
    Plane = 4,
    Quad = 5
};

// Returns false for an unknown name ("Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad").
bool PrimitiveTypeFromName(std::string_view name, PrimitiveType& out);

class Mesh {
public:
    // Per vertex; triangles are index triples wound clockwise seen from outside.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Radius of a sphere about the origin holding every vertex (for culling).
    float BoundingRadius() const { return boundingRadius_; }
    void RecalculateBounds();

    // Shared, built once.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // The primitive with no more triangles than an object this many pixels in radius needs:
    // rounded ones lose rings and segments while their outline stays within about a third of a
    // pixel of the full mesh's. Others are the full mesh.
    static const Mesh& PrimitiveForSize(PrimitiveType type, float pixelRadius);

private:
    float boundingRadius_ = 0;
};

}  // namespace engine
