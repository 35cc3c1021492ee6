#pragma once
// The desktop window: an engine system that opens an SDL window, feeds its events to Input,
// tells behaviours about pause (minimised) and focus, freezes game time while it has no focus
// (when the player wants that), quits on close, toggles fullscreen on F11, and presents the
// frame the software renderer drew. The screen size (Screen.h) follows the
// window's drawable size in pixels, so high-DPI displays get full resolution.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/RenderTexture.h"
#include "platform/scene/Engine.h"

namespace engine {

struct WindowSettings {
    std::string title = "Stickfire";
    int width = 540;  // window points; read from render.json "window" when present
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    // Kept off the screen (tests under a virtual display).
    bool hidden = false;
    // Reads the "window" section of content/engine/render.json over these values.
    static WindowSettings FromContent();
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
    // "software" or the SDL render driver that presents the picture.
    const std::string& PresentDriver() const { return driver_; }
    const RenderTexture& LastFrame() const { return frame_; }

private:
    Window() = default;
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
};

}  // namespace engine
