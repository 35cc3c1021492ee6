/*
 * Tests the input system from feeding to queries, without a window. A test feeds keys, axes,
 * pointers or hand-built SDL events, which sit in a queue until Frames(1) runs an input phase,
 * then it checks what the queries report for that frame. Checks therefore come after a Frames
 * call, and a second call shows what has expired. The expected values rest on the authored mapping
 * that Install loads, so changing those bindings or the dead zone can break tests here.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/testing/EngineFixture.h"

namespace engine {
namespace {

class InputTest : public testing::EngineTest {
protected:
    // The base SetUp runs before engine is dereferenced. Screen keeps its size in static members,
    // so without the reset an 800 by 600 size set by one test would carry over into the next in
    // the same process.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Reset();
        input = &Input::Install(*engine);
    }
    // Set from the reference Install returns; the fixture never deletes it.
    Input* input = nullptr;
};

TEST_F(InputTest, AuthoredMappingGivesStickFromKeysAndController) {
    struct Case {
        std::vector<KeyCode> keys;
        Vector2 axes;  // controller left stick as reported (y down)
        Vector2 expected;
    };
    // Two perpendicular directions give length 1, not 1.41, so each component is the square root
    // of 0.5, about 0.707.
    const float d = std::sqrt(0.5f);
    // The 0.6 case implies a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    const Case cases[] = {
        {{KeyCode::W}, {}, {0, 1}},
        {{KeyCode::Down}, {}, {0, -1}},
        {{KeyCode::A, KeyCode::W}, {}, {-d, d}},
        {{KeyCode::Right, KeyCode::D}, {}, {1, 0}},  // two keys of one action count once
        {{KeyCode::A, KeyCode::D}, {}, {0, 0}},
        {{}, {0.1f, 0.1f}, {0, 0}},  // inside the dead zone
        {{}, {0, -1}, {0, 1}},       // controller up is negative y
        {{}, {0.6f, 0}, {0.5f, 0}},  // rescaled from the dead zone's edge
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) input->FeedKey(k, true);
        // Both axes are fed in each case, zeros included, because a fed axis keeps its value and
        // would otherwise leak in from the case before.
        input->FeedAxis(GamepadAxis::LeftX, c.axes.x);
        input->FeedAxis(GamepadAxis::LeftY, c.axes.y);
        Frames(1);
        Vector2 s = input->StickDirection();
        EXPECT_NEAR(s.x, c.expected.x, 1e-4f) << "case " << (&c - cases);
        EXPECT_NEAR(s.y, c.expected.y, 1e-4f) << "case " << (&c - cases);
        // The releases need a frame of their own, so that the next case starts with no key held.
        for (KeyCode k : c.keys) input->FeedKey(k, false);
        Frames(1);
    }
}

TEST_F(InputTest, KeyAndTouchDownLastOneFrame) {
    EXPECT_FALSE(input->AnyKeyDown());
    input->FeedKey(KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(input->AnyKeyDown());
    EXPECT_TRUE(input->BackPressed());
    EXPECT_TRUE(input->GetKey(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(input->AnyKeyDown());
    EXPECT_FALSE(input->BackPressed());
    EXPECT_TRUE(input->GetKey(KeyCode::Escape));  // still held
    input->FeedKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_TRUE(input->GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input->AnyKeyDown());

    // A touch that goes down and up within one frame still counts.
    input->FeedPointer(PointerPhase::Down, 3, {10, 10});
    input->FeedPointer(PointerPhase::Up, 3, {10, 10});
    // Both changes are applied in one input phase. The touch stays listed as Ended for this frame
    // and is gone after the next.
    Frames(1);
    EXPECT_TRUE(input->AnyKeyDown());
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_FALSE(input->AnyKeyDown());
    EXPECT_EQ(input->TouchCount(), 0);

    // Escape was lifted earlier, so BackPressed can be true here only through the controller
    // button bound to Back.
    input->FeedButton(GamepadButton::B, true);
    Frames(1);
    EXPECT_TRUE(input->AnyKeyDown());
    EXPECT_TRUE(input->BackPressed());
}

TEST_F(InputTest, EveryKeyAndButtonHasAName) {
    // Starts at 1 to skip None. A key whose name the lookup doesn't know would come back as None
    // and fail the comparison.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << k;
    }
    EXPECT_EQ(KeyCodeName(KeyCode::Escape), "Escape");
    EXPECT_EQ(KeyCodeFromName("None"), KeyCode::None);
    GamepadButton b;
    // ASSERT ends the test on failure, before b, which has no initial value, is read.
    ASSERT_TRUE(GamepadButtonFromName("DPadRight", b));
    EXPECT_EQ(b, GamepadButton::DPadRight);
    EXPECT_FALSE(GamepadButtonFromName("Turbo", b));
}

TEST_F(InputTest, RebindingMovesAnActionToOtherKeys) {
    ASSERT_TRUE(input->Rebind("MoveUp", {KeyCode::I}));
    EXPECT_FALSE(input->Rebind("Jump", {KeyCode::Space}));
    input->FeedKey(KeyCode::W, true);
    Frames(1);
    EXPECT_EQ(input->StickDirection(), Vector2(0, 0));
    input->FeedKey(KeyCode::I, true);
    Frames(1);
    EXPECT_EQ(input->StickDirection(), Vector2(0, 1));
    // The controller's d-pad keeps its binding.
    input->FeedKey(KeyCode::I, false);
    input->FeedButton(GamepadButton::DPadUp, true);
    Frames(1);
    EXPECT_EQ(input->StickDirection(), Vector2(0, 1));
}

TEST_F(InputTest, BadMappingNamesFileEntryAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The fifth mapping has a valid MoveUp but is refused for lacking MoveDown. The sixth has no
    // actions either, yet its message must still name the dead zone.
    const Case cases[] = {
        {R"({"actions": {"MoveUp": {"keys": ["Wq"]}}})", "actions.MoveUp.keys"},
        {R"({"actions": {"MoveUp": {"keys": [3]}}})", "actions.MoveUp.keys"},
        {R"({"actions": {"Back": {"buttons": ["Z"]}}})", "actions.Back.buttons"},
        {R"({"actions": {"Back": {"key": ["Escape"]}}})", "actions.Back.key"},
        {R"({"actions": {"MoveUp": {"keys": ["W"]}}})", "actions.MoveDown"},
        {R"({"actions": {}, "stick": {"deadZone": 1.5}})", "stick.deadZone"},
        {R"({"acts": {}})", "actions"},
    };
    for (const Case& c : cases) {
        try {
            input->LoadMapping(Json::parse(c.json), "engine/input.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("engine/input.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
    // A rejected file leaves the bindings as they were.
    EXPECT_EQ(input->KeysOf("MoveUp"), (std::vector<KeyCode>{KeyCode::W, KeyCode::Up}));
}

TEST_F(InputTest, SdlEventsBecomeKeysAndFingers) {
    Screen::SetSize(800, 600);
    std::vector<PointerInput> seen;
    input->pointerChanged.AddListener([&](const PointerInput& p) { seen.push_back(p); });

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    input->FeedSdlEvent(&e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    input->FeedSdlEvent(&e);
    // The rest of the event is unchanged from the accepted click, so the source id alone decides
    // that it is dropped.
    e.button.which = SDL_TOUCH_MOUSEID;  // synthetic copy of a touch: ignored
    input->FeedSdlEvent(&e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 987654321;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    input->FeedSdlEvent(&f);
    Frames(1);

    EXPECT_TRUE(input->GetKeyDown(KeyCode::W));
    EXPECT_EQ(input->StickDirection(), Vector2(0, 1));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].pointerId, Input::MouseFinger);
    // SDL counts y from the top: 600 - 50 = 550.
    EXPECT_EQ(seen[0].position, Vector2(100, 550));  // y flipped to point up
    EXPECT_EQ(seen[1].pointerId, 1);
    // SDL touch positions are fractions of the window: 0.5 * 800 = 400 and (1 - 0.25) * 600 = 450.
    EXPECT_EQ(seen[1].position, Vector2(400, 450));

    // A held key repeats without a new down.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    e.key.repeat = 1;
    input->FeedSdlEvent(&e);
    f.type = SDL_FINGERMOTION;
    f.tfinger.x = 0.6f;
    // f keeps its SDL finger id and y from the press, so the motion maps to finger 1 again and
    // changes x alone.
    input->FeedSdlEvent(&f);
    Frames(1);
    EXPECT_FALSE(input->GetKeyDown(KeyCode::W));
    const Touch* t = input->FindTouch(1);
    ASSERT_NE(t, nullptr);
    // (0.6 - 0.5) * 800 = 80 pixels, with a tolerance for float rounding.
    EXPECT_NEAR(t->delta.x, 80.0f, 1e-3f);
    EXPECT_EQ(t->phase, TouchPhase::Moved);

    // Losing focus lifts what was held.
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input->FeedSdlEvent(&e);
    Frames(1);
    EXPECT_FALSE(input->GetKey(KeyCode::W));
    // The lift also reaches pointerChanged listeners, so a press in progress gets its Up.
    EXPECT_EQ(seen.back().phase, PointerPhase::Up);
    EXPECT_EQ(input->StickDirection(), Vector2(0, 0));

    // SDL_Event is a union, so it is cleared to keep bytes of the window event out of the axis
    // fields not set here.
    e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = -32767;
    input->FeedSdlEvent(&e);
    Frames(1);
    EXPECT_NEAR(input->StickDirection().x, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
