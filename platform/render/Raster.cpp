#include "platform/render/detail/Raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {

Mat3 Mat3::FromQuaternion(const Quaternion& q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat3 r;
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - z * w);
    r.m[0][2] = 2 * (x * z + y * w);
    r.m[1][0] = 2 * (x * y + z * w);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - x * w);
    r.m[2][0] = 2 * (x * z - y * w);
    r.m[2][1] = 2 * (y * z + x * w);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

Mat3 Mat3::Scale(Vector3 s) {
    Mat3 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Mat3 Mat3::operator*(const Mat3& o) const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

namespace {

float Hash(int x, int y, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// A projected vertex; colour and the pattern position are divided by view depth so they
// interpolate correctly in perspective.
struct ScreenVertex {
    double x, y;
    float iz;
    float r, g, b, a;
    float lx, ly, lz;
};

ViewVertex Lerp(const ViewVertex& a, const ViewVertex& b, float t) {
    ViewVertex v;
    v.p = Vector3::LerpUnclamped(a.p, b.p, t);
    v.r = a.r + (b.r - a.r) * t;
    v.g = a.g + (b.g - a.g) * t;
    v.b = a.b + (b.b - a.b) * t;
    v.a = a.a + (b.a - a.a) * t;
    v.local = Vector3::LerpUnclamped(a.local, b.local, t);
    return v;
}

ScreenVertex Project(const RasterTarget& t, const ViewVertex& v) {
    float iz = 1.0f / v.p.z;
    return {t.cx + static_cast<double>(t.fx) * v.p.x * iz,
            t.cy - static_cast<double>(t.fy) * v.p.y * iz,
            iz,
            v.r * iz,
            v.g * iz,
            v.b * iz,
            v.a * iz,
            v.local.x * iz,
            v.local.y * iz,
            v.local.z * iz};
}

inline uint32_t PackRGB(float r, float g, float b) {
    auto c = [](float v) { return static_cast<uint32_t>(v >= 255.0f ? 255.0f : (v <= 0 ? 0 : v)); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

void Fill(const RasterTarget& t, ScreenVertex v0, ScreenVertex v1, ScreenVertex v2,
          const DrawMode& mode) {
    double area = (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
    if (std::fabs(area) < 1e-9) return;
    if (area < 0) {
        std::swap(v1, v2);
        area = -area;
    }
    int minX = std::max(0, static_cast<int>(std::floor(std::min({v0.x, v1.x, v2.x}))));
    int maxX = std::min(t.width - 1, static_cast<int>(std::ceil(std::max({v0.x, v1.x, v2.x}))));
    int minY = std::max(0, static_cast<int>(std::floor(std::min({v0.y, v1.y, v2.y}))));
    int maxY = std::min(t.height - 1, static_cast<int>(std::ceil(std::max({v0.y, v1.y, v2.y}))));
    if (minX > maxX || minY > maxY) return;
    if (t.triangleCounter) ++*t.triangleCounter;

    // Edge functions: e_i is the weight of vertex i times the area.
    struct Edge {
        double a, b, c;  // e(x, y) = a * x + b * y + c
    };
    auto edge = [](const ScreenVertex& p, const ScreenVertex& q) {
        // (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x)
        return Edge{-(q.y - p.y), q.x - p.x, (q.y - p.y) * p.x - (q.x - p.x) * p.y};
    };
    const Edge e0 = edge(v1, v2), e1 = edge(v2, v0), e2 = edge(v0, v1);
    const double inv = 1.0 / area;
    const bool dissolve = mode.dissolve > 0;

    for (int y = minY; y <= maxY; ++y) {
        double py = y + 0.5;
        // The span of this row inside all three edges.
        double lo = minX, hi = maxX;
        bool empty = false;
        for (const Edge* e : {&e0, &e1, &e2}) {
            double rowC = e->b * py + e->c;  // e at x = 0
            double px0 = -0.5;               // x + 0.5 = pixel centre
            if (e->a > 1e-12) {
                lo = std::max(lo, std::ceil((-rowC) / e->a + px0));
            } else if (e->a < -1e-12) {
                hi = std::min(hi, std::floor((-rowC) / e->a + px0));
            } else if (rowC < 0) {
                empty = true;
            }
        }
        if (empty || lo > hi) continue;
        int x0 = static_cast<int>(lo), x1 = static_cast<int>(hi);
        size_t row = static_cast<size_t>(y) * static_cast<size_t>(t.width);
        for (int x = x0; x <= x1; ++x) {
            double px = x + 0.5;
            double w0 = e0.a * px + e0.b * py + e0.c;
            double w1 = e1.a * px + e1.b * py + e1.c;
            double w2 = e2.a * px + e2.b * py + e2.c;
            // The span is found in floating point; guard its ends.
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float l0 = static_cast<float>(w0 * inv), l1 = static_cast<float>(w1 * inv);
            float l2 = 1.0f - l0 - l1;
            float iz = l0 * v0.iz + l1 * v1.iz + l2 * v2.iz;
            float& depth = t.depth[row + static_cast<size_t>(x)];
            if (mode.depthTest && iz <= depth) continue;
            float z = 1.0f / iz;
            float r = (l0 * v0.r + l1 * v1.r + l2 * v2.r) * z;
            float g = (l0 * v0.g + l1 * v1.g + l2 * v2.g) * z;
            float b = (l0 * v0.b + l1 * v1.b + l2 * v2.b) * z;
            if (dissolve) {
                Vector3 lp{(l0 * v0.lx + l1 * v1.lx + l2 * v2.lx) * z,
                           (l0 * v0.ly + l1 * v1.ly + l2 * v2.ly) * z,
                           (l0 * v0.lz + l1 * v1.lz + l2 * v2.lz) * z};
                float n = ValueNoise(lp * mode.noiseScale);
                if (n < mode.dissolve) continue;
                if (n < mode.dissolve + 0.07f) {
                    r = mode.edgeR;
                    g = mode.edgeG;
                    b = mode.edgeB;
                }
            }
            uint32_t& dst = t.color[row + static_cast<size_t>(x)];
            if (mode.blend == BlendMode::Opaque) {
                dst = PackRGB(r, g, b);
            } else {
                float a = (l0 * v0.a + l1 * v1.a + l2 * v2.a) * z * (1.0f / 255.0f);
                a = a < 0 ? 0 : (a > 1 ? 1 : a);
                float dr = static_cast<float>((dst >> 16) & 255);
                float dg = static_cast<float>((dst >> 8) & 255);
                float db = static_cast<float>(dst & 255);
                if (mode.blend == BlendMode::Alpha) {
                    dst = PackRGB(dr + (r - dr) * a, dg + (g - dg) * a, db + (b - db) * a);
                } else {
                    dst = PackRGB(dr + r * a, dg + g * a, db + b * a);
                }
            }
            if (mode.depthWrite) depth = iz;
        }
    }
}

}  // namespace

float ValueNoise(Vector3 p) {
    float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    float tx = p.x - fx, ty = p.y - fy, tz = p.z - fz;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    tz = tz * tz * (3 - 2 * tz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float c00 = lerp(Hash(ix, iy, iz), Hash(ix + 1, iy, iz), tx);
    float c10 = lerp(Hash(ix, iy + 1, iz), Hash(ix + 1, iy + 1, iz), tx);
    float c01 = lerp(Hash(ix, iy, iz + 1), Hash(ix + 1, iy, iz + 1), tx);
    float c11 = lerp(Hash(ix, iy + 1, iz + 1), Hash(ix + 1, iy + 1, iz + 1), tx);
    return lerp(lerp(c00, c10, ty), lerp(c01, c11, ty), tz);
}

void DrawTriangle(const RasterTarget& t, const ViewVertex& a, const ViewVertex& b,
                  const ViewVertex& c, const DrawMode& mode) {
    const float n = t.nearPlane;
    bool ia = a.p.z >= n, ib = b.p.z >= n, ic = c.p.z >= n;
    if (ia && ib && ic) {
        Fill(t, Project(t, a), Project(t, b), Project(t, c), mode);
        return;
    }
    if (!ia && !ib && !ic) return;
    // Clip the polygon against the near plane (Sutherland-Hodgman with one plane).
    ViewVertex in[3] = {a, b, c};
    ViewVertex out[4];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const ViewVertex& p = in[i];
        const ViewVertex& q = in[(i + 1) % 3];
        bool pin = p.p.z >= n, qin = q.p.z >= n;
        if (pin) out[count++] = p;
        if (pin != qin) out[count++] = Lerp(p, q, (n - p.p.z) / (q.p.z - p.p.z));
    }
    if (count < 3) return;
    ScreenVertex s0 = Project(t, out[0]);
    for (int i = 1; i + 1 < count; ++i) Fill(t, s0, Project(t, out[i]), Project(t, out[i + 1]), mode);
}

}  // namespace engine::detail
