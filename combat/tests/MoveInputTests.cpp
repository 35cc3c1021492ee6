/*
 * Drives the on-screen stick with simulated pointer, key and gamepad input and checks the
 * direction, knob position, arrow angle and click and hold events it gives back. The fixture
 * builds the stick from its template, counts its events through listeners, and measures the
 * surface's centre and the base's radius in screen pixels, so the tests can express drags in
 * radii. A press, its moves and its release form one gesture, and the tests read the stick between
 * those steps. Key and axis input is fed first and read after a frame has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/CombatTypes.h"
#include "combat/MoveInput.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiTypes.h"

namespace CombatTests {

using engine::Vector2;
using Game::MoveInput;

class MoveInputTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::ui::RegisterUiTypes();
        Game::RegisterCombatTypes();
        input = &engine::Input::Install(*engine);
        engine::ui::EventSystem::Install(*engine);
        engine::Instantiate(engine::Templates::Get("battle/MoveInput"));
        Frames(2);
        stick = MoveInput::Instance();
        stick->OnClick.AddListener([this] { ++clicks; });
        stick->OnHold.AddListener([this] { ++holds; });
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with an unset
        // centre.
        ASSERT_TRUE(engine::ui::ScreenCenter("MoveInput/Surface", centre));
        // Half the base's width in screen pixels (the canvas halves 1080 x 1920 here).
        radius = stick->joystick->Width() * 0.5f * stick->joystick->ScreenScale().x;
    }
    void TearDown() override {
        engine::Templates::ClearCache();
        engine::Screen::Reset();
        EngineTest::TearDown();
    }
    bool Shown() const { return stick->joystick->GetGameObject().ActiveSelf(); }

    engine::Input* input = nullptr;
    MoveInput* stick = nullptr;
    Vector2 centre;
    float radius = 0;
    int clicks = 0, holds = 0;
};

TEST_F(MoveInputTest, TheDirectionGrowsWithTheDragUpToTheRim) {
    // The screen scale is 0.5 here, so a base 300 units wide gives 300 * 0.5 * 0.5 = 75 pixels.
    ASSERT_FLOAT_EQ(radius, 75);
    EXPECT_FALSE(Shown());  // hidden until a finger lands
    struct Case {
        float radii, length;
    };
    // Two radii are a drag of 150 pixels, which still gives length 1 and a knob offset of 75; half
    // a radius is 37.5 pixels and gives 0.5.
    for (Case c : {Case{2, 1}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.radii);
        engine::ui::PointerDown(centre);
        EXPECT_TRUE(Shown());
        engine::ui::PointerMove(centre + Vector2{c.radii * radius, 0});
        EXPECT_NEAR(stick->Direction().Magnitude(), c.length, 1e-4f);
        EXPECT_NEAR(stick->Direction().x, c.length, 1e-4f);
        const Vector2 knob = stick->pointer->ScreenPosition() - stick->joystick->ScreenPosition();
        EXPECT_NEAR(knob.x, std::min(c.radii, 1.0f) * radius, 1e-3f);  // on the rim at most
        EXPECT_NEAR(stick->Direction3D().z, 0, 1e-6f);
        engine::ui::PointerUp(centre + Vector2{c.radii * radius, 0});
        EXPECT_EQ(stick->Direction(), (Vector2{}));  // zero at once
        EXPECT_FALSE(Shown());
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(MoveInputTest, UpOnTheStickIsForwardInTheWorldAndADragDownPointsTheArrowAtMinus180) {
    EXPECT_TRUE(engine::ui::Drag("MoveInput/Surface", {0, 0}, {0, 2 * radius}));
    EXPECT_EQ(stick->Direction(), (Vector2{}));  // released
    engine::ui::PointerDown(centre);
    engine::ui::PointerMove(centre + Vector2{0, radius});
    EXPECT_NEAR(stick->Direction3D().z, 1, 1e-5f);
    EXPECT_NEAR(stick->SelectionAngle(), 0, 1e-3f);
    engine::ui::PointerMove(centre + Vector2{-radius, 0});
    EXPECT_NEAR(stick->SelectionAngle(), 90, 1e-3f);  // turned left, counter-clockwise
    engine::ui::PointerMove(centre + Vector2{0, -radius});
    EXPECT_NEAR(stick->SelectionAngle(), -180, 1e-3f);  // a zero side counts as positive
    engine::ui::PointerUp(centre);
}

TEST_F(MoveInputTest, TapsClickAndStillPressesHoldEveryFrameAfterTheDelay) {
    struct Case {
        const char* name;
        int frames;
        int minHolds, maxHolds;
    };
    // 60 frames a second: the hold begins on the 9th or 10th frame of the press.
    for (Case c : {Case{"tap", 5, 0, 0}, Case{"hold 0.5 s", 30, 21, 22}}) {
        SCOPED_TRACE(c.name);
        // The listeners add to the same two fields in both cases, so the counts start again here.
        clicks = holds = 0;
        engine::ui::PointerDown(centre);
        Frames(c.frames);
        // With 30 frames, a hold starting on the 9th gives 22 calls and one starting on the 10th
        // gives 21.
        EXPECT_GE(holds, c.minHolds);
        EXPECT_LE(holds, c.maxHolds);
        EXPECT_EQ(clicks, 0);
        engine::ui::PointerUp(centre);
        EXPECT_EQ(clicks, 1);
        Frames(3);
        EXPECT_LE(holds, c.maxHolds);  // none after the release
    }
}

TEST_F(MoveInputTest, TheSmallestDragIsNoClickAndEndsTheHold) {
    engine::ui::PointerDown(centre);
    // One pixel out of a radius of 75 already counts as a drag. The 30 frames that follow are as
    // long as the hold case above, so a zero count is due to the move.
    engine::ui::PointerMove(centre + Vector2{1, 0});
    Frames(30);
    engine::ui::PointerUp(centre + Vector2{1, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(holds, 0);
}

TEST_F(MoveInputTest, WithoutAFingerTheKeysAndTheControllerSteer) {
    input->FeedKey(engine::KeyCode::W, true);
    input->FeedKey(engine::KeyCode::D, true);
    Frames(1);
    // Two keys together must not be faster than one: each side is about 0.707, which passes the
    // 0.7 checks while the length stays at 1.
    EXPECT_LE(stick->Direction().Magnitude(), 1.0f + 1e-6f);
    EXPECT_GT(stick->Direction().x, 0.7f);
    EXPECT_GT(stick->Direction3D().z, 0.7f);
    // A finger down takes over from the keys.
    engine::ui::PointerDown(centre);
    // No frame runs between the press and this reading, so the keys must lose their effect at
    // once.
    EXPECT_EQ(stick->Direction(), (Vector2{}));
    engine::ui::PointerUp(centre);
    // Both keys go up before the axis is fed, so the readings below can come from the pad alone.
    input->FeedKey(engine::KeyCode::W, false);
    input->FeedKey(engine::KeyCode::D, false);
    input->FeedAxis(engine::GamepadAxis::LeftX, input->StickDeadZone() * 0.9f);
    Frames(1);
    EXPECT_EQ(stick->Direction(), (Vector2{}));  // inside the pad's dead zone
    input->FeedAxis(engine::GamepadAxis::LeftX, 1);
    Frames(1);
    EXPECT_NEAR(stick->Direction().x, 1, 1e-5f);
}

}  // namespace CombatTests
