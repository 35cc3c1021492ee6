#pragma once
// The triangle rasteriser behind SceneRenderer: view-space triangles in, clipped at the near
// plane, projected, filled with a per-pixel depth test. Internal to platform/render.

#include <cstdint>

#include "platform/core/Math.h"

namespace engine::detail {

struct Mat3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static Mat3 FromQuaternion(const Quaternion& q);
    static Mat3 Scale(Vector3 s);
    Mat3 operator*(const Mat3& o) const;
    Vector3 operator*(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

// Colour channels in 0..255 so the pixel loop packs without scaling.
struct ViewVertex {
    Vector3 p;      // view space: x right, y up, z forward
    float r = 0, g = 0, b = 0, a = 255;
    Vector3 local;  // object space, for the dissolve pattern
};

enum class BlendMode { Opaque, Alpha, Additive };

struct DrawMode {
    BlendMode blend = BlendMode::Opaque;
    bool depthWrite = true;
    bool depthTest = true;
    // Dissolve threshold (0: off) and the colour of the burning edge, in 0..255.
    float dissolve = 0;
    float edgeR = 255, edgeG = 140, edgeB = 40;
    float noiseScale = 3.0f;
};

struct RasterTarget {
    uint32_t* color = nullptr;
    float* depth = nullptr;
    int width = 0, height = 0;
    float fx = 1, fy = 1, cx = 0, cy = 0;
    float nearPlane = 0.1f;
    int64_t* triangleCounter = nullptr;
};

void DrawTriangle(const RasterTarget& t, const ViewVertex& a, const ViewVertex& b,
                  const ViewVertex& c, const DrawMode& mode);

// Smooth 3D value noise in [0, 1].
float ValueNoise(Vector3 p);

}  // namespace engine::detail
