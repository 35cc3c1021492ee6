/*
 * Makes an OpenGL 3.3 core context on an SDL window and checks the version that was really
 * obtained. Hidden opens a window itself, goes through ForWindow like any other caller and then
 * marks the window as owned, which tells the destructor to take down the window and SDL's video
 * too. A failure gives null with the reason in why, after undoing what was made so far.
 */
#include "platform/render/GlContext.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/render/detail/GlApi.h"

namespace engine {

void GlContext::RequestCoreProfile() {
    // SDL keeps these attributes for the next window and context made, so the reset drops whatever
    // was asked for earlier.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame is drawn in a framebuffer of our own and copied over, so the window's needs
    // no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

bool GlContext::IsSoftwareRenderer(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The name was lowered above, so entries added here must be lower case or they cannot match.
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer",
                            "gdi generic", "lavapipe"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

std::unique_ptr<GlContext> GlContext::ForWindow(void* sdlWindow, std::string& why) {
    RequestCoreProfile();
    auto* w = static_cast<SDL_Window*>(sdlWindow);
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Looked up through SDL because the version must be known before the function table is loaded.
    // It reads the context that SDL_GL_CreateContext has just made current.
    auto getString =
        reinterpret_cast<decltype(&::glGetString)>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* r = getString ? getString(GL_RENDERER) : nullptr;
    const GLubyte* v = getString ? getString(GL_VERSION) : nullptr;
    int major = 0, minor = 0;
    if (v) std::sscanf(reinterpret_cast<const char*>(v), "%d.%d", &major, &minor);
    // "4.6" gives 46 and passes, "2.1" gives 21 and fails. A missing or unreadable string leaves 0
    // and fails too, so v is not null below.
    if (major * 10 + minor < 33) {
        SDL_GL_DeleteContext(ctx);
        why = std::string("the OpenGL context offered is older than 3.3: ") +
              (v ? reinterpret_cast<const char*>(v) : "no version");
        return nullptr;
    }
    auto self = std::unique_ptr<GlContext>(new GlContext());
    self->window_ = w;
    self->context_ = ctx;
    self->renderer_ = r ? reinterpret_cast<const char*>(r) : "unknown";
    self->version_ = reinterpret_cast<const char*>(v);
    return self;
}

std::unique_ptr<GlContext> GlContext::Hidden(int width, int height, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    RequestCoreProfile();
    SDL_Window* w = SDL_CreateWindow("Stickfire GL", SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, std::max(1, width),
                                     std::max(1, height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // On failure ForWindow has removed its context but not the window, which is still ours to
    // destroy here.
    std::unique_ptr<GlContext> self = ForWindow(w, why);
    if (!self) {
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    self->ownsWindow_ = true;
    return self;
}

GlContext::~GlContext() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (ownsWindow_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

bool GlContext::SetVsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void GlContext::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace engine
