#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/demo/DemoRoom.h"
#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"
#include "combat/PlayerMover.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/UiDriver.h"

namespace {

class DemoRoomTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        engine::Screen::Reset();
        EngineTest::TearDown();
        engine::ui::Fonts::CloseAll();
    }
};

TEST_F(DemoRoomTest, RoomRendersWithUnitsBarsAndPanel) {
    demo::DemoOptions o;
    o.sound = false;
    demo::BuildDemoRoom(*engine, o);
    Frames(200);
    engine::RenderTexture frame(540, 960);
    engine::RenderStats stats = engine::FrameRenderer::RenderFrame(frame);
    EXPECT_GT(stats.objects, 50);
    // The follow camera keeps the hero in view: where its body projects, the frame shows the
    // hero's teal rather than the floor's grey-brown.
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    engine::GameObject* hero = engine::ui::Find("Hero");
    ASSERT_NE(hero, nullptr);
    // The hero's root is at its feet; its chest is a metre up.
    engine::Vector3 s =
        cam->WorldToScreenPoint(hero->GetTransform().Position() + engine::Vector3{0, 1, 0});
    ASSERT_GT(s.z, 0);
    // Hit sparks and damage numbers may cross the chest, so look at the square round it: a good
    // share of it is the hero's colour, where an empty spot shows only floor.
    int teal = 0, all = 0;
    for (int dy = -10; dy <= 10; dy += 2)
        for (int dx = -10; dx <= 10; dx += 2) {
            engine::Color c = frame.ReadPixel(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
            ++all;
            if (c.g > c.r + 0.2f && c.b > c.r + 0.2f) ++teal;
        }
    EXPECT_GT(teal * 3, all) << teal << " of " << all;
    if (const char* shot = std::getenv("SF_DEMO_SHOT")) frame.SavePng(shot);
    // The button is drawn where the UI puts it, in its orange.
    engine::Vector2 c;
    ASSERT_TRUE(engine::ui::ScreenCenter("DemoCanvas/WavePanel/NextWaveButton", c));
    engine::Color px = frame.ReadPixel(static_cast<int>(c.x) - 86, static_cast<int>(c.y));
    EXPECT_GT(px.r, 0.7f);
    EXPECT_LT(px.b, 0.35f);
}

class DemoHeroTest : public DemoRoomTest {
protected:
    void SetUp() override {
        DemoRoomTest::SetUp();
        demo::DemoOptions o;
        o.sound = false;
        demo::BuildDemoRoom(*engine, o);
        Frames(2);
        hero = engine::ui::Find("Hero");
        ASSERT_NE(hero, nullptr);
        input = engine::Input::Find();
        ASSERT_NE(input, nullptr);
    }
    // What one second of walking covers: the mover's speed times the MoveSpeed parameter.
    float SecondOfWalk() const {
        const auto* mover = hero->GetComponent<Game::PlayerMover>();
        const auto* unit = hero->GetComponent<Game::BaseUnit>();
        return mover->defaultSpeed * (*unit->ParamsManager())[Game::ParamTypes::MoveSpeed];
    }
    engine::Vector3 At() const { return hero->GetTransform().Position(); }
    void Press(engine::KeyCode key, bool down) {
        input->FeedKey(key, down);
        Frames(1);
    }

    engine::GameObject* hero = nullptr;
    engine::Input* input = nullptr;
};

TEST_F(DemoHeroTest, HoldingWForASecondWalksTheHeroItsSpeedForward) {
    ASSERT_FLOAT_EQ(SecondOfWalk(), 5);
    const engine::Vector3 start = At();
    input->FeedKey(engine::KeyCode::W, true);
    Seconds(1);
    input->FeedKey(engine::KeyCode::W, false);
    // Within one physics step of the second.
    EXPECT_NEAR(At().z - start.z, SecondOfWalk(), SecondOfWalk() * 0.02f + 1e-3f);
    EXPECT_NEAR(At().x, start.x, 1e-4f);
    Frames(2);
    const engine::Vector3 stopped = At();
    Seconds(0.5);
    EXPECT_EQ(At(), stopped);  // keys up: the hero stands
}

TEST_F(DemoHeroTest, ADragToTheStickRimWalksTheHeroTheSameWay) {
    engine::Vector2 centre;
    ASSERT_TRUE(engine::ui::ScreenCenter("MoveInput/Surface", centre));
    const engine::Vector3 start = At();
    engine::ui::PointerDown(centre);
    engine::ui::PointerMove(centre + engine::Vector2{0, 400});  // past the rim
    Seconds(1);
    engine::ui::PointerUp(centre + engine::Vector2{0, 400});
    EXPECT_NEAR(At().z - start.z, SecondOfWalk(), SecondOfWalk() * 0.02f + 1e-3f);
    EXPECT_NEAR(At().x, start.x, 1e-4f);
}

TEST_F(DemoHeroTest, EscapePausesTheRoomUntilPressedAgainAndKeepsOtherFreezes) {
    engine::GameObject* panel = engine::ui::Find("DemoCanvas/PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    Press(engine::KeyCode::Escape, true);
    Press(engine::KeyCode::Escape, false);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(engine::Time::FreezeCount(), 1);
    const engine::Vector3 start = At();
    input->FeedKey(engine::KeyCode::W, true);
    Seconds(0.5);
    EXPECT_EQ(At(), start);  // game time stands still
    engine::Time::PushFreeze();  // another window freezes time meanwhile
    Press(engine::KeyCode::Escape, true);
    Press(engine::KeyCode::Escape, false);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(engine::Time::FreezeCount(), 1);  // the other window still holds it
    Seconds(0.2);
    EXPECT_EQ(At(), start);
    engine::Time::PopFreeze();
    Seconds(0.2);
    EXPECT_GT(At().z, start.z);
    input->FeedKey(engine::KeyCode::W, false);
}

}  // namespace
