// The GL path against the software one on a scene that uses every kind of thing they draw. Runs
// where an OpenGL 3.3 context can be made (a display, or a driver that needs none) and skips
// elsewhere.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/animation/LineRenderer.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlFrameRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sprites.h"
#include "platform/render/Window.h"
#include "platform/render/tests/gl/GlTestSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Elements.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"

namespace engine {
namespace {

// The screen, the software target and the GL render all take this size. Compare reports 1e9 for
// pictures of unequal size, which fails both bounds.
constexpr int kW = 360, kH = 480;

// Fixture for the picture comparisons. The renderer is made anew for each test, while the context
// it draws with is shared by the whole process.
class GlRenderTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        context = testing::SharedTestGlContext(why);
        // The skip returns from SetUp, so nothing below it runs and the test body is not entered.
        // TearDown still runs, with gl null.
        if (!context) GTEST_SKIP() << "no OpenGL 3.3 context here: " << why;
        // Comes after SharedTestGlContext, which makes the context current for the GL objects
        // created here.
        gl = GlFrameRenderer::Create(why);
        ASSERT_TRUE(gl) << why;
        Screen::SetSize(kW, kH);
        FrameRenderer::Setup();
    }
    void TearDown() override {
        // Released before the base teardown instead of with the fixture's members afterwards; on a
        // null pointer this does nothing.
        gl.reset();
        RenderSettings::Reset();
        Screen::Reset();
        EngineTest::TearDown();
    }
    // Adds one primitive and returns its renderer for further changes. Each shape gets a material
    // of its own, so a property set on one leaves the others as they were.
    MeshRenderer& Shape(PrimitiveType type, Vector3 at, Vector3 scale, Color c) {
        GameObject& g = GameObject::Create("Shape");
        g.GetTransform().SetPosition(at);
        g.GetTransform().SetLocalScale(scale);
        auto& r = g.AddComponent<MeshRenderer>();
        r.primitive = type;
        r.SetMaterial(std::make_shared<Material>(c));
        return r;
    }
    // Fills the scene both paths draw. Each shape below turns on a different material feature, so
    // a feature that one path draws differently shows in the comparison.
    void BuildScene() {
        GameObject& cg = GameObject::Create("Camera");
        cg.GetTransform().SetPosition({0, 6, -11});
        cg.GetTransform().SetEulerAngles({25, 0, 0});
        cg.AddComponent<Camera>().clearFlags = CameraClearFlags::Sky;
        GameObject& lg = GameObject::Create("Light");
        lg.GetTransform().SetEulerAngles({50, 30, 0});
        lg.AddComponent<Light>().color = {1, 0.95f, 0.9f, 1};

        Shape(PrimitiveType::Box, {0, -0.5f, 4}, {14, 1, 30}, {0.35f, 0.33f, 0.3f, 1});
        auto& box = Shape(PrimitiveType::Box, {-2.5f, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, {1, 1, 1, 1});
        // The material starts white and gets its colour by property name, so this route is drawn
        // as well as the constructor's.
        box.GetMaterial().SetColor("_BaseColor", {0.8f, 0.25f, 0.2f, 1});
        box.shadowRadius = 1.2f;
        auto& glow = Shape(PrimitiveType::Sphere, {0, 1, 1}, {1.6f, 1.6f, 1.6f}, {0.2f, 0.3f, 0.8f, 1});
        glow.GetMaterial().SetColor("_EmissionColor", {0.1f, 0.3f, 0.1f, 1});
        glow.shadowRadius = 1;
        auto& burning =
            Shape(PrimitiveType::Capsule, {2.5f, 1, 0}, {1, 1, 1}, {0.9f, 0.8f, 0.3f, 1});
        // Partly dissolved, so both the pattern and its burning edge are in the picture. Losing
        // either changes 0.5 % of the pixels or more, five times what kShareBound lets through.
        burning.GetMaterial().SetFloat("_Dissolve", 0.45f);
        auto& ghost = Shape(PrimitiveType::Box, {1, 1, -3}, {1.2f, 2, 1.2f}, {0.3f, 0.9f, 0.9f, 1});
        ghost.GetMaterial().SetFloat("_Visibility", 0.5f);
        auto& water = Shape(PrimitiveType::Box, {-3, 0.02f, 6}, {5, 0.05f, 4}, {0.2f, 0.4f, 0.7f, 1});
        water.GetMaterial().SetFloat("_Ripple", 0.3f);
        auto& spark = Shape(PrimitiveType::Sphere, {3, 2.5f, 4}, {1, 1, 1}, {1, 0.5f, 0.1f, 0.7f});
        spark.GetMaterial().additive = true;
        // Runs from x -6, z 12 at i = 0 to x 5, z 45 at i = 11, so the row crosses the view as it
        // recedes.
        for (int i = 0; i < 12; ++i)  // far ones, into the fog
            Shape(PrimitiveType::Cylinder, {-6.0f + i, 1, 12.0f + 3.0f * i}, {0.6f, 2, 0.6f},
                  {0.6f, 0.6f, 0.55f, 1});

        GameObject& lineObject = GameObject::Create("Line");
        auto& line = lineObject.AddComponent<LineRenderer>();
        line.SetPositions({{-4, 0.3f, -2}, {0, 2.5f, -1}, {4, 0.3f, -2}});
        line.startColor = {1, 0.9f, 0.2f, 1};
        line.endColor = {1, 0.2f, 0.1f, 0.6f};
        line.startWidth = line.endWidth = 0.15f;
        GameObject& ps = GameObject::Create("Sparks");
        ps.GetTransform().SetPosition({0, 2, -2});
        auto& sparks = ps.AddComponent<ParticleSystem>();
        sparks.startSize = 0.6f;
        sparks.shapeRadius = 1.5f;
        // Both ends of the speed range are zero, so the particles get no starting speed to carry
        // them off from where they were emitted.
        sparks.startSpeedMin = sparks.startSpeedMax = 0;
        sparks.startColor = {1, 0.6f, 0.2f, 1};
        sparks.Emit(25);

        // An item picture through a camera of its own, shown by the interface.
        Shape(PrimitiveType::Sphere, {100, 0, 0}, {1, 1, 1}, {0.9f, 0.6f, 0.1f, 1});
        GameObject& ic = GameObject::Create("ItemCamera");
        // The sphere stands 100 units to the side of the main scene, and this camera 2.5 units in
        // front of it.
        ic.GetTransform().SetPosition({100, 0, -2.5f});
        auto& itemCam = ic.AddComponent<Camera>();
        itemCam.clearFlags = CameraClearFlags::SolidColor;
        // Leaves alpha 0 wherever the sphere does not cover the picture, which the first test
        // checks near a corner.
        itemCam.backgroundColor = Color::Clear();
        itemCam.targetTexture = std::make_shared<RenderTexture>(64, 64);
        // The camera's target and the registered icon are the same texture, so the interface shows
        // what this camera draws.
        Sprites::RegisterTexture("GlTestIcon", itemCam.targetTexture);

        GameObject& canvas = ui::CreateCanvas("Canvas");
        canvas.GetComponent<ui::Canvas>()->scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
        // With anchors and pivot at the origin, a rectangle's minimum is its position and its size
        // the size delta. The icon's rectangle starts at 270, 390 and ends at 350, 470, ten pixels
        // inside the 360 by 480 screen.
        auto element = [&](ui::Rect r) -> GameObject& {
            GameObject& g = ui::CreateElement("E", canvas);
            ui::RectTransform& rt = ui::RectOf(g);
            rt.SetAnchors({0, 0}, {0, 0});
            rt.SetPivot({0, 0});
            rt.SetAnchoredPosition(r.Min());
            rt.SetSizeDelta(r.Size());
            return g;
        };
        element({10, 10, 200, 60}).AddComponent<ui::Image>().color = {0.1f, 0.1f, 0.15f, 0.8f};
        // Lies within the translucent panel made just before, which spans 10 to 210 by 10 to 70,
        // so the result depends on blending and on the order of the elements.
        auto& label = element({20, 20, 180, 40}).AddComponent<ui::Text>();
        label.text = "Score 1234";
        label.fontSize = 26;
        label.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
        auto& icon = element({kW - 90, kH - 90, 80, 80}).AddComponent<ui::Image>();
        icon.sprite = "GlTestIcon";
        auto& dial = element({kW - 90, 10, 70, 70}).AddComponent<ui::Image>();
        dial.type = ui::ImageType::Filled;
        dial.color = {0.3f, 0.9f, 0.4f, 1};
        // A part-filled dial, so the cut edge of the fill is compared too.
        dial.SetFillAmount(0.62f);
        GameObject& labelObject = GameObject::Create("WorldLabel");
        // Above the red box, whose centre is at height 0.75 and whose height scale is 1.5.
        labelObject.GetTransform().SetPosition({-2.5f, 2.2f, 0});
        auto& worldLabel = labelObject.AddComponent<ui::WorldText>();
        worldLabel.text = "Crate";
        worldLabel.fontSize = 20;
    }
    // Borrowed: the context outlives every test and must not be deleted here.
    GlContext* context = nullptr;
    std::unique_ptr<GlFrameRenderer> gl;
};

// Draws one unchanged scene state by both paths, then compares the counts, the pictures and the
// item camera's own target.
TEST_F(GlRenderTest, EveryKindOfThingDrawsAsTheSoftwarePathDrawsIt) {
    BuildScene();
    Frames(2);
    // viaGl starts without a size; ReadBack has to give it one, hence the size checks before the
    // comparison.
    RenderTexture software(kW, kH), viaGl;
    RenderStats s = FrameRenderer::RenderFrame(software);
    RenderStats g = gl->Render(kW, kH);
    gl->ReadBack(viaGl);
    ASSERT_EQ(viaGl.Width(), kW);
    ASSERT_EQ(viaGl.Height(), kH);
    // Equal counts show that both paths chose the same things to draw, which a small missing
    // object might not reveal in the picture bounds.
    EXPECT_EQ(g.objects, s.objects);
    EXPECT_EQ(g.triangles, s.triangles);
    testing::PictureDifference d = testing::Compare(software, viaGl);
    EXPECT_LT(d.mean, testing::kMeanBound) << d.Describe();
    // Of the 172800 pixels, at most 172 may have a channel off by more than 24.
    EXPECT_LT(d.share, testing::kShareBound) << d.Describe();
    // The item camera's picture is read back into its target for whatever reads its pixels.
    Camera* itemCam = nullptr;
    // Only the item camera was given a target texture, so the match is unique.
    for (Camera* c : Camera::Live())
        if (c->targetTexture) itemCam = c;
    ASSERT_NE(itemCam, nullptr);
    // The middle of the 64 by 64 picture falls on the sphere, whose red is 0.9; the pixel at 1, 1
    // falls on the cleared background.
    EXPECT_GT(itemCam->targetTexture->ReadPixel(32, 32).r, 0.5f);
    EXPECT_EQ(itemCam->targetTexture->ReadPixel(1, 1).a, 0.0f);
    // BuildScene registered this name, and each test that calls it takes the name out again.
    Sprites::Remove("GlTestIcon");
}

TEST_F(GlRenderTest, ACameraThatMovesIsDrawnAfreshEachFrame) {
    // The renderer keeps buffers and pictures between frames; nothing of the last may show.
    BuildScene();
    RenderTexture software(kW, kH), viaGl;
    // This picture is not read back. It fills the renderer's kept buffers with the old view, so
    // that anything left over would show in the second one.
    gl->Render(kW, kH);
    Camera::Main()->GetTransform().SetPosition({3, 4, -9});
    // Run after the move and before either path draws, so both see the same state.
    Frames(1);
    FrameRenderer::RenderFrame(software);
    gl->Render(kW, kH);
    gl->ReadBack(viaGl);
    testing::PictureDifference d = testing::Compare(software, viaGl);
    EXPECT_LT(d.mean, testing::kMeanBound) << d.Describe();
    EXPECT_LT(d.share, testing::kShareBound) << d.Describe();
    Sprites::Remove("GlTestIcon");
}

// A window asked for GL draws through it and shows the frame; its picture reads back.
class GlWindowTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        shared = testing::SharedTestGlContext(why);
        if (!shared) GTEST_SKIP() << "no OpenGL here: " << why;
    }
    // Opens a hidden 200 by 300 window with the given renderer choice. It returns void because a
    // fatal assertion can only be used in such a function.
    void Open(RendererChoice choice) {
        WindowSettings s;
        s.width = 200;
        s.height = 300;
        s.hidden = true;
        s.vsync = false;
        s.renderer = choice;
        window = Window::Install(*engine, s);
        ASSERT_NE(window, nullptr) << Window::NoDisplayReason();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    GlContext* shared = nullptr;
    Window* window = nullptr;
};

TEST_F(GlWindowTest, LeftAloneAWindowOnAProcessorRasteriserDrawsWithTheSoftwarePath) {
    // The expectation holds only for a processor rasteriser, so on a graphics card the test is
    // skipped.
    if (!shared->IsSoftware()) GTEST_SKIP() << "GL here is drawn by " << shared->RendererName();
    Open(RendererChoice::Auto);
    EXPECT_FALSE(window->UsesGl()) << window->PresentDriver();
    EXPECT_TRUE(log->Contains(LogLevel::Info, "drawn by the software renderer"));
}

TEST_F(GlWindowTest, AWindowAskedForGlDrawsTheFrameThroughIt) {
    Open(RendererChoice::Gl);
    ASSERT_TRUE(window->UsesGl()) << window->PresentDriver();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // name begins with the prefix; otherwise rfind gives npos.
    EXPECT_EQ(window->PresentDriver().rfind("opengl (", 0), 0u) << window->PresentDriver();
    GameObject& cg = GameObject::Create("Camera");
    cg.GetTransform().SetPosition({0, 0, -5});
    auto& cam = cg.AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::Black();
    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetLocalScale({2, 2, 2});
    auto& r = box.AddComponent<MeshRenderer>();
    r.SetMaterial(std::make_shared<Material>(Color::Red()));
    // The scene has no light. Unlit, the box shows its plain red, which lets the pixel checks use
    // tight limits.
    r.GetMaterial().unlit = true;
    Frames(2);
    RenderTexture frame;
    window->ReadFrame(frame);
    ASSERT_EQ(frame.Width(), 200);
    ASSERT_EQ(frame.Height(), 300);
    // The centre of the 200 by 300 frame lies on the box at the origin, straight ahead of the
    // camera; 5, 5 lies on the black background.
    EXPECT_GT(frame.ReadPixel(100, 150).r, 0.9f);
    EXPECT_LT(frame.ReadPixel(100, 150).g, 0.1f);
    EXPECT_LT(frame.ReadPixel(5, 5).r, 0.1f);
}

// Needs no context, since the decision is made from the name alone. The last entry mentions LLVM
// yet is hardware, so that word by itself must not count as software.
TEST(GlRendererName, ProcessorRasterisersCountAsNoHardware) {
    struct Case {
        const char* name;
        bool software;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Software Rasterizer", true},
                 {"Google SwiftShader", true},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                 {"AMD Radeon RX 6700 XT (navi22, LLVM 15.0.6, DRM 3.49)", false}};
    for (const Case& c : cases) EXPECT_EQ(GlContext::IsSoftwareRenderer(c.name), c.software) << c.name;
}

}  // namespace
}  // namespace engine
