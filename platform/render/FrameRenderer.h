#pragma once
// One frame's picture: every enabled camera with a target renders into it (by depth), then the
// screen camera, world labels and the interface render into the screen picture. The window
// shows that picture; with no window the same picture can be saved (screenshots, tests).
// A renderer may draw the screen camera's view at a lower resolution and scale it up to the
// screen before the interface is drawn, so the fill cost stays bounded on large windows while
// texts and panels stay crisp.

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

    // The screen camera's view is drawn with at most this many pixels on its short side and
    // scaled to the screen; 0 (the default) draws it at the screen's size.
    void SetViewShortSideCap(int pixels) { viewCap_ = pixels > 0 ? pixels : 0; }
    int ViewShortSideCap() const { return viewCap_; }
    // The size the screen camera's view was drawn at in the last frame.
    int ViewWidth() const { return viewW_; }
    int ViewHeight() const { return viewH_; }
    // The view size for a screen under a cap (0: no cap): the screen's size when it fits,
    // else scaled down keeping the aspect, never below one pixel.
    static void ViewSizeFor(int screenW, int screenH, int cap, int& viewW, int& viewH);
    // What a desktop window uses unless the player chooses otherwise.
    static constexpr int kDefaultViewShortSide = 1080;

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
    int viewCap_ = 0;
    int viewW_ = 0, viewH_ = 0;
};

}  // namespace engine
