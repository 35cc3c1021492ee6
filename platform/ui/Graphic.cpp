/*
 * Finds the rectangle on the graphic's own object and tests points against it on screen; without
 * one nothing hits.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::Rect() const {
    return GetGameObject().GetComponent<RectTransform>();
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    RectTransform* r = Rect();
    return r && r->ScreenRect().Contains(screenPoint);
}

}  // namespace engine::ui
