#pragma once
// Clips the drawing and the pointer hits of everything below it to its rectangle (the viewport
// of a scroll view).

#include "platform/scene/Component.h"

namespace engine::ui {

class RectMask final : public Component {
public:
    const char* TypeName() const override { return "RectMask"; }
};

}  // namespace engine::ui
