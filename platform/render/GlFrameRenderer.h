#pragma once
// The frame through OpenGL 3.3 core: the same frame FrameRenderer draws (cameras with a target
// by depth, the screen camera, the vignette, world labels, the interface) from the same
// recorded scene, so lighting, fog, materials, dissolve, particles, lines, trails and shadows
// come out as the software path draws them; the GPU does the filling. Texts come from the same
// glyph cache, uploaded as textures. Needs its context current on the calling thread.
//
// Cameras with a target draw into a framebuffer of their own, and their picture is also read
// back into the target, so whatever reads its pixels sees them.

#include <memory>
#include <string>

#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"

namespace engine {

class GlFrameRenderer {
public:
    // Null, with the reason, when the functions or the shaders are not to be had.
    static std::unique_ptr<GlFrameRenderer> Create(std::string& why);
    ~GlFrameRenderer();
    GlFrameRenderer(const GlFrameRenderer&) = delete;
    GlFrameRenderer& operator=(const GlFrameRenderer&) = delete;

    // Draws a frame of this size into the renderer's own framebuffer.
    RenderStats Render(int width, int height);
    // Copies the last frame to the window's framebuffer, of this size in pixels.
    void PresentTo(int width, int height);
    // Reads the last frame back (tests; 0xFF alpha as the software path gives).
    void ReadBack(RenderTexture& out);
    // Waits until the GPU has drawn everything asked (benchmarks).
    void Finish();

private:
    GlFrameRenderer();
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
