#pragma once

#include <string>

namespace Data::Items {

// What one parameter row of the equipment screen shows; the row widget draws it.
struct ItemParamText {
    std::string Text;
    std::string Postfix;
    float Delta = 0;  // against the equipped item; |delta| <= 1e-6 shows no arrow
    std::string DeltaText;

    bool ShowsArrow() const { return Delta > 1e-6f || Delta < -1e-6f; }
};

}  // namespace Data::Items
