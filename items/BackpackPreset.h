/*
 * Declares the template that backpacks are made from, with a weighted range for each of the four
 * parameters.
 */
#pragma once

#include "items/ItemPreset.h"

namespace Data::Items {

class BackpackPreset : public ItemPreset {
public:
    // Health and shield are scaled by item level in Create.
    ItemCreator::RollValueFloat health{0, 0, 1};
    ItemCreator::RollValueFloat shield{50, 50, 1};
    ItemCreator::RollValueFloat shieldReloadTime{3, 3, 1};
    ItemCreator::RollValueFloat shieldReloadDelay{2, 2, 1};

    std::shared_ptr<Item> Create(float rollValue, int itemLevel,
                                 Rarity::Type rarity) const override;

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
