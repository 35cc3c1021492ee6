#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/animation/LineRenderer.h"
#include "platform/core/Resources.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/UiPainter.h"
#include "platform/render/detail/Raster.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Elements.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"

namespace engine {
namespace {

// Grey at 0.1 differs from black by more than the default tolerance of Near, so a pixel wrongly
// left black does not pass for background.
const Color kBackground{0.1f, 0.1f, 0.1f, 1};

// A camera looking along +z from z = -10, lit from straight behind it so front faces show their
// colour at full strength, on a plain background.
class RenderTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(320, 240);
        FrameRenderer::Setup();
        // Fog and ambient light are switched off after Setup, so nothing it loads can replace
        // these values. With both gone, a surface facing the light shows its plain material
        // colour.
        RenderSettings::fog = false;
        RenderSettings::ambientSky = RenderSettings::ambientGround = {0, 0, 0, 1};
        GameObject& cg = GameObject::Create("Camera");
        cg.GetTransform().SetPosition({0, 0, -10});
        camera = &cg.AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBackground;
        GameObject& lg = GameObject::Create("Light");
        lg.AddComponent<Light>().color = Color::White();
        // The picture has the same size as Screen, so a point from WorldToScreenPoint can be used
        // directly as a pixel position.
        screen.Resize(320, 240);
    }
    // The render settings and the screen size are static and would carry over into the next test.
    // Fonts are closed last, after the base fixture's own teardown.
    void TearDown() override {
        RenderSettings::Reset();
        Screen::Reset();
        EngineTest::TearDown();
        ui::Fonts::CloseAll();
    }
    // The box is centred on `at`, so an unrotated one has its front face at at.z - scale.z / 2: a
    // unit box at z = 0 is sampled at z = -0.5. Each box gets a material of its own, so changing
    // one leaves the others alone.
    MeshRenderer& Box(Vector3 at, Vector3 scale, Color c, Vector3 euler = {}) {
        GameObject& g = GameObject::Create("Box");
        g.GetTransform().SetPosition(at);
        g.GetTransform().SetLocalScale(scale);
        g.GetTransform().SetEulerAngles(euler);
        auto& r = g.AddComponent<MeshRenderer>();
        r.SetMaterial(std::make_shared<Material>(c));
        return r;
    }
    // Reads whatever was drawn at the pixel the point projects to. If something nearer covers the
    // point, the colour is that of the nearer thing.
    Color At(Vector3 world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        return screen.ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    void Render() { FrameRenderer::RenderFrame(screen); }
    // Compares red, green and blue, each strictly within the tolerance. Alpha is ignored, so tests
    // that care about it read it separately.
    static bool Near(Color a, Color b, float tol = 0.04f) {
        return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol &&
               std::fabs(a.b - b.b) < tol;
    }
    Camera* camera = nullptr;
    RenderTexture screen;
};

TEST_F(RenderTest, ObjectsShowTheirColourWhereTheyProject) {
    Box({-2, 0, 0}, {1, 1, 1}, {0.8f, 0.1f, 0.1f, 1});
    Box({2, 1, 3}, {1, 1, 1}, {0.1f, 0.1f, 0.8f, 1});
    Render();
    EXPECT_TRUE(Near(At({-2, 0, -0.5f}), {0.8f, 0.1f, 0.1f}));
    EXPECT_TRUE(Near(At({2, 1, 2.5f}), {0.1f, 0.1f, 0.8f}));
    EXPECT_TRUE(Near(At({0, -2, 0}), kBackground));
    // Behind the camera nothing is drawn, even when it lies on the line of sight.
    Box({0, 0, -14}, {3, 3, 3}, Color::Green());
    Render();
    EXPECT_TRUE(Near(screen.ReadPixel(160, 120), kBackground));
}

TEST_F(RenderTest, DepthIsResolvedPerPixelForCrossingSurfaces) {
    // Two slabs crossing in an X seen from above: each is in front on one side of the crossing,
    // which no ordering of whole objects can draw.
    MeshRenderer& a = Box({0, 0, 0}, {6, 2, 0.1f}, {0.8f, 0.1f, 0.1f, 1}, {0, 40, 0});
    // The slabs are turned by 40 degrees in opposite directions about the same upright axis, so
    // they cross in the middle of the picture.
    MeshRenderer& b = Box({0, 0, 0}, {6, 2, 0.1f}, {0.1f, 0.8f, 0.1f, 1}, {0, -40, 0});
    camera->GetTransform().SetPosition({0, 0, -10});
    Render();
    const Transform& ta = a.GetTransform();
    const Transform& tb = b.GetTransform();
    // In local units, 0.3 on a slab 6 wide is 1.8 from the crossing. There the two front faces are
    // about 2 x 1.8 x sin 40 = 2.3 apart in depth, so which one is nearer is not in doubt.
    for (float u : {-0.3f, 0.3f}) {
        Vector3 pa = ta.TransformPoint({u, 0, -0.5f}), pb = tb.TransformPoint({u, 0, -0.5f});
        // Along the ray to the nearer of the two points, that slab's colour shows.
        // The slabs face the light at an angle, so compare which channel leads.
        bool aNearer = pa.z < pb.z;
        Color got = At(aNearer ? pa : pb);
        // Each slab has one strong channel. Both checks are tied to aNearer, so a pixel mixing the
        // two colours, or one showing the background, fails.
        EXPECT_EQ(got.r > got.g + 0.3f, aNearer) << "u " << u << " got " << got.r << "," << got.g;
        EXPECT_EQ(got.g > got.r + 0.3f, !aNearer) << "u " << u << " got " << got.r << "," << got.g;
    }
    // Both points lie on slab a, one on each side of the crossing. Slab b hides one of them, so
    // the two pixels must differ clearly.
    Color left = At(ta.TransformPoint({-0.3f, 0, -0.5f}));
    Color right = At(ta.TransformPoint({0.3f, 0, -0.5f}));
    EXPECT_FALSE(Near(left, right, 0.3f));
}

TEST_F(RenderTest, NamedMaterialPropertiesAreKeptAndHonoured) {
    Material m;
    struct Case {
        const char* name;
        float value;
    } floats[] = {{"_Dissolve", 0.4f}, {"_Visibility", 0.25f}, {"_MaskSize", 3.5f}};
    for (const Case& c : floats) {
        m.SetFloat(c.name, c.value);
        EXPECT_FLOAT_EQ(m.GetFloat(c.name), c.value) << c.name;
        EXPECT_TRUE(m.HasProperty(c.name));
    }
    m.SetColor("_BaseColor", {0.2f, 0.3f, 0.4f, 1});
    // "_BaseColor", "_Color" and the color member are three ways to the same value, so setting one
    // must show through the others.
    EXPECT_EQ(m.color, (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(m.GetColor("_Color"), m.GetColor("_BaseColor"));
    m.SetTexture("_Mask", "Circle");
    EXPECT_EQ(m.GetTexture("_Mask"), "Circle");
    EXPECT_FALSE(m.HasProperty("_Unknown"));

    MeshRenderer& box = Box({0, 0, 0}, {3, 3, 3}, {0.9f, 0.9f, 0.9f, 1});
    Vector3 face{0, 0, -1.5f};
    Render();
    EXPECT_TRUE(Near(At(face), {0.9f, 0.9f, 0.9f}));
    // Half visible: halfway between the colour and what is behind.
    box.GetMaterial().SetFloat("_Visibility", 0.5f);
    Render();
    // Half of 0.9 plus half of the 0.1 background is 0.5 in each channel.
    EXPECT_TRUE(Near(At(face), {0.5f, 0.5f, 0.5f}, 0.05f));
    box.GetMaterial().SetFloat("_Visibility", 0.0f);
    Render();
    EXPECT_TRUE(Near(At(face), kBackground));
    // Dissolving cuts holes: partway some pixels are gone and some remain; at 1 nothing is left.
    box.GetMaterial().SetFloat("_Visibility", 1.0f);
    box.GetMaterial().SetFloat("_Dissolve", 0.5f);
    Render();
    int gone = 0, kept = 0;
    Vector3 c = camera->WorldToScreenPoint(face);
    // An 11 x 11 grid of samples, 4 pixels apart, around the middle of the face. Visibility is
    // back at 1, so samples that show the background were removed by the dissolve alone.
    for (int dy = -20; dy <= 20; dy += 4)
        for (int dx = -20; dx <= 20; dx += 4) {
            Color p = screen.ReadPixel(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
            (Near(p, kBackground) ? gone : kept)++;
        }
    EXPECT_GT(gone, 10);
    EXPECT_GT(kept, 10);
    box.GetMaterial().SetFloat("_Dissolve", 1.0f);
    Render();
    EXPECT_TRUE(Near(At(face), kBackground));
}

TEST_F(RenderTest, GetMaterialCopiesSoSharedMaterialsStayShared) {
    auto shared = std::make_shared<Material>(Color::Red());
    MeshRenderer& a = Box({-2, 0, 0}, {1, 1, 1}, Color::White());
    MeshRenderer& b = Box({2, 0, 0}, {1, 1, 1}, Color::White());
    a.SetMaterial(shared);
    b.SetMaterial(shared);
    // The change is made after both renderers were given the material, so seeing it through b
    // shows that SetMaterial shares the object and does not copy it.
    shared->SetColor("_BaseColor", Color::Blue());
    EXPECT_EQ(b.DrawMaterial()->color, Color::Blue());
    // GetMaterial gives a its own copy before the change, so green reaches a while b still draws
    // the shared blue. Use DrawMaterial to look without making a copy.
    a.GetMaterial().SetColor("_BaseColor", Color::Green());
    EXPECT_EQ(b.DrawMaterial()->color, Color::Blue());
    EXPECT_EQ(a.DrawMaterial()->color, Color::Green());
}

TEST_F(RenderTest, CameraWithTargetRendersIntoItsPictureWithNoWindow) {
    // An item picture: a second camera renders a box into a texture that a UI image shows.
    Box({50, 0, 0}, {1, 1, 1}, {0.9f, 0.6f, 0.1f, 1});
    GameObject& cg = GameObject::Create("ItemCamera");
    cg.GetTransform().SetPosition({50, 0, -3});
    auto& itemCam = cg.AddComponent<Camera>();
    itemCam.clearFlags = CameraClearFlags::SolidColor;
    // Clearing to zero alpha keeps the picture transparent around the box, which the corner pixel
    // is checked for below.
    itemCam.backgroundColor = Color::Clear();
    itemCam.targetTexture = std::make_shared<RenderTexture>(64, 64);
    Sprites::RegisterTexture("ItemIcon", itemCam.targetTexture);
    // A second camera that draws into a texture must not take the screen from the first one.
    EXPECT_EQ(Camera::Main(), camera);

    GameObject& canvas = ui::CreateCanvas("Canvas");
    canvas.GetComponent<ui::Canvas>()->scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    GameObject& icon = ui::CreateElement("Icon", canvas);
    // The canvas works in constant pixels, so the icon covers 80 x 80 pixels around the centre: x
    // 120 to 200 and y 80 to 160 of the 320 x 240 screen.
    ui::RectOf(icon).SetSizeDelta({80, 80});
    icon.AddComponent<ui::Image>().sprite = "ItemIcon";

    // The version has to rise when the camera draws into the texture; it tells a new picture from
    // one left as it was.
    uint64_t before = itemCam.targetTexture->Version();
    Render();
    EXPECT_GT(itemCam.targetTexture->Version(), before);
    EXPECT_TRUE(Near(itemCam.targetTexture->ReadPixel(32, 32), {0.9f, 0.6f, 0.1f}));
    EXPECT_EQ(itemCam.targetTexture->ReadPixel(1, 1).a, 0.0f);
    // The icon in the middle of the screen shows the rendered box.
    EXPECT_TRUE(Near(screen.ReadPixel(160, 120), {0.9f, 0.6f, 0.1f}, 0.08f));
    // The sprite table is static and would keep the entry, and with it the texture, after this
    // test.
    Sprites::Remove("ItemIcon");
}

TEST_F(RenderTest, LinesAreDrawnOverTheScene) {
    GameObject& g = GameObject::Create("Aim");
    auto& line = g.AddComponent<LineRenderer>();
    line.SetPositions({{-3, 0, 0}, {3, 0, 0}});
    line.startWidth = line.endWidth = 0.3f;
    line.startColor = line.endColor = Color::Yellow();
    Render();
    EXPECT_TRUE(Near(At({1, 0, 0}), Color::Yellow(), 0.06f));
    // The line is 0.3 wide and so reaches 0.15 to either side; a point one unit above it must show
    // the background.
    EXPECT_TRUE(Near(At({1, 1, 0}), kBackground));
}

TEST_F(RenderTest, OnlyEnabledLinesAreDrawnAndTheListsFollowTheMoments) {
    auto& a = GameObject::Create("A").AddComponent<LineRenderer>();
    auto& b = GameObject::Create("B").AddComponent<LineRenderer>();
    auto& c = GameObject::Create("C").AddComponent<LineRenderer>();
    using Lines = std::vector<LineRenderer*>;
    EXPECT_EQ(LineRenderer::Live(), (Lines{&a, &b, &c}));
    // Switched off and on again, a line keeps its place: creation order, not enable order.
    a.SetEnabled(false);
    EXPECT_EQ(LineRenderer::Live(), (Lines{&b, &c}));
    a.SetEnabled(true);
    EXPECT_EQ(LineRenderer::Live(), (Lines{&a, &b, &c}));
    // An inactive object and a destroyed one must drop out of the list just as a disabled
    // component does.
    b.GetGameObject().SetActive(false);
    DestroyImmediate(c.GetGameObject());
    EXPECT_EQ(LineRenderer::Live(), (Lines{&a}));

    a.SetPositions({{-3, 0, 0}, {3, 0, 0}});
    a.startWidth = a.endWidth = 0.3f;
    a.startColor = a.endColor = Color::Yellow();
    // The same line is drawn switched off and then on, which shows that the renderer follows the
    // list and not just the component's data.
    a.SetEnabled(false);
    Render();
    EXPECT_TRUE(Near(At({1, 0, 0}), kBackground));
    a.SetEnabled(true);
    Render();
    EXPECT_TRUE(Near(At({1, 0, 0}), Color::Yellow(), 0.06f));

    // Renderers leave by moving the last into the gap; each live one is listed once.
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(&Box({0, 0, 0}, {1, 1, 1}, Color::White()));
    // With boxes 0 to 5 listed in order and the last one moved into each gap, the list goes 0 5 2
    // 3 4, then 0 5 2 4, then 0 4 2, and ends as 0 4 2 1 once box 1 is back.
    boxes[1]->SetEnabled(false);
    DestroyImmediate(boxes[3]->GetGameObject());
    boxes[5]->GetGameObject().SetActive(false);
    boxes[1]->SetEnabled(true);
    std::vector<const Renderer*> live(Renderer::Live().begin(), Renderer::Live().end());
    // Removal changes the order, so both lists are sorted by address and compared as sets. A box
    // listed twice would still show as a difference in length.
    std::sort(live.begin(), live.end());
    std::vector<const Renderer*> want{boxes[0], boxes[1], boxes[2], boxes[4]};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(live, want);

    // The screen camera is the earliest enabled one: switching the first off and on again
    // hands the screen to the other for good.
    Camera& other = GameObject::Create("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &other);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &other);
    // With the other camera gone, the first is the earliest enabled one again and gets the screen
    // back.
    DestroyImmediate(other.GetGameObject());
    EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(RenderTest, PictureIsTheSameWhateverTheNumberOfBands) {
    // Crossing, see-through, dissolving and clipped surfaces, a line and a sky: every band must
    // fill the same pixels in the same order as one pass over the whole picture.
    camera->clearFlags = CameraClearFlags::Sky;
    RenderSettings::fog = true;
    Box({0, 0, 0}, {6, 2, 0.1f}, {0.8f, 0.1f, 0.1f, 1}, {0, 40, 0});
    Box({0, 0, 0}, {6, 2, 0.1f}, {0.1f, 0.8f, 0.1f, 1}, {0, -40, 0});
    Box({1, 1, -2}, {2, 2, 2}, {0.2f, 0.3f, 0.9f, 0.5f}, {10, 20, 30});
    Box({-2, -1, 1}, {2, 3, 2}, {0.9f, 0.9f, 0.2f, 1}).GetMaterial().SetFloat("_Dissolve", 0.4f);
    Box({0, -1, -9.5f}, {4, 1, 2}, {0.5f, 0.5f, 0.5f, 1});  // through the near plane
    GameObject& sphere = GameObject::Create("Ball");
    sphere.GetTransform().SetPosition({2.5f, -1.5f, 0});
    auto& ball = sphere.AddComponent<MeshRenderer>();
    ball.primitive = PrimitiveType::Sphere;
    ball.SetMaterial(std::make_shared<Material>(Color::White()));
    auto& line = GameObject::Create("Aim").AddComponent<LineRenderer>();
    line.SetPositions({{-3, 2, 0}, {3, -2, 0}});
    line.startWidth = line.endWidth = 0.3f;
    line.startColor = line.endColor = {1, 1, 0, 0.6f};
    const int before = detail::RasterThreads();
    detail::SetRasterThreads(1);
    Render();
    // The picture made on one thread is copied out, because each later Render draws over the same
    // screen.
    const std::vector<uint32_t> one(screen.Pixels(), screen.Pixels() + 320 * 240);
    // Seven does not divide the 240 rows evenly, so bands of unequal height are covered too.
    for (int threads : {2, 4, 7}) {
        detail::SetRasterThreads(threads);
        Render();
        int differ = 0;
        for (size_t i = 0; i < one.size(); ++i) differ += screen.Pixels()[i] != one[i];
        EXPECT_EQ(differ, 0) << threads << " threads";
    }
    detail::SetRasterThreads(before);
    // The ball and the line are there.
    EXPECT_GT(At({2.5f, -1.5f, -0.5f}).b, 0.5f);
    // This point is on the line: from (-3, 2) to (3, -2) it falls 2/3 per unit, so at x = -2.25 it
    // is at 2 - 0.5 = 1.5. Without these two checks, pictures that all lack the ball or the line
    // would still count as equal.
    EXPECT_GT(At({-2.25f, 1.5f, 0}).r, 0.5f);
}

TEST_F(RenderTest, TwoRenderersDrawAtOnceWithoutSharingFrameState) {
    // Enough objects and a trail-free crowd to use several recording runs per picture.
    for (int i = 0; i < 120; ++i) {
        // A grid of 12 columns and 10 rows, with x from -6 to 5 and y from -5 to 4; the integer
        // division i / 12 gives the row. Every third box is see-through, so blending order is
        // tested as well.
        const float x = static_cast<float>(i % 12) - 6, y = static_cast<float>(i / 12) - 5;
        Box({x, y, static_cast<float>(i % 5)}, {0.6f, 0.6f, 0.6f},
            {0.2f + 0.006f * static_cast<float>(i), 0.4f, 0.9f - 0.005f * static_cast<float>(i),
             i % 3 ? 1.0f : 0.5f},
            {0, static_cast<float>(i) * 7, 0});
    }
    GameObject& side = GameObject::Create("Side");
    side.GetTransform().SetPosition({-9, 2, -6});
    side.GetTransform().SetEulerAngles({10, 45, 0});
    Camera& other = side.AddComponent<Camera>();
    other.clearFlags = CameraClearFlags::SolidColor;
    other.backgroundColor = kBackground;
    // The pictures differ in size and the cameras in place, so a buffer or matrix shared between
    // the renderers would spoil at least one picture.
    RenderTexture a(200, 150), b(320, 240);
    SceneRenderer first, second;
    // The wanted pictures are drawn one after the other, with nothing running beside them.
    first.Render(*camera, a);
    second.Render(other, b);
    const std::vector<uint32_t> wantA(a.Pixels(), a.Pixels() + 200 * 150);
    const std::vector<uint32_t> wantB(b.Pixels(), b.Pixels() + 320 * 240);
    // A clash between threads may show up only now and then, so the pair is drawn twenty times.
    for (int round = 0; round < 20; ++round) {
        std::thread t([&] { second.Render(other, b); });
        first.Render(*camera, a);
        // The thread is joined before the checks: b is complete only then, and a failed ASSERT
        // must not leave while the thread is still running.
        t.join();
        ASSERT_TRUE(std::equal(wantA.begin(), wantA.end(), a.Pixels())) << "round " << round;
        ASSERT_TRUE(std::equal(wantB.begin(), wantB.end(), b.Pixels())) << "round " << round;
    }
}

TEST_F(RenderTest, ManySeeThroughObjectsBlendBackToFront) {
    // More objects than are recorded together: the nearest, red, must still be blended last.
    for (int i = 0; i < 80; ++i) {
        bool nearest = i == 0;
        // Box 0 is the nearest and also the first created, so drawing in creation order would bury
        // the red. The boxes are 0.1 apart and 0.05 thick, so they do not touch.
        Box({0, 0, static_cast<float>(i) * 0.1f}, {2, 2, 0.05f},
            nearest ? Color{1, 0, 0, 0.6f} : Color{0.2f, 0.8f, 0.2f, 0.5f});
    }
    Render();
    Color c = At({0, 0, -0.03f});
    // Many half-transparent layers settle at about (0.2, 0.8, 0.2). Red blended last at 0.6 gives
    // r = 0.6 + 0.4 x 0.2 = 0.68 and g = 0.4 x 0.8 = 0.32, clear of both limits.
    EXPECT_GT(c.r, 0.55f);
    EXPECT_LT(c.g, 0.45f);
}

TEST(RasterJobs, EveryJobRunsOnceAndAFailureReachesTheCaller) {
    const int before = detail::RasterThreads();
    for (int threads : {1, 4}) {
        detail::SetRasterThreads(threads);
        std::vector<std::atomic<int>> runs(64);
        detail::ForEachJob(64, [&](int i) {
            // Jobs that start jobs of their own run those where they are.
            detail::ForEachJob(2, [&](int) { runs[static_cast<size_t>(i)].fetch_add(1); });
        });
        for (const auto& r : runs) EXPECT_EQ(r.load(), 2) << threads << " threads";
        EXPECT_THROW(detail::ForEachJob(64,
                                        [](int i) {
                                            if (i == 5) throw std::runtime_error("job failed");
                                        }),
                     std::runtime_error);
        std::atomic<int> after{0};
        detail::ForEachJob(10, [&](int) { after.fetch_add(1); });
        EXPECT_EQ(after.load(), 10);
        // Work alongside runs once, on the calling thread, even with no jobs; its failure too
        // reaches the caller once the jobs are done.
        for (int jobs : {0, 40}) {
            std::atomic<int> done{0};
            int sides = 0;
            std::thread::id where;
            auto side = [&] {
                ++sides;
                where = std::this_thread::get_id();
            };
            const detail::FunctionRef<void()> alongside(side);
            detail::ForEachJob(jobs, [&](int) { done.fetch_add(1); }, &alongside);
            EXPECT_EQ(sides, 1);
            EXPECT_EQ(where, std::this_thread::get_id());
            EXPECT_EQ(done.load(), jobs);
        }
        auto failing = [] { throw std::runtime_error("side failed"); };
        const detail::FunctionRef<void()> failingAlongside(failing);
        std::atomic<int> done{0};
        EXPECT_THROW(detail::ForEachJob(40, [&](int) { done.fetch_add(1); }, &failingAlongside),
                     std::runtime_error);
        EXPECT_EQ(done.load(), 40);
    }
    detail::SetRasterThreads(before);
}

TEST(RasterJobs, ThreadCountSetIsTheCountUsedAfterAHigherOne) {
    const int before = detail::RasterThreads();
    struct Case {
        int first, then;
    };
    // Three cases go down from a higher count and one goes up. Going down is the harder direction,
    // because the pool already holds more helpers than may be used.
    for (const Case c : {Case{8, 2}, Case{8, 1}, Case{6, 3}, Case{2, 5}}) {
        detail::SetRasterThreads(c.first);
        detail::ForEachJob(64, [](int) {});  // the pool grows to the higher count
        detail::SetRasterThreads(c.then);
        std::mutex mutex;
        std::set<std::thread::id> used;
        // Jobs slow enough that every woken helper gets some.
        detail::ForEachJob(48, [&](int) {
            // The sleep comes before the lock is taken. Inside the lock it would make the jobs
            // take turns and leave the helpers little to do at the same time.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            std::lock_guard<std::mutex> lock(mutex);
            used.insert(std::this_thread::get_id());
        });
        // The calling thread works too and is part of the count. Fewer threads than allowed may
        // turn up, depending on the scheduler, so the lower limit is just one.
        EXPECT_LE(static_cast<int>(used.size()), c.then) << c.first << " then " << c.then;
        EXPECT_GE(static_cast<int>(used.size()), 1);
    }
    detail::SetRasterThreads(before);
}

TEST(PrimitiveDetail, SmallRoundShapesUseFewerTrianglesOnTheSameSurface) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
        const Mesh& full = *Mesh::Primitive(type);
        // At 500 pixels the full mesh itself is returned, which comparing the addresses shows.
        EXPECT_EQ(&Mesh::PrimitiveForSize(type, 500), &full);
        int previous = full.TriangleCount();
        // The sizes go down, so the triangle count may stay the same or fall from one to the next
        // but must not rise.
        for (float px : {12.0f, 4.0f, 2.0f, 0.5f}) {
            const Mesh& m = Mesh::PrimitiveForSize(type, px);
            EXPECT_LE(m.TriangleCount(), previous) << px;
            EXPECT_GT(m.TriangleCount(), 0);
            // The bounding radius must not change with the level of detail, so bounds worked out
            // from it hold for each mesh.
            EXPECT_FLOAT_EQ(m.BoundingRadius(), full.BoundingRadius());
            previous = m.TriangleCount();
            // Every vertex lies on the shape: the sphere (about the capsule's two centres) of
            // radius 0.5, with its normal pointing straight out.
            for (size_t i = 0; i < m.positions.size(); ++i) {
                Vector3 p = m.positions[i];
                // The capsule's round ends are centred at y = 0.5 and y = -0.5. Its top point (0,
                // 1, 0) is then (0, 0.5, 0) from the upper centre, which is the radius of 0.5. A
                // point at y = 0 is measured from the lower centre.
                float c = type == PrimitiveType::Sphere ? 0.0f : (p.y > 0 ? 0.5f : -0.5f);
                Vector3 off{p.x, p.y - c, p.z};
                EXPECT_NEAR(off.Magnitude(), 0.5f, 1e-4f);
                EXPECT_NEAR(Vector3::Dot(off.Normalized(), m.normals[i]), 1.0f, 1e-3f);
            }
        }
        EXPECT_LT(Mesh::PrimitiveForSize(type, 0.5f).TriangleCount(), full.TriangleCount() / 3);
    }
    // A box has no coarser form, so even at one pixel the same mesh comes back.
    EXPECT_EQ(&Mesh::PrimitiveForSize(PrimitiveType::Box, 1),
              Mesh::Primitive(PrimitiveType::Box).get());
}

TEST_F(RenderTest, ScreenshotWritesAPngOfTheScreenSize) {
    Box({0, 0, 0}, {2, 2, 2}, Color::Red());
    auto path = std::filesystem::temp_directory_path() / "sf_render_shot_test.png";
    // A file left by an earlier run is removed first, so the picture loaded below must come from
    // this call.
    std::filesystem::remove(path);
    ASSERT_TRUE(FrameRenderer::SaveScreenshot(path.string()));
    SDL_Surface* s = IMG_Load(path.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 320);
    EXPECT_EQ(s->h, 240);
    SDL_FreeSurface(s);
    std::filesystem::remove(path);
    // A path that cannot be written gives false and a log entry, not an exception.
    EXPECT_FALSE(FrameRenderer::SaveScreenshot("/nonexistent-folder/x/shot.png"));
    EXPECT_TRUE(log->Contains("picture not saved"));
}

// [SECTION] interface

class UiPaintTest : public RenderTest {
protected:
    // Constant pixel size makes one canvas unit one screen pixel, so the rectangles in these tests
    // can be compared directly with positions in the picture.
    void SetUp() override {
        RenderTest::SetUp();
        canvas = &ui::CreateCanvas("Canvas");
        canvas->GetComponent<ui::Canvas>()->scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    }
    // Anchors and pivot are put in the lower-left corner, so `r` is the element's place in screen
    // pixels, with y going up. The image is returned so that a test can set its type and fill.
    ui::Image& Element(ui::Rect r, Color c, const char* sprite = "") {
        GameObject& g = ui::CreateElement("E", *canvas);
        ui::RectTransform& rt = ui::RectOf(g);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(r.Min());
        rt.SetSizeDelta(r.Size());
        auto& img = g.AddComponent<ui::Image>();
        img.color = c;
        img.sprite = sprite;
        return img;
    }
    GameObject* canvas = nullptr;
};

TEST_F(UiPaintTest, FilledImagesShowOnlyTheirFilledPart) {
    struct Case {
        ui::FillMethod method;
        float amount;
        Vector2 inside, outside;  // screen points, element at (100, 50) size 100 x 100
    } cases[] = {
        {ui::FillMethod::Horizontal, 0.5f, {120, 100}, {180, 100}},
        {ui::FillMethod::Vertical, 0.3f, {150, 60}, {150, 120}},
        // A quarter from the bottom, clockwise: the lower-left quarter.
        {ui::FillMethod::Radial360, 0.25f, {130, 70}, {170, 130}},
    };
    // The element covers x 100 to 200 and y 50 to 150. Half filled across, it ends at x = 150,
    // between the samples at 120 and 180; 0.3 filled upwards, it ends at y = 80, between 60 and
    // 120.
    for (const Case& c : cases) {
        ui::Image& img = Element({100, 50, 100, 100}, Color::White());
        img.type = ui::ImageType::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = 0;
        img.SetFillAmount(c.amount);
        Render();
        EXPECT_TRUE(
            Near(screen.ReadPixel(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y)),
                 Color::White()))
            << static_cast<int>(c.method);
        EXPECT_TRUE(
            Near(screen.ReadPixel(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y)),
                 kBackground))
            << static_cast<int>(c.method);
        // Without this the image would stay on screen, and its white could show at the next case's
        // outside point.
        DestroyImmediate(img.GetGameObject());
    }
}

TEST_F(UiPaintTest, NineSliceKeepsRoundCornersAtAnySize) {
    Json table =
        Json::parse(R"({"sprites": {"Round": {"generate": "roundedRect", "width": 40, "height": 40,
                                  "radius": 16, "border": [16, 16, 16, 16]}}})");
    Sprites::Load(table, "test.json");
    ui::Image& img = Element({20, 20, 280, 120}, Color::Blue(), "Round");
    img.type = ui::ImageType::Sliced;
    Render();
    // The corner pixel is outside the rounding; the middle of the long edge is filled right up
    // to the border, as it would not be if the sprite were only stretched.
    EXPECT_TRUE(Near(screen.ReadPixel(21, 21), kBackground, 0.1f));
    EXPECT_TRUE(Near(screen.ReadPixel(160, 22), Color::Blue(), 0.1f));
    EXPECT_TRUE(Near(screen.ReadPixel(160, 80), Color::Blue(), 0.1f));
    Sprites::Remove("Round");
    Sprites::Remove("Edged");
}

// A label in the world shows around the point it stands at while its object is active.
TEST_F(UiPaintTest, WorldLabelsShowAtTheirPointWhileActive) {
    GameObject& g = GameObject::Create("Label");
    g.GetTransform().SetPosition({1, 0.5f, 0});
    auto& label = g.AddComponent<ui::WorldText>();
    label.text = "HHH";
    label.fontSize = 40;
    label.color = Color::Green();
    Vector3 at = camera->WorldToScreenPoint(label.WorldPosition());
    // Counts clearly green pixels in a window of 101 x 61 around the label's point. It reads the
    // screen each time it is called, so it can be used again after each Render.
    auto greenPixels = [&] {
        int n = 0;
        for (int y = static_cast<int>(at.y) - 30; y <= static_cast<int>(at.y) + 30; ++y)
            for (int x = static_cast<int>(at.x) - 50; x <= static_cast<int>(at.x) + 50; ++x) {
                Color c = screen.ReadPixel(x, y);
                if (c.g > 0.8f && c.r < 0.3f && c.b < 0.3f) ++n;
            }
        return n;
    };
    Render();
    EXPECT_GT(greenPixels(), 100);
    g.SetActive(false);
    Render();
    EXPECT_EQ(greenPixels(), 0);
    g.SetActive(true);
    Render();
    EXPECT_GT(greenPixels(), 100);
}

TEST_F(UiPaintTest, TextIsRenderedAtTheSizeTheFontLibraryMeasures) {
    if (!TTF_WasInit()) TTF_Init();
    const std::string file = ui::Fonts::FilePath("Regular");
    // A second, separate handle on the same font file at the same size gives the measurements to
    // compare with. The strings include Cyrillic, so letters of more than one byte are covered.
    TTF_Font* ref = TTF_OpenFont(file.c_str(), 28);
    ASSERT_NE(ref, nullptr);
    for (const char* s : {"Stickfire", "Привет, мир", "Score 1234"}) {
        int tw = 0, th = 0, w = 0, h = 0;
        TTF_SizeUTF8(ref, s, &tw, &th);
        UiPainter::RenderedSize("Regular", 28, s, w, h);
        EXPECT_EQ(w, tw) << s;
        EXPECT_EQ(h, th) << s;
    }
    TTF_CloseFont(ref);
    // A drawn label puts ink inside its measured extent and none past it.
    GameObject& g = ui::CreateElement("Label", *canvas);
    ui::RectTransform& rt = ui::RectOf(g);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({10, 100});
    rt.SetSizeDelta({300, 40});
    auto& text = g.AddComponent<ui::Text>();
    text.text = "Привет";
    text.fontSize = 28;
    text.font = "Regular";
    // With overflow allowed, the text stays on one line and is not wrapped to the element's width.
    text.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    Render();
    ui::TextExtent e = ui::Fonts::Measure("Regular", 28, "Привет");
    int ink = 0, stray = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 10; x < 300; ++x) {
            bool lit = screen.ReadPixel(x, y).r > 0.5f;
            if (lit && x < 10 + e.width) ++ink;
            // Lit pixels in the two columns just past the measured width count as neither ink nor
            // stray, which leaves room for rounding and soft glyph edges.
            if (lit && x >= 12 + e.width) ++stray;
        }
    EXPECT_GT(ink, 50);
    EXPECT_EQ(stray, 0);
    // Drawing the same label again must find its text in the cache; a growing count would mean
    // that it is rasterised anew each frame.
    size_t cached = UiPainter::CachedTexts();
    Render();
    EXPECT_EQ(UiPainter::CachedTexts(), cached);
}

TEST(ViewSize, TheShortSideIsCappedAndTheAspectKept) {
    struct Case {
        int w, h, cap, vw, vh;
    } cases[] = {
        {540, 960, 1080, 540, 960},     // fits: drawn as it is
        {1440, 2560, 1080, 1080, 1920}, // portrait
        {2560, 1440, 1080, 1920, 1080}, // landscape
        {3840, 2160, 1080, 1920, 1080},
        {2560, 1440, 0, 2560, 1440},    // no cap
        {1000, 1001, 500, 500, 501},    // rounding never lifts the short side over the cap
        {0, 0, 1080, 1, 1},
    };
    for (const Case& c : cases) {
        int vw = 0, vh = 0;
        // For 1440 x 2560 with a cap of 1080 the scale is 0.75, which gives 1080 x 1920. For 1000
        // x 1001 with a cap of 500 the long side comes to 500.5 and is rounded to 501. An empty
        // screen still gives 1 x 1, so the view never has a zero side.
        FrameRenderer::ViewSizeFor(c.w, c.h, c.cap, vw, vh);
        EXPECT_EQ(vw, c.vw) << c.w << "x" << c.h << " cap " << c.cap;
        EXPECT_EQ(vh, c.vh) << c.w << "x" << c.h << " cap " << c.cap;
    }
}

TEST_F(UiPaintTest, ACappedViewLeavesTheInterfacePixelsAsTheyAre) {
    // A wide box behind an opaque panel with a label on it, at twice the cap.
    Screen::SetSize(640, 480);
    screen.Resize(640, 480);
    Box({0, 0, 0}, {6, 4, 1}, {0.8f, 0.3f, 0.2f, 1});
    Element({20, 20, 200, 120}, {0.2f, 0.4f, 0.9f, 1});
    GameObject& g = ui::CreateElement("Label", *canvas);
    ui::RectTransform& rt = ui::RectOf(g);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({30, 60});
    rt.SetSizeDelta({180, 40});
    auto& text = g.AddComponent<ui::Text>();
    text.text = "Score 1234";
    text.fontSize = 24;
    text.horizontalOverflow = ui::HorizontalWrapMode::Overflow;

    FrameRenderer full, capped;
    // The short side of 480 is halved to 240, so the view becomes 320 x 240. The cap belongs to
    // one renderer, which lets both draw the same scene side by side.
    capped.SetViewShortSideCap(240);
    RenderTexture fullPicture(640, 480), cappedPicture(640, 480);
    full.Render(fullPicture);
    capped.Render(cappedPicture);
    EXPECT_EQ(full.ViewWidth(), 640);
    EXPECT_EQ(full.ViewHeight(), 480);
    EXPECT_EQ(capped.ViewWidth(), 320);
    EXPECT_EQ(capped.ViewHeight(), 240);
    int differ = 0, inked = 0;
    for (int y = 20; y < 140; ++y)
        for (int x = 20; x < 220; ++x) {
            // Raw pixel values are compared over the whole panel, with no tolerance: if the
            // interface were scaled along with the view, the edges of the letters would differ.
            differ += fullPicture.ReadRaw(x, y) != cappedPicture.ReadRaw(x, y);
            inked += fullPicture.ReadPixel(x, y).r > 0.5f;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 40);  // the label was drawn, so its pixels were compared
    // The view was scaled up to the whole screen: the box, the background and the darkened
    // corners in their places.
    Vector3 mid = camera->WorldToScreenPoint({2, 0, -0.5f});
    EXPECT_TRUE(Near(cappedPicture.ReadPixel(static_cast<int>(mid.x), static_cast<int>(mid.y)),
                     {0.8f, 0.3f, 0.2f}));
    for (int y : {10, 240, 470})
        for (int x : {10, 320, 630})
            EXPECT_TRUE(Near(cappedPicture.ReadPixel(x, y), fullPicture.ReadPixel(x, y)))
                << x << ", " << y;
}

TEST_F(UiPaintTest, ShortcutsAndBandsLeaveEveryPixelAsOnePixelAtATimeDrawsIt) {
    // An odd-sized picture so spans and interface rows end in part-groups; a wall in front of a
    // crowd it hides (the coarse depth passes over those), see-through, glowing and dissolving
    // boxes, a box through the right edge, a sky with fog, two stretched nine-slice panels (one
    // with straight outlined edges, whose rows or columns are each of one colour), the second's
    // sprite stretched whole as a bar, a plain fill and a label; drawn at full size and through
    // a view capped to a third.
    Screen::SetSize(323, 241);
    screen.Resize(323, 241);
    camera->clearFlags = CameraClearFlags::Sky;
    RenderSettings::fog = true;
    MeshRenderer& wall = Box({-1.5f, 0, -6}, {3, 3, 0.2f}, {0.6f, 0.6f, 0.7f, 1});
    for (int i = 0; i < 30; ++i)
        Box({-2.5f + 0.15f * static_cast<float>(i), -1 + 0.07f * static_cast<float>(i % 9),
             static_cast<float>(i % 4)},
            {0.5f, 0.5f, 0.5f}, {0.9f - 0.02f * static_cast<float>(i), 0.5f, 0.2f, 1},
            {0, static_cast<float>(i) * 11, 0});
    Box({1.5f, 0.5f, -1}, {2, 2, 2}, {0.2f, 0.3f, 0.9f, 0.5f}, {10, 20, 30});
    Box({2.5f, -1, 0}, {1, 1, 1}, {0.9f, 0.4f, 0.1f, 1}).GetMaterial().additive = true;
    Box({-3, 1.5f, 1}, {2, 1, 1}, {0.9f, 0.9f, 0.2f, 1}).GetMaterial().SetFloat("_Dissolve", 0.4f);
    Box({6, 0, 0}, {4, 1, 1}, {0.3f, 0.8f, 0.4f, 1});  // through the right edge
    Json table =
        Json::parse(R"({"sprites": {"Round": {"generate": "roundedRect", "width": 40, "height": 40,
                                  "radius": 16, "border": [16, 16, 16, 16]},
                      "Edged": {"generate": "roundedRect", "width": 48, "height": 48,
                                "radius": 6, "outline": 3, "border": [16, 16, 16, 16],
                                "pixelsPerUnit": 0.7}}})");
    Sprites::Load(table, "test.json");
    Element({13, 17, 250, 93}, {0.2f, 0.4f, 0.9f, 0.8f}, "Round").type = ui::ImageType::Sliced;
    Element({40, 105, 233, 81}, {0.9f, 0.8f, 0.3f, 0.9f}, "Edged").type = ui::ImageType::Sliced;
    Element({21, 196, 187, 19}, {0.3f, 0.9f, 0.5f, 0.85f}, "Edged");  // a bar: corners and middle
    Element({150, 150, 161, 37}, {0.9f, 0.2f, 0.2f, 0.6f});
    GameObject& g = ui::CreateElement("Label", *canvas);
    ui::RectTransform& rt = ui::RectOf(g);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({31, 41});
    rt.SetSizeDelta({200, 40});
    auto& text = g.AddComponent<ui::Text>();
    text.text = "Score 1234";
    text.fontSize = 24;
    text.horizontalOverflow = ui::HorizontalWrapMode::Overflow;

    auto draw = [&](int cap) {
        FrameRenderer renderer;
        renderer.SetViewShortSideCap(cap);
        RenderTexture picture(323, 241);
        renderer.Render(picture);
        return std::vector<uint32_t>(picture.Pixels(), picture.Pixels() + 323 * 241);
    };
    const int threadsBefore = detail::RasterThreads();
    std::vector<uint32_t> full, capped;
    // The shortcut pictures first, so the first of them follows a frame of another scene.
    auto compare = [&](const char* scene) {
        std::vector<std::vector<uint32_t>> pictures;
        for (int threads : {1, 3, 7}) {
            detail::SetRasterThreads(threads);
            for (int cap : {0, 80}) pictures.push_back(draw(cap));
        }
        detail::SetPixelShortcuts(false);
        detail::SetRasterThreads(1);
        full = draw(0);
        capped = draw(80);
        detail::SetPixelShortcuts(true);
        for (size_t k = 0; k < pictures.size(); ++k) {
            const std::vector<uint32_t>& expected = k % 2 ? capped : full;
            int differ = 0;
            for (size_t i = 0; i < expected.size(); ++i) differ += pictures[k][i] != expected[i];
            EXPECT_EQ(differ, 0) << scene << ", picture " << k;
        }
    };
    compare("wall in front");
    // What the comparison rests on is in the picture: the wall, the panel and the label.
    EXPECT_NE(full[120 * 323 + 100], full[5 * 323 + 5]);
    EXPECT_NE(capped, full);
    // The crowd the wall hid shows once it is gone, whatever the last frame's depth was.
    wall.GetGameObject().GetTransform().SetPosition({-1.5f, 30, -6});
    compare("wall gone");
    detail::SetRasterThreads(threadsBefore);
    Sprites::Remove("Round");
}

// [SECTION] content

TEST(RenderContent, BadDataNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* expect;
        // Chooses the loader for the case: true goes to Sprites, false to RenderSettings.
        bool sprites;
    } cases[] = {
        {R"({"lighting": {"ambientSky": "blue"}})", "lighting.ambientSky", false},
        {R"({"lighting": {"fogEnd": "far"}})", "lighting.fogEnd", false},
        {R"({"sprites": {"Panel": {"generate": "star"}}})", "sprite \"Panel\"", true},
        {R"({"sprites": {"Panel": {"generate": "roundedRect", "border": [1, 2]}}})", "border",
         true},
        {R"({"sprites": {"Icon": {"file": "no/such.png"}}})", "no/such.png", true},
    };
    for (const Case& c : cases) {
        try {
            Json j = Json::parse(c.json);
            if (c.sprites) {
                Sprites::Load(j, "engine/render.json");
            } else {
                RenderSettings::Load(j, "engine/render.json");
            }
            // Reached when the loader throws nothing, so bad data that is quietly accepted fails
            // the test.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            std::string msg = e.what();
            // The message has to name both the file passed in and the field or sprite at fault, so
            // that whoever edits the content can find the mistake.
            EXPECT_NE(msg.find("engine/render.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
    // The lighting cases were loaded into static settings, so these go back to their defaults
    // before the shipped content is tried.
    RenderSettings::Reset();
    // The shipped file loads.
    EXPECT_NO_THROW(FrameRenderer::Setup());
}

}  // namespace
}  // namespace engine
