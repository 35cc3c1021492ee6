#pragma once
// Overrides the size a layout group gives an element. Negative values mean "not set".

#include "platform/scene/Component.h"

namespace engine::ui {

class LayoutElement final : public Component {
public:
    const char* TypeName() const override { return "LayoutElement"; }

    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
};

}  // namespace engine::ui
