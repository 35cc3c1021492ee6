#pragma once
// The desktop window: an engine system that opens an SDL window, feeds its events to Input,
// tells behaviours about pause (minimised) and focus, freezes game time while it has no focus
// (when the player wants that), quits on close, toggles fullscreen on F11, and presents the
// frame. The frame is drawn through OpenGL 3.3 when a context drawn by the graphics card is to be
// had (or when asked for), else by the software renderer. The screen size (Screen.h) follows the
// window's drawable size in pixels, so high-DPI displays get full resolution.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/FrameRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Engine.h"

namespace engine {

class GlContext;
class GlFrameRenderer;

// Auto: GL when the context is drawn by the graphics card, the software path otherwise (a CPU
// rasteriser behind GL is slower than ours).
enum class RendererChoice { Auto, Gl, Software };

// "auto", "gl" or "software"; false for anything else.
bool ParseRendererChoice(const std::string& text, RendererChoice& out);

struct WindowSettings {
    std::string title = "Stickfire";
    int width = 540;  // window points; read from render.json "window" when present
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    // Kept off the screen (tests under a virtual display).
    bool hidden = false;
    // The 3D view is drawn with at most this many pixels on its short side and scaled to the
    // window; the interface stays at the window's resolution. 0: the window's resolution.
    int viewShortSide = FrameRenderer::kDefaultViewShortSide;
    RendererChoice renderer = RendererChoice::Auto;
    // Reads the "window" section of content/engine/render.json over these values, then the
    // player's choices in the preference store when one is open ("renderShortSide", and
    // "renderer": "auto", "gl" or "software").
    static WindowSettings FromContent();
    // The preference keys, and the range a short-side cap must be in (or 0).
    static constexpr const char* kViewShortSideKey = "renderShortSide";
    static constexpr const char* kRendererKey = "renderer";
    static constexpr int kMinViewShortSide = 240;
};

class Window final : public EngineSystem {
public:
    // Opens the window and adds it to the engine. Null when there is no display (none named in
    // the environment, or it cannot be opened), with the reason in NoDisplayReason(); the caller
    // then runs headless. SDL's invisible drivers are used only when SDL_VIDEODRIVER asks for one.
    static Window* Install(Engine& engine,
                           const WindowSettings& settings = WindowSettings::FromContent());
    static Window* Find();
    static const std::string& NoDisplayReason();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Events are read at the end of a frame, so Input applies them at the next input phase
    // whichever of the two systems was added first.
    void OnEndOfFrame() override;
    void OnRender() override;

    // Asked at each focus loss whether to freeze game time until focus returns; on when unset.
    void SetFreezeOnFocusLoss(std::function<bool()> wanted) { freezeWanted_ = std::move(wanted); }
    bool HoldsFocusFreeze() const { return focusFreeze_; }

    void SetFullscreen(bool on);
    bool IsFullscreen() const { return fullscreen_; }
    bool VsyncActive() const { return vsync_; }
    // "software" or the SDL render driver that presents the picture, or "opengl (<renderer>)".
    const std::string& PresentDriver() const { return driver_; }
    // True when frames are drawn through OpenGL.
    bool UsesGl() const { return gl_ != nullptr; }
    // The software path's last picture (empty on the GL path; ReadFrame reads either).
    const RenderTexture& LastFrame() const { return frame_; }
    void ReadFrame(RenderTexture& out);
    const FrameRenderer& Renderer() const { return frameRenderer_; }

private:
    Window();
    void UpdateScreenSize();
    void HandleWindowEvent(const void* sdlEvent);
    void SetFocusFreeze(bool frozen);

    void* window_ = nullptr;
    void* renderer_ = nullptr;
    void* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    float pixelScaleX_ = 1, pixelScaleY_ = 1;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool minimised_ = false;
    // The SDL subsystems this window started, and so ends.
    uint32_t subsystems_ = 0;
    std::function<bool()> freezeWanted_;
    // One counted freeze of game time, so a pause window's own freeze is never released here.
    bool focusFreeze_ = false;
    std::string driver_;
    RenderTexture frame_;
    FrameRenderer frameRenderer_;
    // The GL path: the renderer goes before its context.
    std::unique_ptr<GlContext> glContext_;
    std::unique_ptr<GlFrameRenderer> gl_;
};

}  // namespace engine
