#pragma once
// A reward chest's item lying on the floor, showing the item's model. Collecting it puts the
// item into the inventory (a chest has done so already, which changes nothing) and says so on
// the level bar.

#include <string>

#include "platform/templates/Registry.h"
#include "run_map/CollectableObject.h"

namespace Game::Collectables {

class Item final : public CollectableObject {
public:
    SF_TYPE_NAME()

    // The sprite of the item's kind.
    std::string icon;
    // The item's model is attached here; the pick-up's root when left out.
    engine::Handle<engine::Transform> objectParent;
    ItemPtr item;

    void Show(engine::Vector3 position, const ItemPtr& shown) override;

    // The level bar's line: the name in the rarity's colour with "addedToInventory" (after the
    // name, or in the text's own place for it).
    static std::string InventoryLine(const Data::Items::Item& item);

protected:
    void Use(PlayerUnit& target) override;

private:
    engine::Transform& Parent();
    void RemoveModel();
    void AttachModel();
};

}  // namespace Game::Collectables
