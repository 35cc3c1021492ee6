/*
 * Runs the window path end to end on a hidden 200 by 300 window: a rendered frame is read back,
 * and SDL events are followed through to behaviours, the quit request and key input. The fixture
 * picks the SDL drivers through the environment first, then sets up the engine and installs the
 * window on it. Tests queue events and run frames before looking at the outcome. The last test
 * needs no window and checks how window settings are read from a preference store, including the
 * fallback for bad values.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace engine {
namespace {

// Counts the application callbacks it receives, so a test can tell one delivery from two. Focus
// gains are ignored.
class Listener final : public Behaviour {
public:
    int pauses = 0, resumes = 0, focusLost = 0;
    void OnApplicationPause(bool paused) override { (paused ? pauses : resumes)++; }
    void OnApplicationFocus(bool focused) override {
        if (!focused) ++focusLost;
    }
};

// The offscreen video driver gives a real SDL window with no display, so the window system's
// whole path runs here; under a virtual X display (xvfb-run) set SF_TEST_VIDEO=x11 to use it.
class WindowTest : public testing::EngineTest {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SF_TEST_VIDEO");
        // Must be set before the window is installed, since SDL reads the driver choice when its
        // video subsystem starts.
        setenv("SDL_VIDEODRIVER", driver ? driver : "offscreen", 1);
        // Offscreen, SDL would present through the system's software GL, whose allocations the
        // leak checker reports as ours; SDL's own software renderer keeps the path the same.
        if (!driver) {
            setenv("SDL_RENDER_DRIVER", "software", 1);
            setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        }
        EngineTest::SetUp();
        WindowSettings s;
        s.width = 200;
        s.height = 300;
        s.hidden = true;
        s.vsync = false;
        // May be null when SDL cannot open a window, so each test that uses the fixture asserts on
        // it before going further.
        window = Window::Install(*engine, s);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Screen is reached through static calls, so it is reset here to keep this window's size
        // from reaching the next test.
        Screen::Reset();
    }
    static void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    Window* window = nullptr;
};

TEST_F(WindowTest, PresentsTheRenderedFrameAtTheWindowSize) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 300);
    GameObject& cg = GameObject::Create("Camera");
    cg.GetTransform().SetPosition({0, 0, -5});
    auto& cam = cg.AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::Black();
    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetLocalScale({2, 2, 2});
    auto& r = box.AddComponent<MeshRenderer>();
    r.SetMaterial(std::make_shared<Material>(Color::Red()));
    // Unlit, so the red that is read back does not depend on any light in the scene.
    r.GetMaterial().unlit = true;
    Frames(2);
    ASSERT_EQ(window->LastFrame().Width(), 200);
    // The centre of the 200 by 300 frame, where the box at the origin covers the black background.
    // Red above 0.9 therefore shows that the box was drawn, not just the clear colour.
    Color c = window->LastFrame().ReadPixel(100, 150);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.g, 0.1f);
    // The test never creates an Input itself, so finding one shows that it came with the engine
    // and window setup.
    EXPECT_NE(Input::Find(), nullptr);
}

TEST_F(WindowTest, MinimiseAndFocusReachBehavioursAndCloseQuits) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto& l = GameObject::Create("L").AddComponent<Listener>();
    Push(SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_WINDOWEVENT_MINIMIZED);  // a repeat is not a second pause
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_EQ(l.pauses, 1);
    EXPECT_EQ(l.focusLost, 1);
    Push(SDL_WINDOWEVENT_RESTORED);
    Frames(1);
    EXPECT_EQ(l.resumes, 1);
    EXPECT_FALSE(engine->QuitRequested());
    // Closing only raises the quit request; the engine object stays alive and can still be queried
    // after the frame.
    Push(SDL_WINDOWEVENT_CLOSE);
    Frames(1);
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(WindowTest, KeysFromTheWindowReachInput) {
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    e.key.keysym.sym = SDLK_w;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    Frames(2);  // read at the end of one frame, applied at the next input phase
    EXPECT_TRUE(Input::Find()->GetKey(KeyCode::W));
}

TEST(WindowSettingsTest, ThePlayersRendererAndViewCapComeFromThePreferenceStore) {
    LogCapture log;
    // The process id keeps test processes running at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sf_window_prefs_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block ends the store's life before the directory holding its file is removed.
        PreferenceStore store(dir / "prefs.json");
        PreferenceStore::SetCurrent(&store);
        // Read before anything is stored, so this covers the defaults for missing keys.
        WindowSettings fallback = WindowSettings::FromContent();
        EXPECT_EQ(fallback.renderer, RendererChoice::Auto);
        EXPECT_EQ(fallback.viewShortSide, FrameRenderer::kDefaultViewShortSide);
        // The two preferences are judged separately, so a bad one falls back without discarding
        // the other: "software" with -5 keeps the software renderer and takes a cap of 1080, while
        // "GL" with 1080 falls back to Auto and keeps its cap. A cap of 0 is accepted as it
        // stands, yet 100 is rejected, so the valid values are not one continuous range.
        struct Case {
            const char* renderer;
            int32_t cap;
            RendererChoice wantRenderer;
            int wantCap;
            bool warned;
        } cases[] = {{"gl", 720, RendererChoice::Gl, 720, false},
                     {"software", 0, RendererChoice::Software, 0, false},
                     {"auto", 4000, RendererChoice::Auto, 4000, false},
                     {"GL", 1080, RendererChoice::Auto, 1080, true},       // names are exact
                     {"software", -5, RendererChoice::Software, 1080, true},
                     {"software", 100, RendererChoice::Software, 1080, true},  // too small
                     {"", 9000, RendererChoice::Auto, 1080, true}};
        for (const Case& c : cases) {
            // Drops messages from earlier rows, so the warning check below sees only what this row
            // logged.
            log.Clear();
            store.SetString(WindowSettings::kRendererKey, c.renderer);
            store.SetInt(WindowSettings::kViewShortSideKey, c.cap);
            WindowSettings s = WindowSettings::FromContent();
            EXPECT_EQ(s.renderer, c.wantRenderer) << c.renderer << " " << c.cap;
            EXPECT_EQ(s.viewShortSide, c.wantCap) << c.renderer << " " << c.cap;
            EXPECT_EQ(log.Contains(LogLevel::Warning, "preference"), c.warned)
                << c.renderer << " " << c.cap;
        }
        // The current store is set by pointer, so it is cleared while the local store still
        // exists.
        PreferenceStore::SetCurrent(nullptr);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
