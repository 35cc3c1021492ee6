// Element animators, popups and the transition mask, all on real time.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Timer.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "presentation/AnimatorHolder.h"
#include "presentation/BasePopup.h"
#include "presentation/ElementAnimator.h"
#include "presentation/ShowFromMask.h"

namespace {

using Tollvane::BasePopup;
using Tollvane::ElementAnimator;
using Kind = ElementAnimator::HideSideType;
using engine::ui::RectTransform;

// With the time scale at 0, an animation driven by scaled time would never advance, so each test
// that waits for movement also proves the use of real time.
class AnimatorTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetTimeScale(0);  // the game is frozen; windows still animate
        auto& canvasGo = engine::GameObject::Create("Canvas");
        canvasGo.AddComponent<RectTransform>();
        canvas = &canvasGo.AddComponent<engine::ui::Canvas>();
    }
    // Timers and the time scale are global. Timers stop first, because a late one could call a
    // lambda that refers to locals of a finished test.
    void TearDown() override {
        Default::Timer::StopAll();
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    // A 200 x 100 panel at (300, 400) on the 1080 x 1920 canvas.
    ElementAnimator& Panel(Kind show, Kind hide) {
        auto& go = engine::GameObject::Create("Panel", &canvas->GetTransform());
        auto& rect = go.AddComponent<RectTransform>();
        // Both anchors in one corner make the anchored position count from that corner and the
        // size delta the actual size, so the tests can work in plain canvas units.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({200, 100});
        rect.SetAnchoredPosition({300, 400});
        // Init is left to the caller, because several tests first set flags or add a CanvasGroup,
        // Canvas or child that Init has to find.
        auto& a = go.AddComponent<ElementAnimator>();
        a.ShowType = show;
        a.HideType = hide;
        return a;
    }
    static engine::Vector2 Pos(ElementAnimator& a) {
        return a.GetGameObject().GetComponent<RectTransform>()->AnchoredPosition();
    }
    engine::ui::Canvas* canvas = nullptr;
};

// The flag given to Init moves only the callback: with false it runs inside Hide, with true when
// the animation ends. In both cases the object stays active at 0.25 s and is off by 0.6 s.
TEST_F(AnimatorTest, HideCallsBackAtOnceOrAfterTheAnimationByTheFlag) {
    for (bool after : {false, true}) {
        ElementAnimator& a = Panel(Kind::MoveBottom, Kind::MoveBottom);
        a.Init(after);
        a.InstantShow();
        int called = 0;
        a.Hide([&] { ++called; });
        EXPECT_EQ(called, after ? 0 : 1) << after;
        Seconds(0.25);
        EXPECT_EQ(called, after ? 0 : 1) << after;
        EXPECT_TRUE(a.GetGameObject().ActiveSelf());
        Seconds(0.35);
        EXPECT_EQ(called, 1) << after;
        EXPECT_FALSE(a.GetGameObject().ActiveSelf());
    }
}

TEST_F(AnimatorTest, MoveTopShowWithAlphaHideSlidesDownAndRestoresTheAuthoredAlpha) {
    ElementAnimator& a = Panel(Kind::MoveTop, Kind::Alpha);
    a.GetGameObject().AddComponent<engine::ui::CanvasGroup>().SetAlpha(0.8f);
    a.Init(true);
    a.InstantHide();
    // The canvas height of 1920 plus the panel height of 100 gives 2020, well clear of the rest
    // position at 400.
    EXPECT_FLOAT_EQ(Pos(a).y, 1920 + 100);  // above the canvas
    int shown = 0;
    a.SetOnShow([&] { ++shown; });
    a.Show();
    Seconds(0.2);
    const float mid = Pos(a).y;
    EXPECT_GT(mid, 400);
    EXPECT_LT(mid, 2020);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Pos(a).y, 400);
    EXPECT_EQ(shown, 1);
    auto* group = a.GetGameObject().GetComponent<engine::ui::CanvasGroup>();
    // The authored 0.8 has to come back, not a full 1, although this element is hidden by alpha.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8f);

    // Hiding fades in place; a show half-way fades back while the position stays.
    a.Hide();
    Seconds(0.25);
    EXPECT_LT(group->Alpha(), 0.6f);
    EXPECT_FLOAT_EQ(Pos(a).y, 400);
    // The show type is MoveTop, but the interrupted hide was a fade. Restarting the slide would
    // throw the panel up to 2020, so the fade is reversed instead.
    a.Show();
    Seconds(0.6);
    EXPECT_NEAR(group->Alpha(), 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(Pos(a).y, 400);
}

TEST_F(AnimatorTest, ShowFromHideEntersFromTheSideItLeftBy) {
    ElementAnimator& a = Panel(Kind::MoveRight, Kind::MoveLeft);
    a.ShowFromHide = true;
    a.Init(true);
    a.InstantShow();
    a.Hide();
    Seconds(0.6);
    // One panel width left of the canvas edge: 0 - 200.
    EXPECT_FLOAT_EQ(Pos(a).x, -200);  // left by the left edge and stays there
    a.Show();
    Seconds(0.1);
    // MoveRight alone would start the panel at 1280, so an x below 300 shows that the entry side
    // was taken from the last hide.
    EXPECT_LT(Pos(a).x, 300);  // so it comes back from the left
    EXPECT_GT(Pos(a).x, -200);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Pos(a).x, 300);
    a.Hide();
    Seconds(0.6);
    EXPECT_FLOAT_EQ(Pos(a).x, 1080 + 200);  // and the next hide leaves by the other side
}

TEST_F(AnimatorTest, ElasticEasingOvershootsAndSettles) {
    // The elastic curve reaches its target at half time, peaks at 28/27, about 1.037, and returns
    // to 1 at the end. Without the elastic flag, power 2 gives 0.5 * 0.5 = 0.25. With the second
    // argument false the input comes back unchanged, even though the elastic flag is set.
    EXPECT_FLOAT_EQ(ElementAnimator::Ease(0.5f, true, 2, true), 1.0f);
    EXPECT_FLOAT_EQ(ElementAnimator::Ease(2.0f / 3.0f, true, 2, true), 28.0f / 27.0f);
    EXPECT_FLOAT_EQ(ElementAnimator::Ease(1.0f, true, 2, true), 1.0f);
    EXPECT_FLOAT_EQ(ElementAnimator::Ease(0.5f, true, 2, false), 0.25f);
    EXPECT_FLOAT_EQ(ElementAnimator::Ease(0.3f, false, 2, true), 0.3f);
    // The largest value on the way is at 2/3.
    float best = 0, at = 0;
    // In steps of 1/300 the peak at 2/3 falls on step 200; the tolerance of 0.01 allows about
    // three steps either way.
    for (int i = 0; i <= 300; ++i) {
        const float t = static_cast<float>(i) / 300.0f, e = ElementAnimator::Ease(t, true, 2, true);
        // The comma keeps both assignments under the if, so the time always belongs to the best
        // value.
        if (e > best) best = e, at = t;
    }
    EXPECT_NEAR(at, 2.0f / 3.0f, 0.01f);

    ElementAnimator& a = Panel(Kind::Scale, Kind::Scale);
    a.Elastic = true;
    a.Init(true);
    a.InstantHide();
    a.Show();
    Seconds(0.6);
    EXPECT_EQ(a.GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));  // the target exactly
}

TEST_F(AnimatorTest, AnElementWithItsOwnCanvasMovesItsContent) {
    ElementAnimator& a = Panel(Kind::MoveBottom, Kind::MoveBottom);
    a.GetGameObject().AddComponent<engine::ui::Canvas>();
    // The canvas and the label must exist before Init, which puts a new object between the panel
    // and its content. The panel then has one child, MovingObject, and the label is that object's
    // only child.
    engine::GameObject::Create("Label", &a.GetTransform());
    a.Init(true);
    ASSERT_NE(a.MovingTransform(), &a.GetTransform());
    EXPECT_EQ(a.MovingTransform()->GetGameObject().Name(), "MovingObject");
    EXPECT_EQ(a.GetTransform().ChildCount(), 1);
    EXPECT_EQ(a.MovingTransform()->ChildCount(), 1);
}

class PopupTest : public AnimatorTest {};

TEST_F(PopupTest, HiddenMidShowJumpsToFullAlphaThenFadesOverHideTime) {
    auto& go = engine::GameObject::Create("Popup", &canvas->GetTransform());
    go.AddComponent<RectTransform>();
    auto& popup = go.AddComponent<BasePopup>();
    popup.hideTime = 0.5f;
    ElementAnimator& extra = Panel(Kind::Alpha, Kind::Alpha);
    // The extra animator follows the popup: Init switches it off together with the popup, and Show
    // switches it on.
    popup.additionAnimators.push_back(&extra);
    popup.Init(true);
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_FALSE(extra.GetGameObject().ActiveSelf());
    int shown = 0, hidden = 0, callback = 0;
    popup.SetOnShow([&] { ++shown; });
    popup.SetOnHide([&] { ++hidden; });
    popup.Show();
    Seconds(0.2);
    EXPECT_NEAR(popup.PanelAlpha(), 0.5f, 0.06f);
    EXPECT_TRUE(extra.GetGameObject().ActiveSelf());
    popup.Hide([&] { ++callback; });
    Frames(1);
    // One frame of a 0.5 s fade takes only a little off a full alpha, whereas a fade continued
    // from the half-shown state would be near 0.5 here.
    EXPECT_GT(popup.PanelAlpha(), 0.95f);  // not from the half-faded alpha
    Seconds(0.25);
    EXPECT_NEAR(popup.PanelAlpha(), 0.5f, 0.06f);
    EXPECT_EQ(callback, 0);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(popup.PanelAlpha(), 0.0f);
    EXPECT_FALSE(go.ActiveSelf());
    // The show was cut short, so its callback never runs, while the lasting hide callback and the
    // one passed to Hide run once each.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(callback, 1);
}

class HolderPopup : public Tollvane::AnimatorHolder<HolderPopup> {};

TEST_F(PopupTest, HolderShowsThroughItsAnimatorOrBySwitchingOn) {
    auto& go = engine::GameObject::Create("Holder", &canvas->GetTransform());
    go.AddComponent<RectTransform>();
    auto& holder = go.AddComponent<HolderPopup>();
    holder.Hide();
    EXPECT_FALSE(go.ActiveSelf());
    holder.Show();
    EXPECT_TRUE(go.ActiveSelf());

    // The animator arrives after the holder has been used without one, so the holder must not keep
    // the answer from its earlier calls.
    auto& popup = go.AddComponent<BasePopup>();
    holder.Show();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(popup.PanelAlpha(), 1.0f);
    holder.Hide();
    Seconds(0.5);
    EXPECT_FALSE(go.ActiveSelf());
}

class MaskTest : public AnimatorTest {};

TEST_F(MaskTest, ClosesAndOpensForBothOrdersOfTheSizes) {
    struct Case {
        float showSize, hideSize;
    };
    // The sizes shrink, grow, and grow between two values other than zero, so neither the
    // direction nor a zero end can be taken for granted.
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2.5f, 0.5f}}) {
        auto& go = engine::GameObject::Create("Mask");
        auto& mask = go.AddComponent<Tollvane::ShowFromMask>();
        mask.showSize = c.showSize;
        mask.hideSize = c.hideSize;
        mask.showTime = 0.5f;
        mask.cutMasks = {"maskA", "maskB"};
        // A straight curve makes the expected middle simple: after half of showTime the third case
        // is at (2.5 + 0.5) / 2 = 1.5.
        mask.showCurve.keys = {{0, 0}, {1, 1}};
        int closed = 0, opened = 0;
        mask.Show([&] { ++closed; });
        Seconds(0.25);
        EXPECT_EQ(closed, 0) << c.showSize;
        EXPECT_NEAR(mask.MaskSize(), (c.showSize + c.hideSize) / 2, 0.05f) << c.showSize;
        Seconds(0.3);
        EXPECT_EQ(closed, 1) << c.showSize;
        EXPECT_FLOAT_EQ(mask.MaskSize(), c.showSize);
        // Show picks one of the two masks at random, so the test can only ask that some mask was
        // set.
        EXPECT_NE(mask.cutMaterial->GetTexture("_Mask"), "");
        mask.Hide([&] { ++opened; });
        Seconds(0.25);
        EXPECT_EQ(opened, 0) << c.showSize;
        Seconds(0.3);
        EXPECT_EQ(opened, 1) << c.showSize;
        EXPECT_FLOAT_EQ(mask.MaskSize(), c.hideSize);
        // Only the opening ends by switching the object off; after Show it stays active to keep
        // the screen covered.
        EXPECT_FALSE(go.ActiveSelf());
        // The mask is a singleton, so the old one goes at once, before the next case creates
        // another.
        engine::DestroyImmediate(go);
    }
}

// The span from -3e38 to 3e38 is 6e38, beyond the float limit of about 3.4e38. As a float it is
// infinite, which is not zero, so Begin still animates and has to work out the progress in double.
TEST_F(MaskTest, SizesAtTheEndsOfTheFloatRangeStillCloseAndOpen) {
    for (const float big : {3e38f, -3e38f}) {
        auto& go = engine::GameObject::Create("Mask");
        auto& mask = go.AddComponent<Tollvane::ShowFromMask>();
        mask.showSize = big;
        mask.hideSize = -big;
        mask.showTime = 0.5f;
        mask.showCurve.keys = {{0, 0}, {1, 1}};
        int closed = 0, opened = 0;
        mask.Show([&] { ++closed; });
        Seconds(0.6);
        EXPECT_EQ(closed, 1) << big;
        EXPECT_TRUE(std::isfinite(mask.MaskSize())) << big;
        mask.Hide([&] { ++opened; });
        Seconds(0.6);
        EXPECT_EQ(opened, 1) << big;
        EXPECT_FLOAT_EQ(mask.MaskSize(), -big);
        engine::DestroyImmediate(go);
    }
}

TEST_F(MaskTest, EqualSizesEndAtOnceInsteadOfDividingByZero) {
    auto& mask = engine::GameObject::Create("Mask").AddComponent<Tollvane::ShowFromMask>();
    mask.showSize = mask.hideSize = 1;
    int ended = 0;
    // With no span to animate, Begin sets the final size and calls End directly, so the callback
    // has run before Show returns and no frame is needed.
    mask.Show([&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(std::isnan(mask.MaskSize()));
    EXPECT_FALSE(Tollvane::ShowFromMask::SizesValid(1, 1));
}

}  // namespace
