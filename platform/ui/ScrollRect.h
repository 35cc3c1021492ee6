#pragma once
// A scroll view: dragging moves the content inside the viewport, which it always covers (content
// smaller than the viewport rests at its upper-left). After a release the content glides on and
// slows down in real time when inertia is on. The viewport should carry a RectMask.

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEventData.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    const char* TypeName() const override { return "ScrollRect"; }

    Handle<RectTransform> content;
    // Empty: the scroll view's own rectangle.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    // Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;
    // Raised with the normalised position whenever the content moves.
    Event<Vector2> onValueChanged;

    // (0, 0) shows the content's lower-left corner, (1, 1) its upper-right.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 n);
    Vector2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;
    // Moves the content by screen pixels on the free axes and keeps it over the viewport.
    void MoveContent(Vector2 screenDelta);

private:
    RectTransform* View() const;
    Vector2 velocity_;
    bool dragging_ = false;
};

}  // namespace engine::ui
