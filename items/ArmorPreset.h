/*
 * Declares the template that armor is made from, with one weighted range for each parameter.
 */
#pragma once

#include "items/ItemPreset.h"

namespace Data::Items {

class ArmorPreset : public ItemPreset {
public:
    // Scaled by item level in Create.
    ItemCreator::RollValueFloat health{100, 100, 1};
    ItemCreator::RollValueFloat moveSpeed{5, 5, 1};

    std::shared_ptr<Item> Create(float rollValue, int itemLevel,
                                 Rarity::Type rarity) const override;

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
