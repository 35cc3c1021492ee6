/*
 * Builds single interface elements: each function creates a child of the given parent, places its
 * rectangle, adds one graphic component and returns a reference to it, so the caller can go on
 * adjusting it.
 */
#include "app/hud/Widgets.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Elements.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hud {

using namespace engine;

ui::Image& Img(GameObject& parent, const char* name, const char* sprite, Color c, Vector2 anchorMin,
               Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size) {
    GameObject& g = ui::CreateElement(name, parent);
    ui::RectTransform& rt = ui::RectOf(g);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(pos);
    // The size is relative to the anchors: with both anchors equal it is the full size, with
    // anchors apart it is added to the span between them.
    rt.SetSizeDelta(size);
    auto& img = g.AddComponent<ui::Image>();
    img.sprite = sprite;
    img.color = c;
    img.type = ui::ImageType::Sliced;
    // Images ignore the pointer unless the caller turns this back on through the returned
    // reference.
    img.raycastTarget = false;
    return img;
}

ui::Text& Label(GameObject& parent, const char* name, const std::string& text, int size, Color c,
                ui::TextAnchor align, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                Vector2 sizeDelta, const char* font) {
    GameObject& g = ui::CreateElement(name, parent);
    ui::RectTransform& rt = ui::RectOf(g);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(sizeDelta);
    auto& t = g.AddComponent<ui::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = c;
    t.alignment = align;
    t.font = font;
    // Text wider than its rectangle runs past the edge instead of wrapping.
    t.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    return t;
}

}  // namespace hud
