#pragma once
// What a pointer handler receives, and the handler roles a component can take. The event system
// sends each event to the nearest object, from the hit element up through its ancestors, that
// has an enabled component taking the role.

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace engine::ui {

struct PointerEventData {
    int pointerId = 0;
    // Screen pixels (Screen.h).
    Vector2 position;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    // The element under the pointer when the press began, and the objects that took the press
    // and the drag.
    Handle<GameObject> rawPointerPress;
    Handle<GameObject> pointerPress;
    Handle<GameObject> pointerDrag;
    // The click handler found at the press; a click needs the release over the same one.
    Handle<GameObject> pointerClick;
    // The element under the pointer now.
    Handle<GameObject> pointerCurrentRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    // Handlers that start dragging at the first movement clear this in OnInitializePotentialDrag.
    bool useDragThreshold = true;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine::ui
