#pragma once
// Building UI trees in code (authored windows come from templates).

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

// A root object with a rectangle and a canvas.
GameObject& CreateCanvas(std::string name = "Canvas", int sortingOrder = 0);
// A child element with a rectangle; anchors and pivot at the parent's centre, size 100 x 100.
GameObject& CreateElement(std::string name, GameObject& parent);
// Shorthand: the element's rectangle.
RectTransform& RectOf(GameObject& element);

}  // namespace engine::ui
