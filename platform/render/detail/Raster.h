#pragma once
// The triangle rasteriser behind SceneRenderer: view-space triangles in, clipped at the near
// plane, projected and recorded; Flush then fills them with a per-pixel depth test, in the
// order drawn, over horizontal bands of the picture at once. Each pixel sees the same triangles
// in the same order whatever the number of bands, so the picture does not depend on it.
// Internal to platform/render.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace engine::detail {

// A callable passed down by reference, so handing it to the band threads neither copies nor
// allocates; what it refers to must outlive the call.
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(F&& f)
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(args)...);
          }) {}
    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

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
    Vector3 p;  // view space: x right, y up, z forward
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
    bool operator==(const DrawMode&) const = default;
};

// A projected vertex; colour and the pattern position are divided by view depth so they
// interpolate correctly in perspective.
struct ScreenVertex {
    double x, y;
    float iz;
    float r, g, b, a;
    float lx, ly, lz;
};

// A triangle waiting to be filled: vertices wound one way, its pixel box inside the picture.
struct RasterTriangle {
    uint32_t v[3];
    uint32_t mode;
    int minX, maxX, minY, maxY;
};

// What a render has drawn so far. Kept between renders so its storage is reused.
struct RasterBatch {
    std::vector<ScreenVertex> vertices;
    std::vector<RasterTriangle> triangles;
    std::vector<DrawMode> modes;
    std::vector<uint32_t> remap;  // mesh vertex to projected vertex, for DrawIndexed
    void Clear() {
        vertices.clear();
        triangles.clear();
        modes.clear();
    }
};

struct RasterTarget {
    uint32_t* color = nullptr;
    float* depth = nullptr;
    int width = 0, height = 0;
    float fx = 1, fy = 1, cx = 0, cy = 0;
    float nearPlane = 0.1f;
    int64_t* triangleCounter = nullptr;
    // Where triangles are recorded until Flush; with none each is filled as it is drawn.
    RasterBatch* batch = nullptr;
};

void DrawTriangle(const RasterTarget& t, const ViewVertex& a, const ViewVertex& b,
                  const ViewVertex& c, const DrawMode& mode);
// Index triples into `vertices`; faces turned away from the eye at the origin are skipped.
// Vertices shared by triangles are projected once.
void DrawIndexed(const RasterTarget& t, const ViewVertex* vertices, size_t vertexCount,
                 const uint32_t* indices, size_t indexCount, const DrawMode& mode);
// Work on the rows [y0, y1) of a picture.
using RowsFn = FunctionRef<void(int, int)>;

// Fills everything recorded in the target's batch, then empties it.
void Flush(const RasterTarget& t);
// The same for several batches, one after the other in this order. Each band of rows runs
// `before` on its rows (if given), fills them, then runs `after` (if given), all on one thread:
// clearing and post-processing a band while it is in that processor's cache is cheaper than
// a pass over the whole picture each.
void Flush(const RasterTarget& t, RasterBatch* const* batches, size_t count,
           const RowsFn* before = nullptr, const RowsFn* after = nullptr);
// Runs job(i) for every i in [0, jobs), several at once; returns when all are done. `side`, if
// given, runs on the calling thread meanwhile (before it takes jobs too); an error from it is
// thrown here once the jobs are done, as is one from a job (which stops the rest starting).
void ForEachJob(int jobs, FunctionRef<void(int)> job, const FunctionRef<void()>* side = nullptr);

// Runs fn(y0, y1) over bands of rows [y0, y1) covering [0, height), several at once. fn must
// touch only its own rows.
void ForBands(int height, FunctionRef<void(int, int)> fn);
// Threads that fill bands (1: all on the calling thread). Starts at the processor count, at most 8.
int RasterThreads();
void SetRasterThreads(int threads);

// The software path's shortcuts (four pixels at a time, the coarse depth, one-colour interface
// patches filled as such); on unless turned off. Off, every pixel goes the one-pixel way, which
// must give the same picture: tests compare the two.
bool PixelShortcuts();
void SetPixelShortcuts(bool on);

// Smooth 3D value noise in [0, 1].
float ValueNoise(Vector3 p);

}  // namespace engine::detail
