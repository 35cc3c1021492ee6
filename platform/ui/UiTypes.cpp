/*
 * Describes the UI components to the template registry, pairing each type name and field name with
 * a C++ type and member pointer. RegisterUiTypes is the entry point; it registers most types
 * inline and calls the static Register methods of RectTransform, Image, Toggle and Slider, which
 * are also defined here. Types that share fields name their parent with Base, so the shared fields
 * are listed once, on the parent. Each parent is registered ahead of the types that name it.
 */
#include "platform/ui/UiTypes.h"

#include "platform/templates/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/WorldText.h"

namespace engine::ui {

// Being a member function, this can name fields that outside code has to reach through setters.
// The registered strings are independent of the C++ names: anchorMin_ is published as "anchorMin",
// so renaming the member leaves the registered name alone.
void RectTransform::Register() {
    Registry::Type<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

// The fill amount is bound as the raw member, so a write through this pointer does not pass
// through SetFillAmount. The colour and raycast flag come from the Graphic base and are not
// repeated here.
void Image::Register() {
    Registry::Type<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillAmount", &Image::fillAmount_);
}

// The value is bound to value_ itself, so a write through the pointer does not run SetValue, and
// its result does not depend on whether minValue and maxValue have been filled in yet.
void Slider::Register() {
    Registry::Type<Slider>("Slider")
        .Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_);
}

// A write through the isOn_ pointer bypasses SetIsOn, so it raises no onValueChanged. The check
// mark catches up in OnEnable, which calls ShowGraphic. The event itself is not registered as a
// field.
void Toggle::Register() {
    Registry::Type<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("graphic", &Toggle::graphic)
        .Field("isOn", &Toggle::isOn_);
}

// Keep parents above the types that name them when adding an entry: Graphic before Image and Text,
// Selectable before Button, Toggle and Slider, and LayoutGroup before the layout groups.
void RegisterUiTypes() {
    RectTransform::Register();
    Registry::Type<Canvas>("Canvas")
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder);
    Registry::Type<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Registered without fields, so the name alone is enough to describe a mask.
    Registry::Type<RectMask>("RectMask");
    Registry::Type<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    Image::Register();
    Registry::Type<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing);
    // WorldText derives straight from Component rather than Graphic, so it lists its own color and
    // has no raycastTarget.
    Registry::Type<WorldText>("WorldText")
        .Field("text", &WorldText::text)
        .Field("font", &WorldText::font)
        .Field("fontSize", &WorldText::fontSize)
        .Field("color", &WorldText::color)
        .Field("alignment", &WorldText::alignment)
        .Field("worldOffset", &WorldText::worldOffset);
    Registry::Type<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
    // Adds no fields of its own; what can be set on a button is what Selectable registers.
    Registry::Type<Button>("Button").Base<Selectable>();
    Toggle::Register();
    Slider::Register();
    Registry::Type<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
    Registry::Type<RectOffset>("RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
    Registry::Type<LayoutGroup>("LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    // Holds the fields that rows and columns share, so the two types below need just a name and
    // this base.
    Registry::Type<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    Registry::Type<HorizontalLayoutGroup>("HorizontalLayoutGroup")
        .Base<HorizontalOrVerticalLayoutGroup>();
    Registry::Type<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Base<HorizontalOrVerticalLayoutGroup>();
    // Builds on LayoutGroup directly, so its spacing is a separate member from the one rows and
    // columns share.
    Registry::Type<GridLayoutGroup>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    Registry::Type<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight);
}

}  // namespace engine::ui
