#pragma once
// An OpenGL 3.3 core context made through SDL, for a window of ours or for a hidden window of
// its own (tests and benchmarks). It knows whether the GL it got is drawn by the graphics card
// or by a rasteriser on the processor, on which the software path is the faster.

#include <memory>
#include <string>

namespace engine {

class GlContext {
public:
    // For an SDL window made with SDL_WINDOW_OPENGL (as a void*, so SDL stays private). Null,
    // with the reason, when no 3.3 core context can be made.
    static std::unique_ptr<GlContext> ForWindow(void* sdlWindow, std::string& why);
    // A hidden window of its own with a context; starts SDL's video for as long as it lives.
    static std::unique_ptr<GlContext> Hidden(int width, int height, std::string& why);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    const std::string& RendererName() const { return renderer_; }
    const std::string& Version() const { return version_; }
    // Drawn on the processor (llvmpipe, softpipe, SwiftShader, the generic software renderer).
    bool IsSoftware() const { return IsSoftwareRenderer(renderer_); }
    static bool IsSoftwareRenderer(const std::string& rendererName);

    void MakeCurrent();
    // Vsync on or off; false when the driver refuses.
    bool SetVsync(bool on);
    void Swap();
    void* SdlWindow() const { return window_; }

    // Asks SDL for 3.3 core before a window is made (some systems need it then).
    static void RequestCoreProfile();

private:
    GlContext() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsWindow_ = false;
    std::string renderer_, version_;
};

}  // namespace engine
