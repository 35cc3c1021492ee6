// The demo room through the software path and the GL path, pixel by pixel. Runs where an
// OpenGL 3.3 context can be made and skips elsewhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/demo/DemoRoom.h"
#include "platform/input/Screen.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/GlFrameRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/tests/gl/GlTestSupport.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Fonts.h"

namespace {

// Draws one and the same moment of the demo room with the software renderer and the GL renderer,
// then compares their counts and pixels. SetUp borrows the shared GL context and creates a
// renderer on it, skipping the test if there is no context. Each test passes a screen size and a
// crowd to ExpectSamePicture, which does the building, drawing and comparing. TearDown drops the
// renderer before the engine goes.
class DemoRoomPathsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        context = engine::testing::SharedTestGlContext(why);
        if (!context) GTEST_SKIP() << "no OpenGL 3.3 context here: " << why;
        gl = engine::GlFrameRenderer::Create(why);
        ASSERT_TRUE(gl) << why;
    }
    // Also runs after a skipped SetUp, when gl is still null; reset does nothing then.
    void TearDown() override {
        gl.reset();
        engine::Screen::Reset();
        EngineTest::TearDown();
        engine::ui::Fonts::CloseAll();
    }
    // Units walk, shoot and leave trails for a while, then one frame is drawn both ways.
    void ExpectSamePicture(int width, int height, int enemies, int bullets) {
        engine::Screen::SetSize(width, height);
        demo::DemoOptions o;
        o.sound = false;
        o.enemies = enemies;
        o.bullets = bullets;
        // The threshold separates the two tests: 48 bullets gives false, 400 gives true.
        o.keepBulletsFlying = bullets > 48;
        demo::BuildDemoRoom(*engine, o);
        Seconds(1.5);
        engine::RenderTexture software(width, height), viaGl;
        // No simulation may run between the two drawings, or moving units and bullets would
        // differ.
        engine::RenderStats s = engine::FrameRenderer::RenderFrame(software);
        engine::RenderStats g = gl->Render(width, height);
        gl->ReadBack(viaGl);
        // Two empty pictures would match, so the scene must hold more objects than enemies.
        EXPECT_GT(s.objects, enemies);
        EXPECT_EQ(g.objects, s.objects);
        EXPECT_EQ(g.triangles, s.triangles);
        engine::testing::PictureDifference d = engine::testing::Compare(software, viaGl);
        EXPECT_LT(d.mean, engine::testing::kMeanBound) << d.Describe();
        EXPECT_LT(d.share, engine::testing::kShareBound) << d.Describe();
        // The checks above don't stop the test on failure, so the pictures are still written when
        // they differ. Both tests use the same file names, and the later one overwrites the
        // earlier.
        if (const char* dump = std::getenv("SF_RENDER_PATHS_DUMP")) {
            software.SavePng(std::string(dump) + "/software.png");
            viaGl.SavePng(std::string(dump) + "/gl.png");
        }
    }
    // Borrowed from the test support, so it is not released here.
    engine::GlContext* context = nullptr;
    std::unique_ptr<engine::GlFrameRenderer> gl;
};

TEST_F(DemoRoomPathsTest, BothPathsDrawTheDemoRoomAlike) {
    ExpectSamePicture(540, 960, 6, 48);
}

TEST_F(DemoRoomPathsTest, BothPathsDrawACrowdOnALandscapeScreenAlike) {
    ExpectSamePicture(960, 540, 60, 400);
}

}  // namespace
