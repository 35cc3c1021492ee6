/*
 * Opens the game's window through SDL and shows each frame in it, drawn either by OpenGL or on the
 * processor and uploaded as a texture. Install settles the display, driver and renderer, steps
 * down when a choice fails, and hands the finished Window to the engine. After that OnEndOfFrame
 * drains events, keeps size, pause and focus up to date and feeds Input, while OnRender draws at
 * the current screen size. Once Install succeeds exactly one of gl_ and renderer_ is set, and the
 * other methods branch on gl_.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlFrameRenderer.h"

namespace engine {

namespace {
// Does not own the window, which the engine holds. It is set as the last step of Install and
// cleared by the destructor.
Window* g_window = nullptr;
std::string g_noDisplayReason;

// A variable that exists but is empty counts as unset.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Drivers that draw where nobody sees: a game on one would spend a core on an invisible window.
bool Invisible(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

Window* NoDisplay(std::string reason) {
    g_noDisplayReason = std::move(reason);
    return nullptr;
}

// The open preference store, or none (tools, tests).
const PreferenceStore* OpenStore() {
    // A logic_error from Current is taken to mean that no store is open, which is a normal state
    // here; other exceptions pass through.
    try {
        return &PreferenceStore::Current();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// The player's choices over the content's. A value out of range is logged and ignored.
void ReadPreferences(WindowSettings& s) {
    const PreferenceStore* store = OpenStore();
    if (!store) return;
    if (store->HasKey(WindowSettings::kRendererKey)) {
        const std::string v = store->GetString(WindowSettings::kRendererKey, "");
        if (!ParseRendererChoice(v, s.renderer))
            Log::Warning(std::string("preference ") + WindowSettings::kRendererKey +
                         " must be auto, gl or software; the default is used");
    }
    if (store->HasKey(WindowSettings::kViewShortSideKey)) {
        // The fallback of -1 lies outside both accepted cases, so it would be reported like any
        // other bad value. Zero is allowed apart from the range.
        const int32_t v = store->GetInt(WindowSettings::kViewShortSideKey, -1);
        if (v == 0 || (v >= WindowSettings::kMinViewShortSide && v <= 8192))
            s.viewShortSide = v;
        else
            Log::Warning(std::string("preference ") + WindowSettings::kViewShortSideKey +
                         " must be 0 or a whole number from " +
                         std::to_string(WindowSettings::kMinViewShortSide) +
                         " to 8192; the default is used");
    }
}
}  // namespace

// Accepts the exact lower-case words only. On false the output keeps its value, so a bad
// preference leaves the content's choice or the default in place.
bool ParseRendererChoice(const std::string& text, RendererChoice& out) {
    if (text == "auto") {
        out = RendererChoice::Auto;
    } else if (text == "gl") {
        out = RendererChoice::Gl;
    } else if (text == "software") {
        out = RendererChoice::Software;
    } else {
        return false;
    }
    return true;
}

static void ReadWindowSection(const Json& w, WindowSettings& s);

// The order gives the precedence: defaults, then the content's window section, then the player's
// preferences. Bad content throws, while a bad preference is only logged.
WindowSettings WindowSettings::FromContent() {
    WindowSettings s;
    if (Resources::Exists("engine/render.json")) {
        Json j = Resources::LoadJson("engine/render.json");
        if (j.contains("window")) ReadWindowSection(j["window"], s);
    }
    ReadPreferences(s);
    return s;
}

static void ReadWindowSection(const Json& w, WindowSettings& s) {
    const std::string file = "engine/render.json";
    auto size = [&](const char* field, int& out) {
        if (!w.contains(field)) return;
        // The type is tested before the value is read, so a text or a fraction gets this message
        // too. The limits 64 and 8192 are themselves allowed, and a missing field keeps its
        // default.
        if (!w[field].is_number_integer() || w[field].get<int>() < 64 || w[field].get<int>() > 8192)
            throw ContentError(file + ": window." + field +
                               " must be a whole number from 64 to 8192");
        out = w[field].get<int>();
    };
    size("width", s.width);
    size("height", s.height);
    if (w.contains("vsync")) {
        if (!w["vsync"].is_boolean())
            throw ContentError(file + ": window.vsync must be true or false");
        s.vsync = w["vsync"].get<bool>();
    }
    if (w.contains("title")) {
        if (!w["title"].is_string()) throw ContentError(file + ": window.title must be a text");
        s.title = w["title"].get<std::string>();
    }
}

Window* Window::Find() {
    return g_window;
}

const std::string& Window::NoDisplayReason() {
    return g_noDisplayReason;
}

// Returns the window already open, if any, and ignores the new settings in that case. Failing to
// get a display is not an error here: the result is null, the reason is kept for NoDisplayReason,
// and the subsystems started so far are shut down again.
Window* Window::Install(Engine& engine, const WindowSettings& settings) {
    if (g_window) return g_window;
    g_noDisplayReason.clear();
    // A driver named in the environment is taken as given: it skips both the display check and the
    // refusal of invisible drivers, so tests can run on the dummy one.
    const bool driverChosen = EnvSet("SDL_VIDEODRIVER");
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    if (!driverChosen) {
        if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
            return NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        // With X alone, probing Wayland only prints its client library's complaints.
        if (!EnvSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
#endif
    // Set before video starts. With high-density drawing on, the drawable can have more pixels
    // than the window has points, which is why UpdateScreenSize keeps a scale.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return NoDisplay(SDL_GetError());
    if (!driverChosen && Invisible(SDL_GetCurrentVideoDriver())) {
        // Put together before the quit, because the driver's name comes from the running video
        // subsystem.
        std::string reason =
            std::string("only the ") + SDL_GetCurrentVideoDriver() + " video driver is available";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return NoDisplay(std::move(reason));
    }
    // Pads are welcome, not needed: the window opens without them.
    const Uint32 subsystems =
        SDL_INIT_VIDEO |
        (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? SDL_INIT_GAMECONTROLLER : 0);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Left alone, GL is tried only on a display someone sees: SDL's invisible drivers (tests)
    // would only find a rasteriser on the processor.
    const bool tryGl = settings.renderer == RendererChoice::Gl ||
                       (settings.renderer == RendererChoice::Auto &&
                        !Invisible(SDL_GetCurrentVideoDriver()));
    if (tryGl) {
        flags |= SDL_WINDOW_OPENGL;
        // SDL chooses the window's pixel format from these attributes, so they must be set before
        // the window is created.
        GlContext::RequestCoreProfile();
    }
    SDL_Window* w =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (!w && tryGl) {
        // Clearing the flag does more than allow a second try: the GL setup further down tests the
        // same flag and is skipped for a plain window.
        flags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
        w = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    }
    if (!w) {
        // Copied before the shutdown, since later SDL calls may replace the error text.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(subsystems);
        return NoDisplay(std::move(reason));
    }
    // From here the destructor releases whatever has been stored in the object, so each resource
    // is assigned as soon as it exists.
    auto self = std::unique_ptr<Window>(new Window());
    self->window_ = w;
    self->fullscreen_ = settings.fullscreen;
    self->subsystems_ = subsystems;
    self->frameRenderer_.SetViewShortSideCap(settings.viewShortSide);
    if ((flags & SDL_WINDOW_OPENGL) != 0) {
        std::string why;
        self->glContext_ = GlContext::ForWindow(w, why);
        // Only the automatic choice turns down an OpenGL that runs on the processor; an explicit
        // request for GL keeps it.
        if (self->glContext_ && settings.renderer == RendererChoice::Auto &&
            self->glContext_->IsSoftware()) {
            why = "OpenGL is drawn on the processor (" + self->glContext_->RendererName() + ")";
            self->glContext_.reset();
        }
        if (self->glContext_) {
            // The context is dropped when its frame renderer cannot be made, so gl_ being set
            // always means that glContext_ is too.
            self->gl_ = GlFrameRenderer::Create(why);
            if (!self->gl_) self->glContext_.reset();
        }
        if (self->gl_) {
            // Records whether vsync was really obtained, not just asked for. When it is not wanted
            // it is switched off explicitly rather than left at the driver's default.
            self->vsync_ = settings.vsync && self->glContext_->SetVsync(true);
            if (!settings.vsync) self->glContext_->SetVsync(false);
            self->driver_ = "opengl (" + self->glContext_->RendererName() + ")";
        } else {
            (settings.renderer == RendererChoice::Gl ? Log::Warning : Log::Info)(
                "drawing with the software renderer: " + why);
            // SDL's own renderers want the context attributes they ask for themselves.
            SDL_GL_ResetAttributes();
        }
    }
    // Reached when GL was not tried or did not work out. An accelerated presenter is tried first,
    // then SDL's software one, which is asked for without vsync; the renderer's own report then
    // decides vsync_.
    if (!self->gl_) {
        Uint32 rflags =
            SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, rflags);
        if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        if (!r) {
            std::string reason = std::string("no window renderer: ") + SDL_GetError();
            self->subsystems_ = 0;  // quit below, once
            self.reset();
            SDL_QuitSubSystem(subsystems);
            return NoDisplay(std::move(reason));
        }
        self->renderer_ = r;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) == 0) {
            self->driver_ = info.name ? info.name : "unknown";
            self->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        }
    }
    // Needs gl_ or renderer_ in place, because it asks one of them for the size. It also has to
    // come before the log line below, which reads Screen.
    self->UpdateScreenSize();
    Input::Install(engine);
    const std::string how =
        self->gl_ ? "drawn through " + self->driver_
                  : "drawn by the software renderer" +
                        (settings.viewShortSide > 0
                             ? " (3D view at most " + std::to_string(settings.viewShortSide) +
                                   " pixels on its short side)"
                             : std::string()) +
                        ", presented by " + self->driver_;
    Log::Info("window " + std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height()) +
              " " + how + (self->vsync_ ? " with vsync" : ""));
    g_window = &engine.AddSystem(std::move(self));
    return g_window;
}

Window::Window() = default;

// The order matters: the GL renderer goes while its context lives, the context and the SDL
// renderer go before the window, and the subsystems go last. Lifting the freeze first keeps game
// time from staying stopped after the window is gone.
Window::~Window() {
    SetFocusFreeze(false);
    gl_.reset();
    glContext_.reset();
    if (texture_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
    if (renderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
    if (g_window == this) g_window = nullptr;
}

// Sets Screen to the drawable size and derives the factors for mouse positions: 1600 pixels across
// a window of 800 points gives 2.0. If no positive size is reported, the last known values stay.
void Window::UpdateScreenSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (gl_)
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &pw, &ph);
    else
        SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(renderer_), &pw, &ph);
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
    if (pw <= 0 || ph <= 0) return;
    pixelScaleX_ = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    pixelScaleY_ = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    Screen::SetSize(pw, ph);
}

// fullscreen_ changes only when SDL accepts the switch, so the next F11 toggles from the real
// state.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_),
                                on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    UpdateScreenSize();
}

// Pause messages are sent only when minimised_ changes, so repeated events do not repeat them.
// Maximising counts as a way out of the minimised state, just as restoring does.
void Window::HandleWindowEvent(const void* ev) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    Engine& engine = Engine::Get();
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_) engine.SendApplicationPause(true);
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimised_) engine.SendApplicationPause(false);
            minimised_ = false;
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocusFreeze(false);
            engine.SendApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // With no freezeWanted_ callback, losing focus freezes time; with one, its answer
            // decides. In both focus cases the freeze is changed before the engine is told.
            if (!freezeWanted_ || freezeWanted_()) SetFocusFreeze(true);
            engine.SendApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            engine.Quit();
            break;
        default:
            break;
    }
}

// Pushes and pops must balance, so a call that changes nothing returns early. Two focus losses in
// a row push one freeze, and a single gain removes it.
void Window::SetFocusFreeze(bool frozen) {
    if (frozen == focusFreeze_) return;
    focusFreeze_ = frozen;
    if (frozen)
        Time::PushFreeze();
    else
        Time::PopFreeze();
}

// Drains all waiting events. Mouse positions are scaled inside the event before it reaches Input,
// so the game sees drawable pixels: at scale 2, a click at 300 arrives as 600. Window events and
// F11 are acted on here and still passed on.
void Window::OnEndOfFrame() {
    Input* input = Input::Find();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Engine::Get().Quit();
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(&e);
                break;
            case SDL_KEYDOWN:
                // Holding the key sends repeats, which are ignored so that one press toggles once.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
                break;
            case SDL_MOUSEMOTION:
                // Mouse events come in window points; the screen is in drawable pixels.
                e.motion.x = static_cast<Sint32>(static_cast<float>(e.motion.x) * pixelScaleX_);
                e.motion.y = static_cast<Sint32>(static_cast<float>(e.motion.y) * pixelScaleY_);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                e.button.x = static_cast<Sint32>(static_cast<float>(e.button.x) * pixelScaleX_);
                e.button.y = static_cast<Sint32>(static_cast<float>(e.button.y) * pixelScaleY_);
                break;
            default:
                break;
        }
        if (input) input->FeedSdlEvent(&e);
    }
}

// Under GL the pixels are read back from the renderer, which needs the context current; otherwise
// this copies the last frame drawn.
void Window::ReadFrame(RenderTexture& out) {
    if (gl_) {
        glContext_->MakeCurrent();
        gl_->ReadBack(out);
    } else {
        out = frame_;
    }
}

// Draws and presents one frame, or nothing while minimised. The GL path returns early; the other
// draws into frame_ and shows it through a streaming texture.
void Window::OnRender() {
    if (minimised_) return;
    int w = Screen::Width(), h = Screen::Height();
    if (gl_) {
        glContext_->MakeCurrent();
        gl_->Render(w, h);
        // The drawable is measured again at presentation, as it may differ from the size the frame
        // was rendered at. If it reports zero, the rendered size is used.
        int pw = 0, ph = 0;
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &pw, &ph);
        gl_->PresentTo(pw > 0 ? pw : w, ph > 0 ? ph : h);
        glContext_->Swap();
        return;
    }
    if (frame_.Width() != w || frame_.Height() != h) frame_.Resize(w, h);
    frameRenderer_.Render(frame_);
    auto* r = static_cast<SDL_Renderer*>(renderer_);
    // A texture has a fixed size, so it is replaced when the frame's size changes. If creation
    // fails, the null pointer skips the presentation and makes the next frame try again.
    if (!texture_ || textureW_ != w || textureH_ != h) {
        if (texture_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
        texture_ =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        textureW_ = w;
        textureH_ = h;
    }
    if (texture_) {
        // The pitch is w * 4 because the frame's rows are packed at four bytes per pixel, in the
        // same ARGB layout as the texture.
        SDL_UpdateTexture(static_cast<SDL_Texture*>(texture_), nullptr, frame_.Pixels(), w * 4);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, static_cast<SDL_Texture*>(texture_), nullptr, nullptr);
        SDL_RenderPresent(r);
    }
}

}  // namespace engine
