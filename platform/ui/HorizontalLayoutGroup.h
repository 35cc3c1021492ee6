/*
 * Fixes the shared row-or-column layout to a row by passing false for vertical; the base does the
 * placing.
 */
#pragma once

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine::ui {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    const char* TypeName() const override { return "HorizontalLayoutGroup"; }
};

}  // namespace engine::ui
