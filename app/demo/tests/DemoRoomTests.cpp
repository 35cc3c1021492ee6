#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/demo/DemoRoom.h"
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
    engine::Vector3 s = cam->WorldToScreenPoint(hero->GetTransform().Position());
    ASSERT_GT(s.z, 0);
    engine::Color body = frame.ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(body.g, body.r + 0.2f);
    EXPECT_GT(body.b, body.r + 0.2f);
    if (const char* shot = std::getenv("SF_DEMO_SHOT")) frame.SavePng(shot);
    // The button is drawn where the UI puts it, in its orange.
    engine::Vector2 c;
    ASSERT_TRUE(engine::ui::ScreenCenter("DemoCanvas/WavePanel/NextWaveButton", c));
    engine::Color px = frame.ReadPixel(static_cast<int>(c.x) - 86, static_cast<int>(c.y));
    EXPECT_GT(px.r, 0.7f);
    EXPECT_LT(px.b, 0.35f);
}

}  // namespace
