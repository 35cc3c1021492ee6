#pragma once
// One frame's picture: every enabled camera with a target renders into it (by depth), then the
// screen camera, world labels and the interface render into the screen picture. The window
// shows that picture; with no window the same picture can be saved (screenshots, tests).

#include <memory>
#include <string>

#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"

namespace engine {

class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws a frame with this renderer's own state (see SceneRenderer).
    RenderStats Render(RenderTexture& screen);

    // Registers the render components with the template registry; reads nothing, so it cannot
    // fail on bad content. Harmless to call again.
    static void RegisterTypes();
    // RegisterTypes, then reads content/engine/render.json (lighting and sprites). Harmless to
    // call again; throws ContentError on bad data.
    static void Setup();
    // Draws with the calling thread's renderer (with a fresh one when called inside its frame).
    static RenderStats RenderFrame(RenderTexture& screen);
    // Renders a frame at the screen size (Screen.h) and writes it as a PNG.
    static bool SaveScreenshot(const std::string& path);

private:
    struct State;
    std::unique_ptr<State> state_;
    bool drawing_ = false;
};

}  // namespace engine
