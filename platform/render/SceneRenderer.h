#pragma once
// Draws what a camera sees: the live mesh renderers (opaque first, nearest first, then
// see-through ones back to front), their floor shadows, particles, trails and lines, into a
// render texture whose size sets the aspect. Small spheres and capsules are drawn with coarser
// meshes; the pixels are filled over bands of the picture at once (detail/Raster.h).

#include <cstdint>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace engine {

namespace detail {
struct RasterTarget;
struct RasterBatch;
template <class Signature>
class FunctionRef;
// Takes a render's batches in the order they are to be filled.
using BatchSink = FunctionRef<void(const RasterTarget&, RasterBatch* const*, size_t)>;
// Work on the rows [y0, y1) of a picture.
using RowsFn = FunctionRef<void(int, int)>;
}  // namespace detail

struct RenderStats {
    int objects = 0;
    int64_t triangles = 0;  // triangles that reached the pixel stage
};

// Keeps its frame state (the recorded batches and the lists of a frame, sized by the largest
// frame seen so a steady frame allocates nothing) in the object: two renderers never share it.
// A renderer asked to draw while it is drawing (a picture needed inside a frame) draws that one
// with state of its own.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    RenderStats Render(const Camera& camera, RenderTexture& target);
    // The same, running after(y0, y1) on each band of rows once its pixels are final, on the
    // thread that filled them; it must touch only those rows of the target. `alongside`, if
    // given, runs on the calling thread while the band threads record the opaque objects, and
    // must leave alone what they read (renderers, materials, meshes, the render settings).
    RenderStats Render(const Camera& camera, RenderTexture& target, detail::RowsFn after,
                       const detail::FunctionRef<void()>* alongside = nullptr);
    // Records what the camera sees for a picture of this size and hands the batches to `fill`
    // instead of filling them (another rasteriser fills them); clearing is the caller's.
    RenderStats Record(const Camera& camera, int width, int height, detail::BatchSink fill);

private:
    RenderStats Draw(const Camera& camera, RenderTexture* target, int width, int height,
                     const detail::BatchSink* fill, const detail::RowsFn* after,
                     const detail::FunctionRef<void()>* alongside);

    struct State;
    std::unique_ptr<State> state_;
    bool drawing_ = false;
};

}  // namespace engine
