#pragma once
// Something a UI element draws: an image or a text. Graphics with raycastTarget set are what
// pointers hit.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    // The element's rectangle (null when the object has none).
    RectTransform* Rect() const;
    // Whether a screen point falls on this graphic; the rectangle by default.
    virtual bool HitTest(Vector2 screenPoint) const;

protected:
    Graphic() = default;
};

}  // namespace engine::ui
