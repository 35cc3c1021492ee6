#pragma once
// Marks the root of an item's live object on the hero, so the skin can tell item objects from
// its own parts when it re-equips.

#include "items/Item.h"
#include "platform/scene/Behaviour.h"

namespace Game {

class ItemObjectRoot : public engine::Behaviour {
public:
    const char* TypeName() const override { return "ItemObjectRoot"; }
    Data::Items::Item::ItemType Kind = Data::Items::Item::ItemType::Weapon;
};

}  // namespace Game
