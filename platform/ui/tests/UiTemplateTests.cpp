/*
 * Builds a complete window from a JSON template, uses it through object paths, copies it live, and
 * then spoils one field of the same template to check the error text. The fixture registers the
 * component types and installs the event system before any template is built. Its screen has the
 * canvas's reference size, so the scale is 1 and the template's numbers can be read as pixels.
 */
#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "platform/templates/TemplateError.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiTypes.h"

namespace engine::ui {
namespace {

// References inside the template are paths that start below the root, such as "Window/OkButton",
// while the tests' Find() paths begin with the root's own name, "Canvas". Renaming an object here
// means changing both kinds.
const char* kWindow = R"({
  "name": "Canvas",
  "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"referenceResolution": [1080, 1920], "sortingOrder": 2}}
  ],
  "children": [{
    "name": "Window",
    "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [-100, -400]}},
      {"type": "Image", "fields": {"color": "#202020E0", "sprite": "ui/panel"}},
      {"type": "CanvasGroup", "fields": {"alpha": 0.5}}
    ],
    "children": [
      {"name": "OkButton",
       "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                              "pivot": [0.5, 0], "anchoredPosition": [0, 40],
                                              "sizeDelta": [300, 120]}},
         {"type": "Image", "fields": {"color": "#30C030"}},
         {"type": "Button", "fields": {"targetGraphic": {"object": "Window/OkButton",
                                                          "component": "Image"}}}
       ],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [0, 0]}},
         {"type": "Text", "fields": {"text": "<color=#FFFFFF>OK</color>", "fontSize": 48,
                                     "alignment": 4}}
       ]}]},
      {"name": "Energy",
       "components": [
         {"type": "RectTransform", "fields": {"sizeDelta": [400, 40]}},
         {"type": "Slider", "fields": {"maxValue": 20, "value": 15, "wholeNumbers": true,
                                       "fillRect": {"object": "Window/Energy/Fill",
                                                    "component": "RectTransform"}}}
       ],
       "children": [{"name": "Fill", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1],
                                              "sizeDelta": [0, 0]}},
         {"type": "Image", "fields": {"type": 3, "fillMethod": 0, "fillAmount": 1.5}}
       ]}]}
    ]
  }]
})";

class UiTemplateTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Templates name their components by string, so the types have to be registered before
        // Instantiate() can create them.
        RegisterUiTypes();
        Screen::SetSize(1080, 1920);
        EventSystem::Install(*engine);
    }
    void TearDown() override {
        Screen::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(UiTemplateTest, AuthoredWindowIsBuiltAndDrivenByPath) {
    GameObject& canvas = Instantiate(Templates::FromJson(Json::parse(kWindow), "Window.json"));
    EXPECT_EQ(canvas.Name(), "Canvas");
    GameObject* ok = Find("Canvas/Window/OkButton");
    // Fatal, because the lines below dereference the button's object.
    ASSERT_NE(ok, nullptr);
    Rect r = ok->GetComponent<RectTransform>()->ScreenRect();
    // The window is 1080 - 100 by 1920 - 400 with its corner at (50, 200). The button's bottom
    // centre is then (540, 240), and half of its 300 width to the left gives 390.
    EXPECT_EQ(r, Rect(390, 240, 300, 120));  // window inset by 50 and 200, button 40 above
    Button& button = *ok->GetComponent<Button>();
    // The template gives an object path and a component name; after building, the handle must hold
    // that very component.
    EXPECT_EQ(button.targetGraphic.Get(), ok->GetComponent<Image>());
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(Click("Canvas/Window/OkButton/Label"));  // the label passes the press up
    // The label is stretched over the button, so the press lands on the text first and must still
    // count exactly once.
    EXPECT_EQ(clicks, 1);

    Slider& energy = *Find("Canvas/Window/Energy")->GetComponent<Slider>();
    EXPECT_EQ(energy.Value(), 15);
    // The slider drives the right anchor of its fill rectangle, replacing the authored 0 with 15 /
    // 20 = 0.75.
    EXPECT_EQ(Find("Canvas/Window/Energy/Fill")->GetComponent<RectTransform>()->AnchorMax().x,
              0.75f);
    // The authored 1.5 is clamped to a full image.
    EXPECT_EQ(Find("Canvas/Window/Energy/Fill")->GetComponent<Image>()->FillAmount(), 1.0f);
    // The tags enclose the whole text, so they leave one coloured run and no empty ones around it.
    EXPECT_EQ(Find("Canvas/Window/OkButton/Label")->GetComponent<Text>()->Runs().size(), 1u);

    // A live copy keeps the layout and points at its own parts.
    GameObject& copy = Instantiate(canvas);
    // A path given to a transform starts below it, without "Canvas", so the search stays inside
    // the copy.
    Button& copied =
        *copy.GetTransform().Find("Window/OkButton")->GetGameObject().GetComponent<Button>();
    // References within the source tree are redirected to the matching parts of the copy;
    // otherwise the copied button would act on the first window's image.
    EXPECT_EQ(copied.targetGraphic.Get(),
              copy.GetTransform().Find("Window/OkButton")->GetGameObject().GetComponent<Image>());
    EXPECT_EQ(copy.GetTransform()
                  .Find("Window/OkButton")
                  ->GetGameObject()
                  .GetComponent<RectTransform>()
                  ->ScreenRect(),
              r);
}

TEST_F(UiTemplateTest, BadFieldIsReportedWithItsPath) {
    Json j = Json::parse(kWindow);
    // Replaces the two-number pivot of the first component, RectTransform, of Window's first
    // child, OkButton. The other test builds the unedited template, so this value alone causes the
    // error.
    j["children"][0]["children"][0]["components"][0]["fields"]["pivot"] = "middle";
    try {
        // Loading and building are both inside the try block, so the error may come from either
        // step.
        Instantiate(Templates::FromJson(j, "Window.json"));
        ADD_FAILURE() << "a pivot of the wrong kind was accepted";
    } catch (const TemplateError& e) {
        std::string what = e.what();
        // The message has to lead to the mistake on its own: file, object and field must each
        // appear in it.
        EXPECT_NE(what.find("Window.json"), std::string::npos) << what;
        EXPECT_NE(what.find("OkButton"), std::string::npos) << what;
        EXPECT_NE(what.find("pivot"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace engine::ui
