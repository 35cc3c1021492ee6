#pragma once
// Draws what a camera sees: the live mesh renderers (opaque first, nearest first, then
// see-through ones back to front), their floor shadows, particles, trails and lines, into a
// render texture whose size sets the aspect. Small spheres and capsules are drawn with coarser
// meshes; the pixels are filled over bands of the picture at once (detail/Raster.h).

#include <cstdint>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace engine {

struct RenderStats {
    int objects = 0;
    int64_t triangles = 0;  // triangles that reached the pixel stage
};

class SceneRenderer {
public:
    static RenderStats Render(const Camera& camera, RenderTexture& target);
};

}  // namespace engine
