// The blurred popup background over a rendered room, the masked blur's sizes, screen fitting
// and the content check of the transition mask.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Timer.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "presentation/AutoStaticBlur.h"
#include "presentation/BackgroundScaler.h"
#include "presentation/BasePopup.h"
#include "presentation/CameraTextureGraber.h"
#include "presentation/CanvasContentScaler.h"
#include "presentation/MobileBlurMask.h"
#include "presentation/PresentationContentCheck.h"
#include "presentation/PresentationTypes.h"
#include "presentation/ShowFromMask.h"
#include "services/Localizator.h"

namespace {

using engine::RenderTexture;

// Measures sharpness as the variance of R + G + B over the picture, ignoring alpha. Blurring pulls
// pixels towards the mean and lowers it: half black and half white gives values 0 and 765 and a
// variance of 382.5 squared, about 146306, while a flat picture gives 0. The picture must have
// pixels, since the sums are divided by their number.
double Variance(const RenderTexture& t) {
    double sum = 0, sq = 0;
    const int n = t.Width() * t.Height();
    for (int i = 0; i < n; ++i) {
        const uint32_t p = t.Pixels()[i];
        const double v = ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
        sum += v;
        sq += v * v;
    }
    return sq / n - (sum / n) * (sum / n);
}

class BlurTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fifth of 1080 x 1920, which keeps the proportions and leaves few pixels to render. The
        // size is set before the renderer is set up and the room is built.
        engine::Screen::SetSize(216, 384);
        engine::FrameRenderer::Setup();
        // Both sets of types must be registered before a test instantiates the BlurPopup template.
        engine::ui::RegisterUiTypes();
        Tollvane::RegisterPresentationTypes();
        Tollvane::Localizator::LoadTable("Key\tEnglish\npopup_title\tPaused\npopup_ok\tContinue\n");
        BuildRoom();
    }
    void TearDown() override {
        // Timers, the text table, the time scale and the screen size are all global, so each is
        // put back for the next test.
        Default::Timer::StopAll();
        Tollvane::Localizator::Reset();
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
        engine::Screen::Reset();
    }
    // A camera over a floor with bright boxes: plenty of sharp edges.
    void BuildRoom() {
        auto& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        // Equal height and distance with a tilt of 45 degrees aim the camera at the origin, around
        // which the boxes stand.
        cam.GetTransform().SetPosition({0, 8, -8});
        cam.GetTransform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
        cam.AddComponent<engine::Camera>().clearFlags = engine::CameraClearFlags::SolidColor;
        const engine::Color colors[] = {{1, 0.1f, 0.1f, 1}, {0.1f, 1, 0.1f, 1}, {0.2f, 0.3f, 1, 1},
                                        {1, 1, 1, 1}};
        for (int i = 0; i < 12; ++i) {
            auto& box = engine::GameObject::Create("Box");
            // Four columns and three rows, 2.5 apart; the integer division i / 4 gives the row.
            // Box 7 is in column 3 and row 1, at x = 3.5 and z = 0.5. The colour goes by column.
            box.GetTransform().SetPosition({static_cast<float>(i % 4) * 2.5f - 4, 0.5f,
                                            static_cast<float>(i / 4) * 2.5f - 2});
            auto& r = box.AddComponent<engine::MeshRenderer>();
            auto m = std::make_shared<engine::Material>(colors[i % 4]);
            // The room has no light, so the boxes must show their own colour for the edges to be
            // bright.
            m->unlit = true;
            r.SetMaterial(m);
        }
    }
};

TEST_F(BlurTest, PopupFadesABlurredCaptureOfTheRoomIn) {
    engine::Time::SetTimeScale(0);  // a window froze the game
    auto& go = engine::Instantiate(engine::Templates::Get("BlurPopup"));
    auto& popup = *go.GetComponent<Tollvane::BasePopup>();
    auto* blur = go.GetComponentInChildren<Tollvane::AutoStaticBlur>(true);
    ASSERT_NE(blur, nullptr);
    popup.Init(true);
    popup.Show();
    // The capture and the blur must both be done within the first frame after Show, while the
    // image is still almost transparent.
    Frames(1);
    auto* grabber = Tollvane::CameraTextureGraber::Instance();
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(grabber->Captures(), 1);
    EXPECT_EQ(blur->Blurs(), 1);
    const RenderTexture& capture = *grabber->Texture();
    const RenderTexture& blurred = *blur->renderTexture;
    // An empty view of one clear colour would have a variance of 0, and the comparison with the
    // blurred copy below would then prove nothing.
    EXPECT_GT(Variance(capture), 1000.0);  // the room is really there
    EXPECT_LT(Variance(blurred), Variance(capture) * 0.8);
    auto* image = blur->rawImage.Get();
    EXPECT_EQ(image->sprite, blur->TextureName());
    ASSERT_NE(engine::Sprites::Find(blur->TextureName()), nullptr);
    // The sprite has to share the very texture the blur wrote to, so the addresses are compared
    // rather than the pixels.
    EXPECT_EQ(engine::Sprites::Find(blur->TextureName())->texture.get(), &blurred);
    const float early = image->color.a;
    EXPECT_LT(early, 0.2f);
    EXPECT_TRUE(blur->backGround->GetGameObject().ActiveSelf());  // the plain capture covers
    Seconds(0.8);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // Once the blurred image is opaque, the plain capture behind it is no longer needed and is
    // switched off.
    EXPECT_FALSE(blur->backGround->GetGameObject().ActiveSelf());

    // On screen, the room under the open popup is blurred too.
    RenderTexture plain(216, 384), covered(216, 384);
    // The frame with the popup must be rendered first, as InstantHide then clears the view for the
    // plain one. Room and camera stay the same, so the popup is the only difference.
    engine::FrameRenderer::RenderFrame(covered);
    popup.InstantHide();
    engine::FrameRenderer::RenderFrame(plain);
    EXPECT_LT(Variance(covered), Variance(plain));
}

TEST_F(BlurTest, OpeningTwiceCapturesAndBlursTwice) {
    auto& go = engine::Instantiate(engine::Templates::Get("BlurPopup"));
    auto& popup = *go.GetComponent<Tollvane::BasePopup>();
    auto* blur = go.GetComponentInChildren<Tollvane::AutoStaticBlur>(true);
    popup.Init(true);
    // Comparing with the number of openings catches both a reopened popup that reuses its old
    // picture and one that captures again on every frame.
    for (int open = 1; open <= 2; ++open) {
        popup.Show();
        Seconds(0.5);
        popup.Hide(nullptr);
        Seconds(0.5);
        EXPECT_EQ(Tollvane::CameraTextureGraber::Instance()->Captures(), open);
        EXPECT_EQ(blur->Blurs(), open);
    }
}

TEST(MobileBlurMaskTest, FilterSizesBelowOneAndShortKernelsAreClamped) {
    struct Case {
        int screen, filter, size;
    };
    // 1080 / 4 is 270, while 3 / 8 is 0 in whole numbers and is raised to 1. A filter of 0 must
    // not reach the division at all.
    for (const Case c : {Case{1080, 1, 1080}, Case{1080, 4, 270}, Case{1080, 0, 1},
                         Case{1080, -1, 1}, Case{1080, -7, 1}, Case{3, 8, 1}})
        EXPECT_EQ(Tollvane::MobileBlurMask::TemporarySize(c.screen, c.filter), c.size) << c.filter;
    // The pass is the kernel size less 2: size 4 gives pass 2, and size -5 would give -7 but is
    // held at 0.
    EXPECT_EQ(Tollvane::MobileBlurMask::PassFor(2), 0);
    EXPECT_EQ(Tollvane::MobileBlurMask::PassFor(0), 0);
    EXPECT_EQ(Tollvane::MobileBlurMask::PassFor(-5), 0);
    EXPECT_EQ(Tollvane::MobileBlurMask::PassFor(4), 2);
}

class MobileBlurMaskRenderTest : public engine::testing::EngineTest {};

TEST_F(MobileBlurMaskRenderTest, BlendsTheBlurThroughTheMask) {
    engine::Screen::SetSize(64, 64);
    auto& mask = engine::GameObject::Create("fx").AddComponent<Tollvane::MobileBlurMask>();
    mask.FilterHeight = 0;  // once asked for a temporary of width 0
    mask.KernelSize = 0;    // and pass -2
    RenderTexture src(64, 64), dst;
    // The row length is even, so i % 2 follows the column and gives black and white stripes one
    // pixel wide, the sharpest picture a blur can be tried on.
    for (int i = 0; i < 64 * 64; ++i) src.Pixels()[i] = (i % 2) ? 0xFFFFFFFFu : 0xFF000000u;
    mask.OnRenderImage(src, dst);
    // It is FilterHeight that sets the temporary's width, so the 0 above shows up here.
    EXPECT_EQ(mask.LastTemporaryWidth(), 1);
    // The destination starts without a size and has to take that of the source.
    EXPECT_EQ(dst.Width(), 64);
    EXPECT_LT(Variance(dst), Variance(src));

    // A mask black on the left keeps the left half sharp.
    auto maskPicture = std::make_shared<RenderTexture>(2, 1);
    // The two mask pixels stretch over the whole picture, black on the left and white on the
    // right.
    maskPicture->Pixels()[0] = 0xFF000000u;
    maskPicture->Pixels()[1] = 0xFFFFFFFFu;
    engine::Sprites::RegisterTexture("test_mask", maskPicture);
    mask.FilterHeight = mask.FilterWidth = 4;
    mask.maskTexture = "test_mask";
    mask.OnRenderImage(src, dst);
    // Columns 3 and 60 of row 10 lie far from the middle, where the two halves of the mask meet.
    EXPECT_EQ(dst.Pixels()[10 * 64 + 3], src.Pixels()[10 * 64 + 3]);
    EXPECT_NE(dst.Pixels()[10 * 64 + 60], src.Pixels()[10 * 64 + 60]);
    // The sprite table and the screen size outlive the test, so both are restored by hand.
    engine::Sprites::Remove("test_mask");
    engine::Screen::Reset();
}

TEST(BackgroundScalerTest, PictureAlwaysCoversTheScreen) {
    struct Case {
        float picture, screen;
        engine::Vector3 scale;
    };
    // The scale is the ratio of the two aspects, applied to the axis that falls short. A 16:9
    // picture on a 4:3 screen gives (16/9) / (4/3) = 4/3; swapping the shapes moves the same
    // factor to the other axis. A picture aspect of 0 leaves the scale at 1.
    const Case cases[] = {
        {16.0f / 9, 4.0f / 3, {4.0f / 3, 1, 1}},
        {4.0f / 3, 16.0f / 9, {1, 4.0f / 3, 1}},
        {1, 1, {1, 1, 1}},
        {0, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const engine::Vector3 s = Tollvane::BackgroundScaler::ScaleFor(c.picture, c.screen);
        EXPECT_NEAR(s.x, c.scale.x, 1e-5f) << c.picture;
        EXPECT_NEAR(s.y, c.scale.y, 1e-5f) << c.picture;
        EXPECT_FLOAT_EQ(s.z, 1);
    }
}

class FittingTest : public engine::testing::EngineTest {};

TEST_F(FittingTest, ContentGrowsWithItsChildren) {
    auto& content = engine::GameObject::Create("Content");
    auto& rect = content.AddComponent<engine::ui::RectTransform>();
    rect.SetSizeDelta({300, 10});
    auto& scaler = content.AddComponent<Tollvane::CanvasContentScaler>();
    scaler.additionHeight = 20;
    for (float h : {50.0f, 70.0f}) {
        auto& item = engine::GameObject::Create("Item", &content.GetTransform());
        item.AddComponent<engine::ui::RectTransform>().SetSizeDelta({100, h});
    }
    Frames(1);
    // The child heights plus the addition, 50 + 70 + 20 = 140, replace the authored height of 10,
    // while the width is left alone.
    EXPECT_FLOAT_EQ(rect.Height(), 140);
    EXPECT_FLOAT_EQ(rect.Width(), 300);
}

TEST(PresentationContentCheckTest, ShippedContentPassesAndEqualMaskSizesFail) {
    // Each fault becomes a failure of its own, so one run names them all. Blur warnings are only
    // logged and do not fail the test.
    for (const auto& f : Tollvane::CheckPresentationContent()) ADD_FAILURE() << f;
    EXPECT_FALSE(Tollvane::ShowFromMask::SizesValid(0.5f, 0.5f));
    EXPECT_TRUE(Tollvane::ShowFromMask::SizesValid(1.5f, 0));
}

}  // namespace
