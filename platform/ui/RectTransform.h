#pragma once
// Placement of a UI element inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle; the pivot is a fraction of the element's own
// rectangle. With both anchors at one point the element has the size sizeDelta and its pivot sits
// anchoredPosition away from that point; with anchors apart the element stretches with the parent
// and sizeDelta is what it is larger than the anchor box. The transform's local scale scales the
// element and its children about the pivot.
//
// Canvas units: the root canvas's rectangle, origin at its lower-left corner, y up. Screen
// pixels: see platform/input/Screen.h. The root canvas covers the whole screen.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

class Canvas;

enum class Axis : int { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
public:
    const char* TypeName() const override { return "RectTransform"; }

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    // A root canvas reports the values that make it cover the screen.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector2 SizeDelta() const;
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

    // Lower-left and upper-right corners relative to the anchor box's corners.
    Vector2 OffsetMin() const {
        return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
    }
    Vector2 OffsetMax() const {
        return anchoredPosition_ +
               Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Keeps the anchors and sets the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Own rectangle in own units, relative to the pivot (x = -pivot.x * width).
    Rect GetRect() const { return Place().local; }
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }
    // Rectangle in canvas units and in screen pixels, scales of the ancestors applied.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // The pivot in screen pixels; setting it moves the anchored position.
    Vector2 ScreenPosition() const;
    void SetScreenPosition(Vector2 screenPoint);
    // Screen pixels per own unit along x and y.
    Vector2 ScreenScale() const { return Place().scale; }
    // A screen point in own units relative to the pivot.
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    // Rotation about the screen normal in degrees, ancestors included (drawing only).
    float ScreenRotation() const;

    RectTransform* ParentRect() const;
    // The outermost canvas above (or on) this element; null when it is on none.
    Canvas* RootCanvas() const;

    // Registers the private fields with the template registry (RegisterUiTypes calls it).
    static void Register();

private:
    struct Placement {
        Rect local;      // own rectangle relative to the pivot
        Vector2 origin;  // screen position of the pivot
        Vector2 scale;   // screen pixels per own unit
    };
    Placement Place() const;
    bool IsRootCanvas() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine::ui
