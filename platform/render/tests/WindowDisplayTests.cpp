/*
 * Checks how a window behaves when SDL has no display to open, and how losing focus freezes game
 * time. The first test steers SDL through environment variables and expects installation to fail
 * cleanly with a reason. The others open a small hidden offscreen window, put window events into
 * SDL's queue and run frames so the engine handles them, then read the static freeze count in
 * Time. That count is shared with code outside the window, so the tests mix in freezes of their
 * own to prove that ownership is respected.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/render/Window.h"
#include "platform/testing/EngineFixture.h"

namespace engine {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the later setenv may invalidate the pointer getenv
        // returned. An empty optional means the variable was unset, so the destructor can tell
        // that apart from set but empty.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Held as a bare pointer, so the name must outlive the scope; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class WindowDisplayTest : public testing::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    // Only queues the event; nothing reacts until a later Frames call handles it.
    static void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    Window* OpenOffscreen() {
        // These stay set after the test ends, so the no-display test has to clear SDL_VIDEODRIVER
        // itself to be independent of test order.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        WindowSettings s;
        s.width = 64;
        s.height = 64;
        s.hidden = true;
        s.vsync = false;
        return Window::Install(*engine, s);
    }
};

// With no display the game must run headless, not draw into SDL's invisible drivers.
TEST_F(WindowDisplayTest, NoDisplayGivesNoWindowAndSaysWhy) {
    struct Case {
        const char* name;
        const char* display;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"nothing named", nullptr, "DISPLAY"},
        {"a display that is not there", ":987", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        // Else SDL's session-bus link would try to launch a bus for the made-up X display.
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        EXPECT_EQ(Window::Install(*engine, WindowSettings{}), nullptr);
        EXPECT_EQ(Window::Find(), nullptr);
        EXPECT_FALSE(Window::NoDisplayReason().empty());
        EXPECT_NE(Window::NoDisplayReason().find(c.reasonPart), std::string::npos)
            << Window::NoDisplayReason();
        // A failed install must also leave SDL's video subsystem shut down.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
}

// Focus loss holds one counted freeze of game time while the setting asks for it, and never
// releases a freeze it does not hold.
TEST_F(WindowDisplayTest, FocusLossFreezesGameTimeWhileWanted) {
    struct Case {
        const char* name;
        bool wanted;
        int otherFreezes;  // held by something else, e.g. a pause window
        int lostEvents;
        // Total freeze counts, not just the window's share: with one other freeze, losing focus
        // gives 1 + 1 = 2 and regaining it goes back to 1. Two losses in a row still add only one.
        int expWhileUnfocused, expAfterFocus;
    };
    const Case cases[] = {
        {"wanted", true, 0, 1, 1, 0},
        {"not wanted", false, 0, 1, 0, 0},
        {"a pause window froze it too", true, 1, 1, 2, 1},
        {"focus lost twice", true, 0, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroys the old engine before building the next; a plain assignment would construct the
        // new one while the old one was still alive.
        engine.reset();
        engine = std::make_unique<Engine>(Options());
        Window* window = OpenOffscreen();
        ASSERT_NE(window, nullptr) << SDL_GetError();
        bool wanted = c.wanted;
        window->SetFreezeOnFocusLoss([&wanted] { return wanted; });
        for (int i = 0; i < c.otherFreezes; ++i) Time::PushFreeze();
        for (int i = 0; i < c.lostEvents; ++i) Push(SDL_WINDOWEVENT_FOCUS_LOST);
        Frames(1);
        EXPECT_EQ(Time::FreezeCount(), c.expWhileUnfocused);
        EXPECT_EQ(Time::TimeScale() == 0, c.expWhileUnfocused > 0);
        Push(SDL_WINDOWEVENT_FOCUS_GAINED);
        Frames(1);
        EXPECT_EQ(Time::FreezeCount(), c.expAfterFocus);
        Push(SDL_WINDOWEVENT_FOCUS_GAINED);  // a repeat releases nothing more
        Frames(1);
        EXPECT_EQ(Time::FreezeCount(), c.expAfterFocus);
    }
}

TEST_F(WindowDisplayTest, FocusLossFreezesByDefaultAndAClosingWindowReleasesIt) {
    Window* window = OpenOffscreen();
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_TRUE(window->HoldsFocusFreeze());
    EXPECT_EQ(Time::FreezeCount(), 1);
    Time::PushFreeze();  // someone else's
    // The count is 2 here, one freeze from the window and one from the test. Closing must drop
    // just the window's, leaving 1 for the test to pop.
    engine.reset();      // closes the window
    EXPECT_EQ(Time::FreezeCount(), 1);
    Time::PopFreeze();
    engine = std::make_unique<Engine>(Options());
}

}  // namespace
}  // namespace engine
