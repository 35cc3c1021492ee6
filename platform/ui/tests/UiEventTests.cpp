/*
 * Drives real widgets on a 1000 by 1000 screen and checks what they do with pointers. Most tests
 * build boxes and buttons through the fixture, then either inject events straight into the event
 * system, use the path-based driver, or feed the input queue and run a frame. The expected numbers
 * follow from the rectangles given at creation, so moving a box means working out the points
 * again. Beyond clicks and drags, the tests cover clipping, scrolling, sliders, fill shapes,
 * disabled tints and the driver's failure reports.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Screen.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Elements.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDriver.h"

namespace engine::ui {
namespace {

// Writes every pointer event it gets, as the floating stick's touch surface would use them.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    // Kept in order of arrival, so a test can compare the whole sequence and catch extra or
    // misplaced events.
    std::vector<std::string> events;
    // Movement reported by the latest drag event; the other events leave it alone.
    Vector2 lastDelta;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& d) override {
        events.push_back("drag");
        lastDelta = d.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// Gives each test an event system and a root canvas with constant pixel size, so that canvas
// coordinates and screen pixels can be used interchangeably in the tests.
class UiEventTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1000, 1000);
        events = &EventSystem::Install(*engine);
        root = &CreateCanvas("Canvas");
        root->GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    }
    void TearDown() override {
        // The screen size is static state, so it is put back for the tests that follow.
        Screen::Reset();
        EngineTest::TearDown();
    }
    // An image element at a canvas rectangle given by its lower-left corner and size.
    GameObject& Box(const char* name, GameObject& parent, Rect r) {
        GameObject& g = CreateElement(name, parent);
        RectTransform& rt = RectOf(g);
        // With anchors and pivot all at zero, the anchored position is the lower-left corner
        // measured from the parent's lower-left corner, and the size delta is the full size. A box
        // at {150, 150} in a parent at {100, 100} therefore starts at {250, 250}.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(r.Min());
        rt.SetSizeDelta(r.Size());
        g.AddComponent<Image>();
        return g;
    }
    Button& MakeButton(const char* name, GameObject& parent, Rect r, int& clicks) {
        Button& b = Box(name, parent, r).AddComponent<Button>();
        // The listener holds a reference to the caller's counter, so the counter has to outlive
        // every click on this button.
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    EventSystem* events = nullptr;
    GameObject* root = nullptr;
};

TEST_F(UiEventTest, TopmostAcceptingWidgetTakesThePress) {
    int back = 0, front = 0, overlay = 0;
    MakeButton("Back", *root, {100, 100, 300, 300}, back);
    Button& frontButton = MakeButton("Front", *root, {200, 200, 300, 300}, front);
    // A second canvas drawn above: a panel whose group lets pointers through.
    GameObject& top = CreateCanvas("Top", 5);
    top.GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject& panel = Box("Panel", top, {0, 0, 1000, 1000});
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    MakeButton("Overlay", panel, {800, 800, 100, 100}, overlay);

    // One row of a running scenario: arrange changes the scene, at is the point pressed, and the
    // last three numbers are running totals rather than clicks from this row. Changes also carry
    // over, so inserting or reordering rows affects the expectations after them.
    struct Step {
        const char* what;
        std::function<void()> arrange;
        Vector2 at;
        const char* expectHit;  // nullptr: nothing
        int back, front, overlay;
    };
    // Back covers 100 to 400 and Front 200 to 500 on both axes, so {250, 250} lies in both and
    // {150, 150} in Back alone. {850, 850} lies in Overlay but outside both lower buttons, which
    // is why a pass-through there hits nothing.
    const Step steps[] = {
        {"the later sibling is on top", [] {}, {250, 250}, "Front", 0, 1, 0},
        {"outside the front, the back one", [] {}, {150, 150}, "Back", 1, 1, 0},
        {"an overlay panel that blocks swallows the press",
         [&] { group.blocksRaycasts = true; },
         {250, 250},
         "Panel",
         1,
         1,
         0},
        {"a group that lets pointers through",
         [&] { group.blocksRaycasts = false; },
         {250, 250},
         "Front",
         1,
         2,
         0},
        {"children of a pass-through group are passed through too",
         [] {},
         {850, 850},
         nullptr,
         1,
         2,
         0},
        {"a child group can catch pointers again",
         [&] {
             auto& g = Find("Top/Panel/Overlay")->AddComponent<CanvasGroup>();
             g.ignoreParentGroups = true;
         },
         {850, 850},
         "Overlay",
         1,
         2,
         1},
        {"a non-interactable group still blocks but does not click",
         [&] {
             group.blocksRaycasts = true;
             group.interactable = false;
         },
         {250, 250},
         "Panel",
         1,
         2,
         1},
        {"an inactive panel is not there",
         [&] { panel.SetActive(false); },
         {250, 250},
         "Front",
         1,
         3,
         1},
        {"a non-interactable button blocks what is behind it",
         [&] { frontButton.interactable = false; },
         {250, 250},
         "Front",
         1,
         3,
         1},
        {"an image that is no raycast target is skipped",
         [&] { Find("Canvas/Front")->GetComponent<Image>()->raycastTarget = false; },
         {250, 250},
         "Back",
         2,
         3,
         1},
    };
    for (const Step& s : steps) {
        s.arrange();
        // The raycast is checked apart from the click, because a disabled widget can be hit and
        // still leave all the counters unchanged.
        GameObject* hit = events->RaycastTop(s.at);
        if (s.expectHit)
            EXPECT_TRUE(hit && hit->Name() == s.expectHit)
                << s.what << ": hit " << (hit ? hit->Name() : "nothing");
        else
            EXPECT_EQ(hit, nullptr) << s.what;
        events->InjectPointerDown(0, s.at);
        events->InjectPointerUp(0, s.at);
        EXPECT_EQ(back, s.back) << s.what;
        EXPECT_EQ(front, s.front) << s.what;
        EXPECT_EQ(overlay, s.overlay) << s.what;
    }
}

TEST_F(UiEventTest, ClipRectangleHidesWhatLiesOutside) {
    int clicks = 0;
    GameObject& view = Box("View", *root, {100, 100, 200, 200});
    view.AddComponent<RectMask>();
    // Otherwise the view's own image could answer the first raycast and hide a failure to hit the
    // item.
    view.GetComponent<Image>()->raycastTarget = false;
    MakeButton("Item", view, {150, 150, 200, 50}, clicks);  // half sticks out on the right
    EXPECT_NE(events->RaycastTop({270, 270}), nullptr);     // inside the mask (canvas x 250..300)
    EXPECT_EQ(events->RaycastTop({420, 270}), nullptr);     // outside it
    // The item spans x 250 to 450 and the mask ends at 300, so the visible part is 250 to 300 and
    // the press goes to {275, 275}. The centre of the unclipped item, x 350, would lie outside the
    // mask.
    EXPECT_TRUE(Click("Canvas/View/Item"));                 // the driver presses the visible part
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, ShortMoveClicksLongMoveDrags) {
    GameObject& pad = Box("Pad", *root, {0, 0, 1000, 1000});
    Recorder& r = pad.AddComponent<Recorder>();
    // The first gesture moves by {6, 3}, about 6.7 pixels, and stays a click; the second starts
    // with 12 pixels and becomes a drag.
    events->dragThreshold = 10;

    events->InjectPointerDown(0, {500, 500});
    events->InjectPointerMove(0, {506, 503});  // under the threshold
    events->InjectPointerUp(0, {506, 503});
    EXPECT_EQ(r.events, (std::vector<std::string>{"down", "up", "click"}));

    r.events.clear();
    events->InjectPointerDown(0, {500, 500});
    events->InjectPointerMove(0, {512, 500});
    events->InjectPointerMove(0, {530, 490});
    events->InjectPointerUp(0, {530, 490});
    // The press stays with the object that also drags; no click after a drag.
    EXPECT_EQ(r.events, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
    // The delta is measured from the previous move, not from the press: 530 - 512 = 18 and 490 -
    // 500 = -10.
    EXPECT_EQ(r.lastDelta, Vector2(18, -10));

    // An element switched off or destroyed while pressed hears nothing more.
    r.events.clear();
    // The pad hears this press and is then switched off, so neither the move nor the release may
    // add to the list.
    events->InjectPointerDown(0, {500, 500});
    pad.SetActive(false);
    events->InjectPointerMove(0, {600, 600});
    events->InjectPointerUp(0, {600, 600});
    EXPECT_EQ(r.events, (std::vector<std::string>{"down"}));
    pad.SetActive(true);
    r.events.clear();
    events->InjectPointerDown(0, {500, 500});
    Destroy(pad);
    // Runs a frame so that the requested destruction is carried out while the pointer is still
    // down. The reference r belongs to the pad and must not be used from here on.
    Frames(1);
    events->InjectPointerMove(0, {600, 600});
    events->InjectPointerUp(0, {600, 600});
    // The release has to clear the pointer's state even though the pressed object is gone.
    EXPECT_FALSE(events->IsPointerDown(0));

    // A release outside the pressed element is no click either.
    int clicks = 0;
    MakeButton("Ok", *root, {100, 100, 100, 100}, clicks);
    events->InjectPointerDown(0, {150, 150});
    // The button covers 100 to 200 on both axes, so the press is inside it and the release well
    // outside.
    events->InjectPointerUp(0, {600, 600});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventTest, DragOverButtonInScrollViewScrollsInsteadOfClicking) {
    GameObject& view = Box("Scroll", *root, {100, 100, 300, 300});
    view.AddComponent<RectMask>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    // Without inertia the content rests where the drag leaves it, so the positions below can be
    // checked exactly.
    scroll.inertia = false;
    // The content spans canvas y -200 to 400 and the view 100 to 400, so the tops line up and 300
    // pixels remain to scroll.
    GameObject& content = Box("Content", view, {0, -300, 300, 600});  // top edge at the view's
    content.GetComponent<Image>()->raycastTarget = false;
    scroll.content = content.GetComponent<RectTransform>();
    int clicks = 0;
    MakeButton("Item", content, {0, 500, 300, 100}, clicks);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 1, 1e-4f);

    // The press lands on the button, yet the upward drag goes to the scroll view: the content's
    // top moves from 400 to 520 and no click is counted.
    EXPECT_TRUE(Drag("Canvas/Scroll/Content/Item", {0, 0}, {0, 120}));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(RectOf(content).CanvasRect().yMax(), 520, 1e-3f);
    // Scrolling stops where the content's end meets the viewport's.
    EXPECT_TRUE(Drag("Canvas/Scroll", {0, 0}, {0, 900}));
    EXPECT_NEAR(RectOf(content).CanvasRect().yMin(), 100, 1e-3f);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0, 1e-4f);
    // At the end of the scroll range the item lies at y 600 to 700, outside the mask, so it is
    // brought back to the top before it can be clicked.
    scroll.SetNormalizedPosition({0, 1});
    EXPECT_NEAR(RectOf(content).CanvasRect().yMax(), 400, 1e-3f);
    EXPECT_TRUE(Click("Canvas/Scroll/Content/Item"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, SliderFollowsThePointerAndDrivesItsFill) {
    GameObject& s = Box("Volume", *root, {100, 100, 400, 40});
    Slider& slider = s.AddComponent<Slider>();
    GameObject& area = CreateElement("Fill Area", s);
    // Anchors at opposite corners with a zero size delta stretch the area over the whole slider,
    // which makes a fill fraction of 1 equal to 400 pixels.
    RectOf(area).SetAnchors({0, 0}, {1, 1});
    RectOf(area).SetSizeDelta({0, 0});
    GameObject& fill = Box("Fill", area, {0, 0, 0, 0});
    // The fill starts with no width; the slider widens it by moving the right anchor.
    RectOf(fill).SetAnchors({0, 0}, {0, 1});
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.minValue = 0;
    slider.maxValue = 20;
    std::vector<float> changes;
    slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    events->InjectPointerDown(0, {200, 120});  // a quarter along
    // The slider starts at x 100 and is 400 wide, so x 200 gives (200 - 100) / 400 = 0.25, and a
    // quarter of 20 is 5. At x 203 the same sum gives 5.15.
    EXPECT_NEAR(slider.Value(), 5, 1e-4f);
    EXPECT_NEAR(RectOf(fill).AnchorMax().x, 0.25f, 1e-5f);
    events->InjectPointerMove(0, {203, 120});  // sliders drag without a threshold
    EXPECT_NEAR(slider.Value(), 5.15f, 1e-3f);
    events->InjectPointerMove(0, {900, 120});  // past the end
    events->InjectPointerUp(0, {900, 120});
    EXPECT_EQ(slider.Value(), 20);
    EXPECT_EQ(RectOf(fill).CanvasRect().width, 400);
    // One change each for the press and the two moves; the release repeats the last position and
    // adds none.
    ASSERT_EQ(changes.size(), 3u);

    slider.wholeNumbers = true;
    // Whole numbers round 7.6 to 8, and the range still applies, so -3 ends at the minimum of 0.
    slider.SetValue(7.6f);
    EXPECT_EQ(slider.Value(), 8);
    slider.SetValue(-3);
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_EQ(RectOf(fill).CanvasRect().width, 0);

    slider.interactable = false;
    // A press at x 300 would set the slider to the middle of its range, so a value still at 0
    // shows that it was ignored.
    events->InjectPointerDown(0, {300, 120});
    events->InjectPointerUp(0, {300, 120});
    EXPECT_EQ(slider.Value(), 0);
}

TEST_F(UiEventTest, FillAmountClampsAndShapesTheVisiblePart) {
    Image& img = *Box("Bar", *root, {100, 100, 200, 50}).GetComponent<Image>();
    img.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect visible;
    };
    // The bar is 200 by 50 at {100, 100}. A quarter is 50 wide and starts at x 100 from origin 0,
    // or at 300 - 50 = 250 from origin 1. Amounts of -0.2 and 1.7 behave as 0 and 1. Half the
    // height is 25, starting at y 100 or 125.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {100, 100, 50, 50}},
        {FillMethod::Horizontal, 1, 0.25f, {250, 100, 50, 50}},
        {FillMethod::Horizontal, 0, -0.2f, {100, 100, 0, 50}},
        {FillMethod::Horizontal, 0, 1.7f, {100, 100, 200, 50}},
        {FillMethod::Vertical, 0, 0.5f, {100, 100, 200, 25}},
        {FillMethod::Vertical, 1, 0.5f, {100, 125, 200, 25}},
    };
    for (const Case& c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.SetFillAmount(c.amount);
        EXPECT_EQ(img.FilledScreenRect(), c.visible) << c.amount;
    }
    img.fillMethod = FillMethod::Radial360;
    img.fillOrigin = static_cast<int>(FillOrigin::Top);
    img.fillClockwise = true;
    img.SetFillAmount(0.25f);
    // The top is at 90 degrees and a clockwise sweep is negative, so a quarter of the circle is
    // -90.
    EXPECT_EQ(img.RadialSector().startDegrees, 90);
    EXPECT_EQ(img.RadialSector().sweepDegrees, -90);
}

TEST_F(UiEventTest, DriverReportsCoveredAndInactiveTargets) {
    int ok = 0;
    MakeButton("Ok", *root, {100, 100, 100, 100}, ok);
    EXPECT_TRUE(Click("Canvas/Ok"));
    EXPECT_EQ(ok, 1);
    // A later sibling lies on top, and this one covers the button's centre at {150, 150}. It is
    // neither a parent nor a child of the button, so the driver does not accept it as the target.
    Box("Blocker", *root, {0, 0, 500, 500});
    EXPECT_FALSE(Click("Canvas/Ok"));
    EXPECT_TRUE(log->Contains("\"Canvas/Blocker\""));
    EXPECT_EQ(ok, 1);
    // The blocker is removed first, so that the next failure comes from the button being inactive
    // and not from being covered.
    Find("Canvas/Blocker")->SetActive(false);
    Find("Canvas/Ok")->SetActive(false);
    EXPECT_FALSE(Click("Canvas/Ok"));
    EXPECT_FALSE(Click("Canvas/Missing"));
    EXPECT_EQ(ok, 1);

    // The renderer sees the disabled tint of a control that cannot be used.
    Find("Canvas/Ok")->SetActive(true);
    Button& okButton = *Find("Canvas/Ok")->GetComponent<Button>();
    okButton.targetGraphic = Find("Canvas/Ok")->GetComponent<Image>();
    okButton.interactable = false;
    std::vector<DrawItem> items;
    CollectDrawList(items);
    ASSERT_FALSE(items.empty());
    // With the blocker inactive and the toggle not yet created, the button's image is the last
    // item drawn.
    EXPECT_EQ(items.back().image, Find("Canvas/Ok")->GetComponent<Image>());
    EXPECT_EQ(items.back().color, okButton.disabledColor);
    Find("Canvas/Ok")->SetActive(false);

    // A toggle flips on each click and shows its check mark only while on.
    GameObject& t = Box("Sound", *root, {600, 600, 50, 50});
    Toggle& toggle = t.AddComponent<Toggle>();
    GameObject& check = Box("Check", t, {0, 0, 50, 50});
    check.GetComponent<Image>()->raycastTarget = false;
    toggle.graphic = check.GetComponent<Image>();
    // The graphic was assigned after the toggle was added, so the check mark is still visible.
    // SetIsOn(false) would return early because the state is already off; this call refreshes the
    // graphic regardless.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.ActiveSelf());
    EXPECT_TRUE(Click("Canvas/Sound"));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.ActiveSelf());
}

TEST_F(UiEventTest, PointersFedToInputReachWidgetsInTheInputPhase) {
    int clicks = 0;
    MakeButton("Play", *root, {400, 400, 200, 100}, clicks);
    Input* input = Input::Find();
    ASSERT_NE(input, nullptr);
    // Fed events wait in the input until a frame runs, unlike the injected events of the other
    // tests, which are handled at once.
    input->FeedPointer(PointerPhase::Down, 2, {500, 450});
    input->FeedPointer(PointerPhase::Up, 2, {500, 450});
    EXPECT_EQ(clicks, 0);  // nothing happens between frames
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // A pointer press also counts as a key going down in that frame.
    EXPECT_TRUE(input->AnyKeyDown());

    // Two fingers at once are tracked apart: one drags away, the other still clicks.
    input->FeedPointer(PointerPhase::Down, 1, {450, 450});
    input->FeedPointer(PointerPhase::Down, 2, {550, 450});
    input->FeedPointer(PointerPhase::Move, 1, {100, 100});
    input->FeedPointer(PointerPhase::Up, 2, {550, 450});
    // Both fingers press inside the button, which covers x 400 to 600 and y 400 to 500. Finger 1
    // is released at {100, 100}, outside it, so finger 2 alone raises the count from 1 to 2.
    input->FeedPointer(PointerPhase::Up, 1, {100, 100});
    Frames(1);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace engine::ui
