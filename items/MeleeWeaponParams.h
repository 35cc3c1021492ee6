#pragma once

#include "items/WeaponParams.h"

namespace Data::Items {

// Handed to melee weapons; never part of a stored item.
class MeleeWeaponParams : public WeaponParams {
public:
    float Sector = 0;
};

}  // namespace Data::Items
