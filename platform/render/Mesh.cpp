/*
 * Generates the built-in shapes vertex by vertex and hands them out as shared meshes. The build
 * functions append through Builder, which keeps positions and normals in step and settles the
 * winding of each triangle, so a shape only has to say which way is out. Primitive() makes the six
 * full meshes on first use; PrimitiveForSize() keeps coarser spheres and capsules of its own and
 * falls back to the full ones. Both build under a once_flag and measure the bounds last, when the
 * vertices are in place.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

struct Builder {
    Mesh& m;
    uint32_t Vertex(Vector3 p, Vector3 n) {
        m.positions.push_back(p);
        m.normals.push_back(n.Normalized());
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    // Winds the triangle so its face normal points along `outward`.
    void Tri(uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
        Vector3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
        // Only the sign counts, so `outward` need not be of unit length. A triangle without area
        // gives 0 and keeps its order.
        if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // The corners must follow the outline, as the split runs from a to c. Each half is wound on
    // its own.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward) {
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }
};

// Four vertices per face, 24 in all: corners are not shared, so each face keeps a flat normal.
void BuildBox(Mesh& m) {
    Builder b{m};
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n = axes[axis] * sign;
            // The two other axes, halved: Right and Up for axis 2. They are the same for both
            // signs, so the corner order is wrong for one of the two faces until Tri() swaps it.
            Vector3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
            Vector3 c = n * 0.5f;
            uint32_t i0 = b.Vertex(c - u - v, n), i1 = b.Vertex(c + u - v, n);
            uint32_t i2 = b.Vertex(c + u + v, n), i3 = b.Vertex(c - u + v, n);
            b.Quad(i0, i1, i2, i3, n);
        }
    }
}

// A sphere of radius 0.5 whose upper and lower halves are pulled apart by `stretch`: a sphere
// with stretch 0, the capsule with 0.5.
void BuildRounded(Mesh& m, float stretch, int rings, int segments) {
    // `rings` has to be even for the doubled row to lie on the equator: with 8, row 4 is at PI * 4
    // / 8. That makes 5 rows per half, 10 in all.
    Builder b{m};
    std::vector<std::vector<uint32_t>> grid;
    // Rings run from the top pole to the bottom pole; the equator is doubled for the capsule.
    std::vector<std::pair<float, float>> lat;  // (angle from the top, y offset)
    for (int r = 0; r <= rings / 2; ++r) lat.push_back({Mathf::PI * r / rings, stretch});
    for (int r = rings / 2; r <= rings; ++r) lat.push_back({Mathf::PI * r / rings, -stretch});
    for (auto [theta, offset] : lat) {
        std::vector<uint32_t> row;
        for (int s = 0; s < segments; ++s) {
            float phi = 2 * Mathf::PI * s / segments;
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                      std::sin(theta) * std::sin(phi)};
            row.push_back(b.Vertex(n * 0.5f + Vector3{0, offset, 0}, n));
        }
        grid.push_back(std::move(row));
    }
    for (size_t r = 0; r + 1 < grid.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            int s1 = (s + 1) % segments;
            uint32_t a = grid[r][s], c = grid[r][s1], d = grid[r + 1][s1], e = grid[r + 1][s];
            Vector3 out = m.normals[a] + m.normals[c] + m.normals[d] + m.normals[e];
            if (out.SqrMagnitude() < 1e-6f) out = m.positions[a];
            // Degenerate triangles at the poles are skipped.
            if (m.positions[a] == m.positions[c]) {
                // Here a and c are the same point, so only the half of the quad with the edge d-e
                // has any area.
                b.Tri(a, d, e, out);
            } else if (m.positions[d] == m.positions[e]) {
                b.Tri(a, c, d, out);
            } else {
                b.Quad(a, c, d, e, out);
            }
        }
    }
}

void BuildCylinder(Mesh& m, int segments) {
    Builder b{m};
    // The rims are stored twice, with sideways normals for the wall and vertical ones for the
    // caps, which keeps the edge sharp in shading.
    std::vector<uint32_t> top, bottom, capTop, capBottom;
    for (int s = 0; s < segments; ++s) {
        float phi = 2 * Mathf::PI * s / segments;
        Vector3 n{std::cos(phi), 0, std::sin(phi)};
        top.push_back(b.Vertex(n * 0.5f + Vector3{0, 1, 0}, n));
        bottom.push_back(b.Vertex(n * 0.5f + Vector3{0, -1, 0}, n));
        capTop.push_back(b.Vertex(n * 0.5f + Vector3{0, 1, 0}, Vector3::Up()));
        capBottom.push_back(b.Vertex(n * 0.5f + Vector3{0, -1, 0}, Vector3::Down()));
    }
    uint32_t ct = b.Vertex({0, 1, 0}, Vector3::Up()), cb = b.Vertex({0, -1, 0}, Vector3::Down());
    for (int s = 0; s < segments; ++s) {
        int s1 = (s + 1) % segments;
        b.Quad(top[s], top[s1], bottom[s1], bottom[s], m.normals[top[s]] + m.normals[top[s1]]);
        b.Tri(ct, capTop[s], capTop[s1], Vector3::Up());
        b.Tri(cb, capBottom[s], capBottom[s1], Vector3::Down());
    }
}

void BuildPlane(Mesh& m, int cells) {
    Builder b{m};
    std::vector<uint32_t> v;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            v.push_back(
                b.Vertex({-5 + 10.0f * x / cells, 0, -5 + 10.0f * z / cells}, Vector3::Up()));
    // Rows hold cells + 1 vertices: with 10 cells, at(3, 2) is entry 2 * 11 + 3 = 25.
    auto at = [&](int x, int z) { return v[static_cast<size_t>(z * (cells + 1) + x)]; };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1), Vector3::Up());
}

void BuildQuad(Mesh& m) {
    Builder b{m};
    // One-sided: DrawIndexed() drops it as a back face when seen from the other side.
    Vector3 n = Vector3::Back();
    uint32_t i0 = b.Vertex({-0.5f, -0.5f, 0}, n), i1 = b.Vertex({0.5f, -0.5f, 0}, n);
    uint32_t i2 = b.Vertex({0.5f, 0.5f, 0}, n), i3 = b.Vertex({-0.5f, 0.5f, 0}, n);
    b.Quad(i0, i1, i2, i3, n);
}

}  // namespace

bool PrimitiveTypeFromName(std::string_view name, PrimitiveType& out) {
    // A name's place is its enum value, so the order must match PrimitiveType. The match is exact,
    // case included, and `out` is left alone on failure.
    static constexpr std::array<std::string_view, 6> names{"Box",      "Sphere", "Capsule",
                                                           "Cylinder", "Plane",  "Quad"};
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            out = static_cast<PrimitiveType>(i);
            return true;
        }
    }
    return false;
}

void Mesh::RecalculateBounds() {
    // Compares squares and takes one root: the box's corners give sqrt(0.75), about 0.87. A mesh
    // without vertices gets 0.
    float r2 = 0;
    for (const Vector3& p : positions) r2 = std::max(r2, p.SqrMagnitude());
    boundingRadius_ = std::sqrt(r2);
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::once_flag once;
    static std::array<std::shared_ptr<Mesh>, 6> meshes;
    std::call_once(once, [] {
        for (auto& m : meshes) m = std::make_shared<Mesh>();
        BuildBox(*meshes[0]);
        BuildRounded(*meshes[1], 0.0f, 8, 12);
        BuildRounded(*meshes[2], 0.5f, 8, 12);
        BuildCylinder(*meshes[3], 14);
        BuildPlane(*meshes[4], 10);
        BuildQuad(*meshes[5]);
        for (auto& m : meshes) m->RecalculateBounds();
    });
    int i = static_cast<int>(type);
    // A value outside the enum gets the box.
    return meshes[static_cast<size_t>(i >= 0 && i < 6 ? i : 0)];
}

const Mesh& Mesh::PrimitiveForSize(PrimitiveType type, float pixelRadius) {
    // The reference outlives the temporary pointer because Primitive() keeps its meshes in a
    // static array.
    if (type != PrimitiveType::Sphere && type != PrimitiveType::Capsule) return *Primitive(type);
    // (rings, segments) from fine to coarse, and the largest radius in pixels each is used up to.
    // A chord spanning an angle a strays r (1 - cos(a / 2)) from the circle: 30 degrees (the
    // full mesh's segments) is 0.034 r, 45 degrees 0.076 r, 60 degrees 0.134 r.
    struct Level {
        int rings, segments;
        float upTo;
    };
    // The limits must fall from row to row for the search below. At 4.6 pixels, 8 segments stray
    // 0.076 * 4.6 = 0.35 pixels from the circle.
    static constexpr Level kLevels[] = {{6, 12, 16.0f}, {6, 8, 4.6f}, {4, 6, 2.6f}};
    static std::once_flag once;
    static std::array<std::array<Mesh, 3>, 2> coarse;
    std::call_once(once, [] {
        for (size_t k = 0; k < 2; ++k)
            for (size_t i = 0; i < 3; ++i) {
                BuildRounded(coarse[k][i], k == 0 ? 0.0f : 0.5f, kLevels[i].rings,
                             kLevels[i].segments);
                coarse[k][i].RecalculateBounds();
            }
    });
    const auto& set = coarse[type == PrimitiveType::Sphere ? 0 : 1];
    // Tries the coarsest first: a radius of 3 is over 2.6 but within 4.6, so it gets 6 rings and 8
    // segments. Above 16 the full mesh is used.
    for (int i = 2; i >= 0; --i)
        if (pixelRadius <= kLevels[i].upTo) return set[static_cast<size_t>(i)];
    return *Primitive(type);
}

}  // namespace engine
