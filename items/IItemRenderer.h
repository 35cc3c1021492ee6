#pragma once
// Draws the picture of a freshly rolled item. The equipment screen's renderer installs itself
// with SetCurrent; until then items are rolled without a picture and nothing is drawn.

#include "items/Item.h"

namespace Data::Items {

class IItemRenderer {
public:
    virtual ~IItemRenderer() = default;
    // Renders the item's icon when it has none yet.
    virtual void Render(Item& /*item*/) {}

    static IItemRenderer& Current() {
        static IItemRenderer none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IItemRenderer* renderer) { current_ = renderer; }

private:
    static inline IItemRenderer* current_ = nullptr;
};

}  // namespace Data::Items
