/*
 * Checks rectangle placement against numbers worked out by hand, from single anchored elements
 * through canvas scaling and coordinate conversion to layout groups. The fixture fixes a 1000 x
 * 800 screen and a canvas where one unit is one pixel; the scaler and round-trip tests then switch
 * that canvas to reference scaling. Rectangles are given by their lower-left corner, with y
 * growing upward. Anchored elements are read straight after they are set, while group children are
 * read after RebuildLayouts().
 */
#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Elements.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine::ui {
namespace {

// The four EXPECTs are non-fatal, so one bad rectangle reports all its wrong sides and the
// remaining table rows still run.
void ExpectRect(const Rect& r, const Rect& e, const std::string& what) {
    EXPECT_NEAR(r.x, e.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, e.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, e.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, e.height, 1e-3f) << what;
}

class UiLayoutTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1000, 800);
        canvasObject = &CreateCanvas();
        canvas = canvasObject->GetComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    }
    void TearDown() override {
        // The screen size is static state, so it is put back before the next test can inherit it.
        Screen::Reset();
        EngineTest::TearDown();
    }
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiLayoutTest, AnchorsPivotAndSizePlaceElementsByTable) {
    // A 400 x 200 panel whose lower-left corner is at (100, 50) of the canvas.
    GameObject& panel = CreateElement("Panel", *canvasObject);
    RectTransform& p = RectOf(panel);
    p.SetAnchors({0, 0}, {0, 0});
    p.SetPivot({0, 0});
    p.SetAnchoredPosition({100, 50});
    p.SetSizeDelta({400, 200});
    ExpectRect(p.CanvasRect(), {100, 50, 400, 200}, "panel");

    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;  // canvas units
    };
    // Size is the anchor span times the parent size plus sizeDelta, and the pivot lands on the
    // anchor point plus anchoredPosition. For "upper-right corner" the anchor is (500, 250), the
    // offset makes (492, 242), and taking off 50 x 30 gives (442, 212). For "stretched with
    // margins" the size is 400 - 20 by 200 - 10, centred, which leaves 10 and 5 on each side.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 140, 40, 20}},
        {"offset from centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -5},
         {40, 20},
         {290, 135, 40, 20}},
        {"upper-right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {-8, -8},
         {50, 30},
         {442, 212, 50, 30}},
        {"stretched fully", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {110, 55, 380, 190}},
        {"stretched, pivot moved", {0, 0}, {1, 1}, {0, 0}, {5, 0}, {-20, -10}, {105, 50, 380, 190}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 200, 200}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 30}, {100, 60, 400, 30}},
    };
    GameObject& child = CreateElement("Child", panel);
    RectTransform& c = RectOf(child);
    // One child serves all rows, so each row sets all five properties and nothing carries over
    // from the row before.
    for (const Case& k : cases) {
        c.SetAnchors(k.anchorMin, k.anchorMax);
        c.SetPivot(k.pivot);
        c.SetAnchoredPosition(k.anchoredPosition);
        c.SetSizeDelta(k.sizeDelta);
        ExpectRect(c.CanvasRect(), k.expected, k.name);
    }

    // The panel's scale scales its subtree about the panel's pivot.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The child still holds the values of the last row, so it is stretched over the panel again.
    // Its lower-left corner stays at (100, 50) because the panel's pivot is there, and 400 x 200
    // shrinks to 200 x 100.
    c.SetAnchors({0, 0}, {1, 1});
    c.SetSizeDelta({0, 0});
    c.SetAnchoredPosition({0, 0});
    c.SetPivot({0.5f, 0.5f});
    ExpectRect(c.CanvasRect(), {100, 50, 200, 100}, "scaled parent");
    EXPECT_EQ(c.ScreenScale(), Vector2(0.5f, 0.5f));
}

TEST_F(UiLayoutTest, ScalerFitsPhoneAndDesktopShapes) {
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // A match of 0 takes the width ratio and 1 the height ratio. In between the two are blended as
    // a geometric mean: in the last row ratios 2 and 0.5 give 1, where a plain average would give
    // 1.25.
    const Case cases[] = {
        {1080, 1920, 0, 1},      // the reference itself
        {540, 960, 0.5f, 0.5f},  // a smaller phone of the same shape
        {1440, 2560, 0, 1440.0f / 1080},
        {1920, 1080, 1, 1080.0f / 1920},  // desktop fitted by height
        {1920, 1080, 0, 1920.0f / 1080},  // desktop fitted by width
        {2160, 960, 0.5f, 1},             // twice as wide, half as high
    };
    for (const Case& k : cases) {
        Screen::SetSize(k.w, k.h);
        canvas->matchWidthOrHeight = k.match;
        EXPECT_NEAR(canvas->ScaleFactor(), k.scale, 1e-4f) << k.w << "x" << k.h;
        Rect r = RectOf(*canvasObject).ScreenRect();
        ExpectRect(r, {0, 0, static_cast<float>(k.w), static_cast<float>(k.h)},
                   "covers the screen");
        // The canvas is sized in its own units, so scaling brings it back to the screen: 1920
        // pixels at scale 0.5625 are 3413.33 units.
        EXPECT_NEAR(RectOf(*canvasObject).SizeDelta().x, k.w / k.scale, 1e-2f);
    }
    // An element anchored to the top-right corner stays there whatever the shape.
    GameObject& badge = CreateElement("Badge", *canvasObject);
    RectTransform& b = RectOf(badge);
    b.SetAnchors({1, 1}, {1, 1});
    b.SetPivot({1, 1});
    b.SetAnchoredPosition({0, 0});
    // The same shapes run again with the badge in place and no rebuild call, so its rectangle has
    // to follow the screen size by itself.
    for (const Case& k : cases) {
        Screen::SetSize(k.w, k.h);
        canvas->matchWidthOrHeight = k.match;
        Rect r = b.ScreenRect();
        EXPECT_NEAR(r.xMax(), static_cast<float>(k.w), 1e-2f);
        EXPECT_NEAR(r.yMax(), static_cast<float>(k.h), 1e-2f);
        // The badge was given no size, so this is the default 100 units: 133.33 pixels on the 1440
        // x 2560 screen.
        EXPECT_NEAR(r.width, 100 * k.scale, 1e-2f);
    }
}

TEST_F(UiLayoutTest, ScreenAndLocalCoordinatesRoundTrip) {
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Both axes have the same ratio, so the scale does not depend on matchWidthOrHeight.
    canvas->referenceResolution = {500, 400};  // scale 2 on 1000 x 800
    GameObject& knob = CreateElement("Knob", *canvasObject);
    RectTransform& k = RectOf(knob);
    k.SetScreenPosition({300, 200});
    EXPECT_EQ(k.ScreenPosition(), Vector2(300, 200));
    // The screen centre is (500, 400), so the offset of (-200, -200) pixels halves to (-100,
    // -100).
    EXPECT_EQ(k.AnchoredPosition(), Vector2(-100, -100));  // canvas units from the centre
    // Local coordinates start at the knob's pivot: (20, -20) pixels from it are (10, -10) units.
    EXPECT_EQ(k.ScreenToLocal({320, 180}), Vector2(10, -10));
    EXPECT_EQ(canvas->ScreenToCanvas({300, 200}), Vector2(150, 100));
    EXPECT_NEAR(k.Width() * k.ScreenScale().x * 0.5f, 100, 1e-4f);  // radius in pixels

    // Moving the upper-right offset keeps the lower-left corner.
    k.SetAnchors({0, 0}, {0.5f, 1});
    // Taken after the anchors change, so that the comparison sees only what SetOffsetMax() does.
    Rect before = k.CanvasRect();
    // A zero x offset puts the right edge on its anchor, half of the 500 unit canvas, which is
    // 250. The y offset is passed back unchanged.
    k.SetOffsetMax({0, k.OffsetMax().y});
    EXPECT_NEAR(k.CanvasRect().x, before.x, 1e-3f);
    EXPECT_NEAR(k.CanvasRect().xMax(), 250, 1e-3f);
}

TEST_F(UiLayoutTest, LayoutGroupsPlaceChildren) {
    GameObject& list = CreateElement("List", *canvasObject);
    RectTransform& l = RectOf(list);
    l.SetAnchors({0, 0}, {0, 0});
    l.SetPivot({0, 0});
    l.SetSizeDelta({200, 500});
    auto& v = list.AddComponent<VerticalLayoutGroup>();
    v.padding = {10, 10, 20, 0};
    v.spacing = 5;
    v.childControlWidth = true;
    v.childForceExpandWidth = true;
    for (float h : {50.0f, 30.0f, 40.0f}) RectOf(CreateElement("Row", list)).SetSizeDelta({70, h});
    // An inactive child takes neither height nor spacing, so the next element starts just 5 below
    // row 2.
    CreateElement("Hidden", list).SetActive(false);
    GameObject& fixed = CreateElement("Fixed", list);
    // Forced expansion wins over both this preferred width and the 99 set below: the result is 200
    // - 10 - 10 = 180.
    fixed.AddComponent<LayoutElement>().preferredWidth = 20;
    RectOf(fixed).SetSizeDelta({99, 10});
    RebuildLayouts();
    // Rows stack down from the top: 500 - 20 padding - 50 gives 430, then 430 - 5 - 30 gives 395.
    // Heights stay as set, since only the width is controlled.
    const Rect expected[] = {
        {10, 430, 180, 50}, {10, 395, 180, 30}, {10, 350, 180, 40}, {10, 335, 180, 10}};
    auto& kids = list.GetTransform().Children();
    ExpectRect(RectOf(kids[0]->GetGameObject()).CanvasRect(), expected[0], "row 0");
    ExpectRect(RectOf(kids[1]->GetGameObject()).CanvasRect(), expected[1], "row 1");
    ExpectRect(RectOf(kids[2]->GetGameObject()).CanvasRect(), expected[2], "row 2");
    ExpectRect(RectOf(fixed).CanvasRect(), expected[3], "forced to the full width");

    GameObject& grid = CreateElement("Grid", *canvasObject);
    RectTransform& g = RectOf(grid);
    g.SetAnchors({0, 0}, {0, 0});
    g.SetPivot({0, 0});
    g.SetSizeDelta({250, 300});
    auto& gl = grid.AddComponent<GridLayoutGroup>();
    gl.cellSize = {100, 50};
    gl.spacing = {10, 5};
    gl.childAlignment = TextAnchor::UpperCenter;
    for (int i = 0; i < 5; ++i) CreateElement("Cell", grid);
    RebuildLayouts();
    // Each column but the first needs 110 with its gap: (250 + 10) / 110 is 2.36, so two fit.
    EXPECT_EQ(gl.ColumnCount(5), 2);
    // Block of 2 columns is 210 wide: centred, it starts at 20.
    ExpectRect(RectOf(grid.GetTransform().GetChild(0)->GetGameObject()).CanvasRect(),
               {20, 250, 100, 50}, "cell 0");
    ExpectRect(RectOf(grid.GetTransform().GetChild(3)->GetGameObject()).CanvasRect(),
               {130, 195, 100, 50}, "cell 3");
    // The last row has a single cell, which keeps the left column of the block and is not centred
    // on its own. Rows step down by 55: 250, 195, 140.
    ExpectRect(RectOf(grid.GetTransform().GetChild(4)->GetGameObject()).CanvasRect(),
               {20, 140, 100, 50}, "cell 4");
}

}  // namespace
}  // namespace engine::ui
