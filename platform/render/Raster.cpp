#include "platform/render/detail/Raster.h"

#include "platform/render/detail/Lanes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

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


// An attribute as a plane over the screen: its value at the first pixel centre of the bounding
// box and its steps along x and y.
struct Gradient {
    double at, dx, dy;
};

struct Edge {
    double a, b, c;  // e(x, y) = a * x + b * y + c
    double At(double x, double y) const { return a * x + b * y + c; }
};

bool g_shortcuts = true;

template <BlendMode kBlend, bool kDissolve>
void FillSpans(const RasterTarget& t, const ScreenVertex& v0, const ScreenVertex& v1,
               const ScreenVertex& v2, double area, int minX, int maxX, int minY, int rowFrom,
               int rowTo, const DrawMode& mode) {
    // Edge functions: e_i is the weight of vertex i times the area.
    auto edge = [](const ScreenVertex& p, const ScreenVertex& q) {
        // (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x)
        return Edge{-(q.y - p.y), q.x - p.x, (q.y - p.y) * p.x - (q.x - p.x) * p.y};
    };
    const Edge e0 = edge(v1, v2), e1 = edge(v2, v0), e2 = edge(v0, v1);
    const double inv = 1.0 / area;
    const double refX = minX + 0.5, refY = minY + 0.5;
    const double w0 = e0.At(refX, refY), w1 = e1.At(refX, refY), w2 = e2.At(refX, refY);
    // The weights are linear in x and y, so is any attribute blended by them. Values are taken
    // from the box's corner, never from where a band starts, so a pixel's value does not depend
    // on the bands.
    auto grad = [&](float a0, float a1, float a2) {
        return Gradient{(w0 * a0 + w1 * a1 + w2 * a2) * inv,
                        (e0.a * a0 + e1.a * a1 + e2.a * a2) * inv,
                        (e0.b * a0 + e1.b * a1 + e2.b * a2) * inv};
    };
    const Gradient gz = grad(v0.iz, v1.iz, v2.iz);
    // The other planes are worked out when a pixel first passes the depth test: much of what
    // is drawn is hidden, and a hidden triangle needs its depth alone.
    Gradient gr{}, gg{}, gb{}, ga{}, glx{}, gly{}, glz{};
    bool planes = false;
    auto needPlanes = [&] {
        if (planes) return;
        planes = true;
        gr = grad(v0.r, v1.r, v2.r);
        gg = grad(v0.g, v1.g, v2.g);
        gb = grad(v0.b, v1.b, v2.b);
        if constexpr (kBlend != BlendMode::Opaque) ga = grad(v0.a, v1.a, v2.a);
        if constexpr (kDissolve) {
            glx = grad(v0.lx, v1.lx, v2.lx);
            gly = grad(v0.ly, v1.ly, v2.ly);
            glz = grad(v0.lz, v1.lz, v2.lz);
        }
    };
    const bool depthTest = mode.depthTest, depthWrite = mode.depthWrite;
    // Reciprocals of the edges' steps along x, to find where each crosses a row.
    const Edge* edges[3] = {&e0, &e1, &e2};
    double invA[3];
    for (int i = 0; i < 3; ++i) invA[i] = std::fabs(edges[i]->a) > 1e-12 ? 1.0 / edges[i]->a : 0;

    for (int y = rowFrom; y <= rowTo; ++y) {
        const double py = y + 0.5;
        // The span of this row inside all three edges. Crossings are held to just outside the
        // box before they are rounded, so they always fit an int.
        int x0 = minX, x1 = maxX;
        bool empty = false;
        for (int i = 0; i < 3; ++i) {
            const Edge& e = *edges[i];
            double rowC = e.b * py + e.c;  // e at x = 0
            if (e.a > 1e-12) {
                double v = std::min(std::max(-rowC * invA[i] - 0.5, minX - 1.0), maxX + 1.0);
                int up = static_cast<int>(v);
                up += up < v;  // ceil
                x0 = std::max(x0, up);
            } else if (e.a < -1e-12) {
                double v = std::min(std::max(-rowC * invA[i] - 0.5, minX - 1.0), maxX + 1.0);
                int down = static_cast<int>(v);
                down -= down > v;  // floor
                x1 = std::min(x1, down);
            } else if (rowC < 0) {
                empty = true;
            }
        }
        if (empty || x0 > x1) continue;
        // The span is found in floating point; the pixel centres at its ends are checked exactly.
        auto outside = [&](int x) {
            double px = x + 0.5;
            return e0.At(px, py) < 0 || e1.At(px, py) < 0 || e2.At(px, py) < 0;
        };
        while (x0 <= x1 && outside(x0)) ++x0;
        while (x1 >= x0 && outside(x1)) --x1;
        if (x0 > x1) continue;

        const double ox = x0 - minX, oy = y - minY;
        auto start = [&](const Gradient& g) {
            return static_cast<float>(g.at + g.dx * ox + g.dy * oy);
        };
        const float z0 = start(gz), zdx = static_cast<float>(gz.dx);
        // The row's colour starts, likewise once a pixel of it passes.
        float r0 = 0, rdx = 0, g0 = 0, gdx = 0, b0 = 0, bdx = 0;
        float a0 = 0, adx = 0, lx0 = 0, lxdx = 0, ly0 = 0, lydx = 0, lz0 = 0, lzdx = 0;
        bool rowStarts = false;
        auto needStarts = [&] {
            if (rowStarts) return;
            rowStarts = true;
            needPlanes();
            r0 = start(gr);
            rdx = static_cast<float>(gr.dx);
            g0 = start(gg);
            gdx = static_cast<float>(gg.dx);
            b0 = start(gb);
            bdx = static_cast<float>(gb.dx);
            if constexpr (kBlend != BlendMode::Opaque) {
                a0 = start(ga);
                adx = static_cast<float>(ga.dx);
            }
            if constexpr (kDissolve) {
                lx0 = start(glx);
                lxdx = static_cast<float>(glx.dx);
                ly0 = start(gly);
                lydx = static_cast<float>(gly.dx);
                lz0 = start(glz);
                lzdx = static_cast<float>(glz.dx);
            }
        };
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(t.width);
        uint32_t* color = t.color + row;
        float* depthRow = t.depth + row;
        const int n = x1 - x0;
        int i = 0;
        if constexpr (!kDissolve) {
            using namespace lanes;
            // Off, the condition below fails at once and the loop after does every pixel.
            const int laneEnd = g_shortcuts ? t.width : 0;
            const F4 lane{0, 1, 2, 3};
            const I4 laneIndex{0, 1, 2, 3};
            // Lanes past the span's end are read and written back unchanged; a group is only
            // started while it stays inside the row, which no other band touches.
            for (; i <= n && x0 + i + 4 <= laneEnd; i += 4) {
                const F4 fi = Splat(static_cast<float>(i)) + lane;
                const F4 iz = Splat(z0) + Splat(zdx) * fi;
                float* dp = depthRow + x0 + i;
                const F4 d = Load<F4>(dp);
                const int left = n - i;
                I4 live = laneIndex <= I4{left, left, left, left};
                if (depthTest) live &= ~(iz <= d);
                if (!Any(live)) continue;
                needStarts();
                const F4 z = Splat(1.0f) / iz;
                const F4 r = (Splat(r0) + Splat(rdx) * fi) * z;
                const F4 g = (Splat(g0) + Splat(gdx) * fi) * z;
                const F4 b = (Splat(b0) + Splat(bdx) * fi) * z;
                uint32_t* cp = color + x0 + i;
                const U4 dst = Load<U4>(cp);
                U4 out;
                if constexpr (kBlend == BlendMode::Opaque) {
                    out = Pack(r, g, b);
                } else {
                    F4 a = (Splat(a0) + Splat(adx) * fi) * z * Splat(1.0f / 255.0f);
                    a = Select(a < Splat(0.0f), Splat(0.0f), Select(a > Splat(1.0f), Splat(1.0f), a));
                    const F4 dr = Byte(dst, 16), dg = Byte(dst, 8), db = Byte(dst, 0);
                    if constexpr (kBlend == BlendMode::Alpha) {
                        out = Pack(dr + (r - dr) * a, dg + (g - dg) * a, db + (b - db) * a);
                    } else {
                        out = Pack(dr + r * a, dg + g * a, db + b * a);
                    }
                }
                Store(cp, Select(live, out, dst));
                if (depthWrite) Store(dp, Select(live, iz, d));
            }
        }
        for (; i <= n; ++i) {
            const float fi = static_cast<float>(i);
            const float iz = z0 + zdx * fi;
            float& depth = depthRow[x0 + i];
            if (depthTest && iz <= depth) continue;
            needStarts();
            const float z = 1.0f / iz;
            float r = (r0 + rdx * fi) * z;
            float g = (g0 + gdx * fi) * z;
            float b = (b0 + bdx * fi) * z;
            if constexpr (kDissolve) {
                Vector3 lp{(lx0 + lxdx * fi) * z, (ly0 + lydx * fi) * z, (lz0 + lzdx * fi) * z};
                float noise = ValueNoise(lp * mode.noiseScale);
                if (noise < mode.dissolve) continue;
                if (noise < mode.dissolve + 0.07f) {
                    r = mode.edgeR;
                    g = mode.edgeG;
                    b = mode.edgeB;
                }
            }
            uint32_t& dst = color[x0 + i];
            if constexpr (kBlend == BlendMode::Opaque) {
                dst = PackRGB(r, g, b);
            } else {
                float a = (a0 + adx * fi) * z * (1.0f / 255.0f);
                a = a < 0 ? 0 : (a > 1 ? 1 : a);
                float dr = static_cast<float>((dst >> 16) & 255);
                float dg = static_cast<float>((dst >> 8) & 255);
                float db = static_cast<float>(dst & 255);
                if constexpr (kBlend == BlendMode::Alpha) {
                    dst = PackRGB(dr + (r - dr) * a, dg + (g - dg) * a, db + (b - db) * a);
                } else {
                    dst = PackRGB(dr + r * a, dg + g * a, db + b * a);
                }
            }
            if (depthWrite) depth = iz;
        }
    }
}

// Fills the rows [rowFrom, rowTo] of a recorded triangle.
void Fill(const RasterTarget& t, const RasterBatch& batch, const RasterTriangle& tri, int rowFrom,
          int rowTo) {
    const ScreenVertex& v0 = batch.vertices[tri.v[0]];
    const ScreenVertex& v1 = batch.vertices[tri.v[1]];
    const ScreenVertex& v2 = batch.vertices[tri.v[2]];
    const DrawMode& mode = batch.modes[tri.mode];
    const double area = (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
    const bool dissolve = mode.dissolve > 0;
#define SF_FILL(blend, dis) \
    FillSpans<blend, dis>(t, v0, v1, v2, area, tri.minX, tri.maxX, tri.minY, rowFrom, rowTo, mode)
    switch (mode.blend) {
        case BlendMode::Opaque:
            if (dissolve) {
                SF_FILL(BlendMode::Opaque, true);
            } else {
                SF_FILL(BlendMode::Opaque, false);
            }
            break;
        case BlendMode::Alpha:
            if (dissolve) {
                SF_FILL(BlendMode::Alpha, true);
            } else {
                SF_FILL(BlendMode::Alpha, false);
            }
            break;
        case BlendMode::Additive:
            if (dissolve) {
                SF_FILL(BlendMode::Additive, true);
            } else {
                SF_FILL(BlendMode::Additive, false);
            }
            break;
    }
#undef SF_FILL
}

uint32_t ModeIndex(RasterBatch& b, const DrawMode& mode) {
    if (b.modes.empty() || !(b.modes.back() == mode)) b.modes.push_back(mode);
    return static_cast<uint32_t>(b.modes.size() - 1);
}

uint32_t AddVertex(RasterBatch& b, const ScreenVertex& v) {
    b.vertices.push_back(v);
    return static_cast<uint32_t>(b.vertices.size() - 1);
}

// Keeps a projected triangle that covers some of the picture, wound so its area is positive.
void Record(const RasterTarget& t, RasterBatch& b, uint32_t i0, uint32_t i1, uint32_t i2,
            uint32_t mode) {
    const ScreenVertex& v0 = b.vertices[i0];
    const ScreenVertex* v1 = &b.vertices[i1];
    const ScreenVertex* v2 = &b.vertices[i2];
    double area = (v1->x - v0.x) * (v2->y - v0.y) - (v1->y - v0.y) * (v2->x - v0.x);
    if (std::fabs(area) < 1e-9) return;
    if (area < 0) {
        std::swap(i1, i2);
        std::swap(v1, v2);
    }
    // Corners are held to just outside the picture before they are rounded, so they fit an int.
    auto floorIn = [](double v, int size) {
        v = std::min(std::max(v, -1.0), static_cast<double>(size));
        int i = static_cast<int>(v);
        return i - (i > v);
    };
    auto ceilIn = [](double v, int size) {
        v = std::min(std::max(v, -1.0), static_cast<double>(size));
        int i = static_cast<int>(v);
        return i + (i < v);
    };
    int minX = std::max(0, floorIn(std::min({v0.x, v1->x, v2->x}), t.width));
    int maxX = std::min(t.width - 1, ceilIn(std::max({v0.x, v1->x, v2->x}), t.width));
    int minY = std::max(0, floorIn(std::min({v0.y, v1->y, v2->y}), t.height));
    int maxY = std::min(t.height - 1, ceilIn(std::max({v0.y, v1->y, v2->y}), t.height));
    if (minX > maxX || minY > maxY) return;
    if (t.triangleCounter) ++*t.triangleCounter;
    b.triangles.push_back({{i0, i1, i2}, mode, minX, maxX, minY, maxY});
}

// Clips a triangle with a corner behind the near plane and records what is left.
void RecordClipped(const RasterTarget& t, RasterBatch& b, const ViewVertex& a, const ViewVertex& c1,
                   const ViewVertex& c2, uint32_t mode) {
    const float n = t.nearPlane;
    // Sutherland-Hodgman with one plane.
    const ViewVertex* in[3] = {&a, &c1, &c2};
    ViewVertex out[4];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const ViewVertex& p = *in[i];
        const ViewVertex& q = *in[(i + 1) % 3];
        bool pin = p.p.z >= n, qin = q.p.z >= n;
        if (pin) out[count++] = p;
        if (pin != qin) out[count++] = Lerp(p, q, (n - p.p.z) / (q.p.z - p.p.z));
    }
    if (count < 3) return;
    uint32_t s0 = AddVertex(b, Project(t, out[0]));
    for (int i = 1; i + 1 < count; ++i) {
        uint32_t s1 = AddVertex(b, Project(t, out[i]));
        uint32_t s2 = AddVertex(b, Project(t, out[i + 1]));
        Record(t, b, s0, s1, s2, mode);
    }
}

// [SECTION] bands and the threads that fill them

struct Bands {
    int rows = 1, count = 1;
};

int g_threads = 0;  // 0: not chosen yet

int ThreadsWanted() {
    if (g_threads == 0) {
        // The processors this process may run on, which a container or taskset can make fewer
        // than the machine has.
        unsigned hw = std::thread::hardware_concurrency();
#ifdef __linux__
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0)
            hw = static_cast<unsigned>(CPU_COUNT(&set));
#endif
        g_threads = static_cast<int>(std::clamp(hw, 1u, 8u));
    }
    return g_threads;
}

// [SECTION] coarse depth

// Tiles of the picture, each with a depth no pixel of it is farther than. A triangle nearer
// than none of the tiles it reaches would fail the depth test at every pixel, so it is passed
// over before any of its rows is set up. Bands are a whole number of tile rows high, so each
// band keeps its own tiles.
constexpr int kTileW = 8, kTileH = 8;
// Pixel depths are interpolated in float from planes worked out in double: a few units in the
// last place off the nearest corner's depth at most, far inside this margin.
constexpr float kNearestMargin = 1.00001f;
// Tiles drawn into are brought up to date this often (in triangles), which keeps the cost
// of the upkeep small next to what it saves.
constexpr int kRefreshEvery = 64;

struct CoarseDepth {
    std::vector<float> far;
    std::vector<uint8_t> dirty;
    std::vector<uint32_t> dirtyList;  // per band: the band's dirty tiles, from its first tile on
    int tilesX = 0;
    void Size(int width, int height) {
        tilesX = (width + kTileW - 1) / kTileW;
        const size_t n = static_cast<size_t>(tilesX) *
                         static_cast<size_t>((height + kTileH - 1) / kTileH);
        far.resize(n);
        dirty.resize(n);
        dirtyList.resize(n);
    }
};

// One band's rows [y0, y1] of the coarse depth, used by the one thread filling them.
class BandDepth {
public:
    BandDepth(CoarseDepth& c, const RasterTarget& t, int y0, int y1)
        : c_(c), t_(t), y1_(y1), ty0_(y0 / kTileH), ty1_(y1 / kTileH) {
        // Depth is never below 0 (infinitely far), so 0 holds whatever the band holds.
        const size_t from = Index(0, ty0_), to = Index(0, ty1_ + 1);
        std::fill(c_.far.begin() + static_cast<std::ptrdiff_t>(from),
                  c_.far.begin() + static_cast<std::ptrdiff_t>(to), 0.0f);
        std::fill(c_.dirty.begin() + static_cast<std::ptrdiff_t>(from),
                  c_.dirty.begin() + static_cast<std::ptrdiff_t>(to), uint8_t{0});
    }
    bool Hidden(const RasterTriangle& tri, float nearest, int rowFrom, int rowTo) const {
        const float limit = nearest * kNearestMargin;
        const int tx0 = tri.minX / kTileW, tx1 = tri.maxX / kTileW;
        for (int ty = rowFrom / kTileH; ty <= rowTo / kTileH; ++ty) {
            const float* row = c_.far.data() + Index(0, ty);
            for (int tx = tx0; tx <= tx1; ++tx)
                if (row[tx] < limit) return false;
        }
        return true;
    }
    void Wrote(const RasterTriangle& tri, int rowFrom, int rowTo) {
        const int tx0 = tri.minX / kTileW, tx1 = tri.maxX / kTileW;
        uint32_t* list = c_.dirtyList.data() + Index(0, ty0_);
        for (int ty = rowFrom / kTileH; ty <= rowTo / kTileH; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx) {
                const size_t i = Index(tx, ty);
                if (c_.dirty[i]) continue;
                c_.dirty[i] = 1;
                list[dirtyCount_++] = static_cast<uint32_t>(i);
            }
    }
    void Refresh() {
        const uint32_t* list = c_.dirtyList.data() + Index(0, ty0_);
        for (size_t k = 0; k < dirtyCount_; ++k) {
            const size_t i = list[k];
            c_.dirty[i] = 0;
            const int ty = static_cast<int>(i / static_cast<size_t>(c_.tilesX));
            c_.far[i] = Farthest(static_cast<int>(i) - ty * c_.tilesX, ty);
        }
        dirtyCount_ = 0;
    }

private:
    size_t Index(int tx, int ty) const {
        return static_cast<size_t>(ty) * static_cast<size_t>(c_.tilesX) + static_cast<size_t>(tx);
    }
    float Farthest(int tx, int ty) const {
        using namespace lanes;
        const int x0 = tx * kTileW, x1 = std::min(t_.width, x0 + kTileW);
        const int y0 = ty * kTileH, y1 = std::min(y1_ + 1, y0 + kTileH);
        float least = INFINITY;
        for (int y = y0; y < y1; ++y) {
            const float* d = t_.depth + static_cast<size_t>(y) * static_cast<size_t>(t_.width);
            int x = x0;
            if (x1 - x0 == kTileW) {
                F4 m = Load<F4>(d + x);
                for (x += 4; x < x1; x += 4) {
                    const F4 v = Load<F4>(d + x);
                    m = Select(v < m, v, m);
                }
                least = std::min({least, m[0], m[1], m[2], m[3]});
            }
            for (; x < x1; ++x) least = std::min(least, d[x]);
        }
        return least;
    }

    CoarseDepth& c_;
    const RasterTarget& t_;
    int y1_, ty0_, ty1_;
    size_t dirtyCount_ = 0;
};

// A few bands per thread so one crowded band does not hold the others up; a whole number of
// coarse depth tiles high.
Bands BandsFor(int height) {
    int threads = ThreadsWanted();
    if (threads <= 1 || height < 32) return {std::max(1, height), 1};
    int rows = std::max(16, (height + threads * 4 - 1) / (threads * 4));
    rows = (rows + kTileH - 1) / kTileH * kTileH;
    return {rows, (height + rows - 1) / rows};
}

// Idle threads woken for each batch of jobs; the calling thread takes jobs too.
class Workers {
public:
    static Workers& Get() {
        static Workers w;
        return w;
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& th : threads_) th.join();
    }
    // Runs job(i) for every i in [0, jobs); returns when all have finished. A job that throws
    // stops the rest from starting and its error is thrown here. Jobs that run jobs of their own
    // run those on their own thread.
    // With `side`, the calling thread runs it first while the helpers start on the jobs.
    void Run(int jobs, FunctionRef<void(int)> job, const FunctionRef<void()>* side = nullptr) {
        int helpers = std::min(ThreadsWanted(), jobs) - 1;
        if (helpers <= 0 || insideJob_) {
            std::exception_ptr sideError;
            if (side) {
                try {
                    (*side)();
                } catch (...) {
                    sideError = std::current_exception();
                }
            }
            for (int i = 0; i < jobs; ++i) job(i);
            if (sideError) std::rethrow_exception(sideError);
            return;
        }
        std::lock_guard<std::mutex> one(runMutex_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (static_cast<int>(threads_.size()) < helpers) {
                const int index = static_cast<int>(threads_.size());
                threads_.emplace_back([this, index, seen = generation_] { Loop(index, seen); });
            }
            // Helpers past the count asked for stay asleep: a lower count is the count used.
            active_ = helpers;
            job_ = &job;
            jobs_ = jobs;
            next_.store(0);
            busy_ = helpers;
            error_ = nullptr;
            ++generation_;
        }
        wake_.notify_all();
        if (side) RunSide(*side);
        Take(job, jobs);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

private:
    // Jobs it runs of its own run on this thread, as a job's do; an error is kept like one.
    void RunSide(const FunctionRef<void()>& side) {
        insideJob_ = true;
        try {
            side();
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!error_) error_ = std::current_exception();
        }
        insideJob_ = false;
    }
    void Take(FunctionRef<void(int)> job, int jobs) {
        insideJob_ = true;
        try {
            for (int i = next_.fetch_add(1); i < jobs; i = next_.fetch_add(1)) job(i);
        } catch (...) {
            next_.store(jobs);
            std::lock_guard<std::mutex> lock(mutex_);
            if (!error_) error_ = std::current_exception();
        }
        insideJob_ = false;
    }
    void Loop(int index, uint64_t seen) {
        for (;;) {
            const FunctionRef<void(int)>* job = nullptr;
            int jobs = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock,
                           [&] { return stop_ || (generation_ != seen && index < active_); });
                if (stop_) return;
                seen = generation_;
                job = job_;
                jobs = jobs_;
            }
            Take(*job, jobs);
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }

    static inline thread_local bool insideJob_ = false;
    std::exception_ptr error_;
    std::mutex runMutex_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const FunctionRef<void(int)>* job_ = nullptr;
    int jobs_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    int active_ = 0;  // helpers 0 .. active_-1 take part in the current batch
    uint64_t generation_ = 0;
    bool stop_ = false;
};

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
    if (!t.batch) {
        RasterBatch local;
        RasterTarget now = t;
        now.batch = &local;
        DrawTriangle(now, a, b, c, mode);
        Flush(now);
        return;
    }
    RasterBatch& batch = *t.batch;
    const float n = t.nearPlane;
    bool ia = a.p.z >= n, ib = b.p.z >= n, ic = c.p.z >= n;
    if (!ia && !ib && !ic) return;
    uint32_t m = ModeIndex(batch, mode);
    if (ia && ib && ic) {
        uint32_t i0 = AddVertex(batch, Project(t, a));
        uint32_t i1 = AddVertex(batch, Project(t, b));
        uint32_t i2 = AddVertex(batch, Project(t, c));
        Record(t, batch, i0, i1, i2, m);
        return;
    }
    RecordClipped(t, batch, a, b, c, m);
}

void DrawIndexed(const RasterTarget& t, const ViewVertex* vertices, size_t vertexCount,
                 const uint32_t* indices, size_t indexCount, const DrawMode& mode) {
    if (!t.batch) {
        RasterBatch local;
        RasterTarget now = t;
        now.batch = &local;
        DrawIndexed(now, vertices, vertexCount, indices, indexCount, mode);
        Flush(now);
        return;
    }
    RasterBatch& batch = *t.batch;
    const float n = t.nearPlane;
    uint32_t m = ModeIndex(batch, mode);
    std::vector<uint32_t>& remap = batch.remap;
    remap.assign(vertexCount, UINT32_MAX);
    auto projected = [&](uint32_t i) {
        if (remap[i] == UINT32_MAX) remap[i] = AddVertex(batch, Project(t, vertices[i]));
        return remap[i];
    };
    for (size_t k = 0; k + 2 < indexCount; k += 3) {
        const ViewVertex& a = vertices[indices[k]];
        const ViewVertex& b = vertices[indices[k + 1]];
        const ViewVertex& c = vertices[indices[k + 2]];
        // Back faces: the outward normal points away from the eye at the origin.
        if (Vector3::Dot(Vector3::Cross(b.p - a.p, c.p - a.p), a.p) >= 0) continue;
        bool ia = a.p.z >= n, ib = b.p.z >= n, ic = c.p.z >= n;
        if (ia && ib && ic) {
            uint32_t i0 = projected(indices[k]), i1 = projected(indices[k + 1]);
            uint32_t i2 = projected(indices[k + 2]);
            Record(t, batch, i0, i1, i2, m);
        } else if (ia || ib || ic) {
            RecordClipped(t, batch, a, b, c, m);
        }
    }
}

void Flush(const RasterTarget& t, RasterBatch* const* batches, size_t count,
           const RowsFn* before, const RowsFn* after) {
    size_t total = 0;
    for (size_t b = 0; b < count; ++b) total += batches[b]->triangles.size();
    const Bands bands = BandsFor(t.height);
    // Per calling thread, bound here so the band threads reach the caller's.
    thread_local CoarseDepth coarseOfThread;
    CoarseDepth& coarse = coarseOfThread;
    if (total > 0) coarse.Size(t.width, t.height);
    // Fills a triangle's rows [rowFrom, rowTo] unless the coarse depth shows them hidden.
    auto fillUnlessHidden = [&](BandDepth& depth, int& filled, const RasterBatch& batch,
                                const RasterTriangle& tri, int rowFrom, int rowTo) {
        const DrawMode& mode = batch.modes[tri.mode];
        if (mode.depthTest && g_shortcuts) {
            const float nearest = std::max({batch.vertices[tri.v[0]].iz,
                                            batch.vertices[tri.v[1]].iz,
                                            batch.vertices[tri.v[2]].iz});
            if (depth.Hidden(tri, nearest, rowFrom, rowTo)) return;
        }
        Fill(t, batch, tri, rowFrom, rowTo);
        if (mode.depthWrite) depth.Wrote(tri, rowFrom, rowTo);
        if (++filled % kRefreshEvery == 0) depth.Refresh();
    };
    if (bands.count == 1) {
        if (before) (*before)(0, t.height);
        if (total > 0) {
            BandDepth depth(coarse, t, 0, t.height - 1);
            int filled = 0;
            for (size_t b = 0; b < count; ++b)
                for (const RasterTriangle& tri : batches[b]->triangles)
                    fillUnlessHidden(depth, filled, *batches[b], tri, tri.minY, tri.maxY);
        }
        if (after) (*after)(0, t.height);
    } else if (total == 0) {
        if (before || after)
            Workers::Get().Run(bands.count, [&](int band) {
                const int y0 = band * bands.rows, y1 = std::min(t.height, y0 + bands.rows);
                if (before) (*before)(y0, y1);
                if (after) (*after)(y0, y1);
            });
    } else {
        // Each band gets the triangles that reach it, in the order drawn.
        struct Ref {
            uint32_t batch, triangle;
        };
        // Scratch of this call only; per calling thread, so renders on two threads never share
        // it. Bound here: the band threads must reach the caller's, not their own.
        struct Scratch {
            std::vector<uint32_t> starts, fill;
            std::vector<Ref> lists;
            std::vector<int> bandOf, order;
        };
        thread_local Scratch scratch;
        std::vector<uint32_t>& starts = scratch.starts;
        std::vector<uint32_t>& fill = scratch.fill;
        std::vector<Ref>& lists = scratch.lists;
        // The band of each row, looked up: a division per triangle end costs more than the
        // rest of the sorting.
        std::vector<int>& bandOf = scratch.bandOf;
        bandOf.resize(static_cast<size_t>(t.height));
        for (int y = 0; y < t.height; ++y) bandOf[static_cast<size_t>(y)] = y / bands.rows;
        starts.assign(static_cast<size_t>(bands.count) + 1, 0);
        for (size_t b = 0; b < count; ++b)
            for (const RasterTriangle& tri : batches[b]->triangles) {
                const int last = bandOf[static_cast<size_t>(tri.maxY)];
                for (int band = bandOf[static_cast<size_t>(tri.minY)]; band <= last; ++band)
                    ++starts[static_cast<size_t>(band) + 1];
            }
        for (int band = 0; band < bands.count; ++band)
            starts[static_cast<size_t>(band) + 1] += starts[static_cast<size_t>(band)];
        fill.assign(starts.begin(), starts.end() - 1);
        lists.resize(starts.back());
        for (size_t b = 0; b < count; ++b) {
            const std::vector<RasterTriangle>& tris = batches[b]->triangles;
            for (size_t i = 0; i < tris.size(); ++i) {
                const int last = bandOf[static_cast<size_t>(tris[i].maxY)];
                for (int band = bandOf[static_cast<size_t>(tris[i].minY)]; band <= last; ++band)
                    lists[fill[static_cast<size_t>(band)]++] = {static_cast<uint32_t>(b),
                                                                static_cast<uint32_t>(i)};
            }
        }
        // Busiest bands first, so the threads do not wait at the end on a crowded band that
        // happened to be taken last. Bands do not overlap, so their order leaves the picture.
        std::vector<int>& order = scratch.order;
        order.resize(static_cast<size_t>(bands.count));
        for (int band = 0; band < bands.count; ++band) order[static_cast<size_t>(band)] = band;
        auto load = [&](int band) {
            return starts[static_cast<size_t>(band) + 1] - starts[static_cast<size_t>(band)];
        };
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return load(a) != load(b) ? load(a) > load(b) : a < b;
        });
        Workers::Get().Run(bands.count, [&](int job) {
            const int band = order[static_cast<size_t>(job)];
            const int y0 = band * bands.rows, y1 = std::min(t.height, y0 + bands.rows) - 1;
            if (before) (*before)(y0, y1 + 1);
            BandDepth depth(coarse, t, y0, y1);
            int filled = 0;
            const uint32_t first = starts[static_cast<size_t>(band)],
                           end = starts[static_cast<size_t>(band) + 1];
            auto triangleAt = [&](uint32_t k) -> const RasterTriangle& {
                return batches[lists[k].batch]->triangles[lists[k].triangle];
            };
            for (uint32_t k = first; k < end; ++k) {
                // A band's triangles lie all over the recorded batches: what the ones a few
                // ahead read is fetched while this one is filled.
                if (k + 8 < end) __builtin_prefetch(&triangleAt(k + 8));
                if (k + 4 < end) {
                    const RasterBatch& next = *batches[lists[k + 4].batch];
                    const RasterTriangle& ahead = next.triangles[lists[k + 4].triangle];
                    for (uint32_t v : ahead.v) __builtin_prefetch(&next.vertices[v]);
                }
                const RasterBatch& batch = *batches[lists[k].batch];
                const RasterTriangle& tri = batch.triangles[lists[k].triangle];
                fillUnlessHidden(depth, filled, batch, tri, std::max(tri.minY, y0),
                                 std::min(tri.maxY, y1));
            }
            if (after) (*after)(y0, y1 + 1);
        });
    }
    for (size_t b = 0; b < count; ++b) batches[b]->Clear();
}

void Flush(const RasterTarget& t) {
    if (t.batch) Flush(t, &t.batch, 1);
}

void ForEachJob(int jobs, FunctionRef<void(int)> job, const FunctionRef<void()>* side) {
    Workers::Get().Run(jobs, job, side);
}

void ForBands(int height, FunctionRef<void(int, int)> fn) {
    const Bands bands = BandsFor(height);
    if (bands.count == 1) {
        fn(0, height);
        return;
    }
    Workers::Get().Run(bands.count, [&](int band) {
        int y0 = band * bands.rows;
        fn(y0, std::min(height, y0 + bands.rows));
    });
}

bool PixelShortcuts() {
    return g_shortcuts;
}

void SetPixelShortcuts(bool on) {
    g_shortcuts = on;
}

int RasterThreads() {
    return ThreadsWanted();
}

void SetRasterThreads(int threads) {
    g_threads = std::clamp(threads, 1, 64);
}

}  // namespace engine::detail
