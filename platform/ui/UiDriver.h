#pragma once
// Driving windows without a screen: find elements by path and press them with a pointer that
// goes through the same hit testing as a finger, so a covered button is not clicked.
//
// A path starts with a root object's name in the loaded scenes ("Canvas/Window/OkButton").
// Pointer positions are screen pixels; offsets are screen pixels from the element's centre.
// Events are dispatched at once (no frame needs to run); a failure is logged as a warning
// that says what was hit instead.

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

namespace engine::ui {

// The object at a path, active or not; null when there is none.
GameObject* Find(std::string_view path);
// Centre of the visible part of an element's rectangle (inside its clip rectangles).
bool ScreenCenter(std::string_view path, Vector2& out);

// Presses and releases at the element's centre. True when a click handler on the element or
// one of its ancestors took the click.
bool Click(std::string_view path);
// Presses at centre + from, moves in steps to centre + to, releases there. True when the press
// landed on the element (or inside it).
bool Drag(std::string_view path, Vector2 from, Vector2 to, int steps = 8);

// Single pointer steps, for gestures that span frames (holds, slow drags).
void PointerDown(Vector2 screenPosition, int pointerId = 0);
void PointerMove(Vector2 screenPosition, int pointerId = 0);
void PointerUp(Vector2 screenPosition, int pointerId = 0);

}  // namespace engine::ui
