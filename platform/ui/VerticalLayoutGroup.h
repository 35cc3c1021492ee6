/*
 * The vertical form of the shared layout; it holds no state and passes true to the base.
 */
#pragma once

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine::ui {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    const char* TypeName() const override { return "VerticalLayoutGroup"; }
};

}  // namespace engine::ui
