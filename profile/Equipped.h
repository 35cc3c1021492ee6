#pragma once
// The items worn in the body slots of the hero's current skin. The slots mirror the skin's mount
// points. A stored slot text the item catalogue cannot read is kept as stored: the slot counts
// as empty, and the text is written back or moved to the inventory, never dropped.

#include <memory>
#include <string>
#include <vector>

#include "items/Item.h"
#include "items/Skins.h"
#include "profile/Inventory.h"
#include "profile/UserInfo.h"

namespace Data::PlayerInfo {

class Equipped final : public UserInfo::StoredInfo {
public:
    using ItemType = Items::Item::ItemType;
    using ItemPtr = std::shared_ptr<Items::Item>;

    struct Slot {
        std::string Name;
        ItemType Type = ItemType::Weapon;
        ItemPtr Item;
        std::string KeptText;  // an unreadable stored item; the slot is empty for play

        // The item's text, the kept text, or "" for an empty slot.
        std::string ItemData() const;
    };

    Equipped();

    // The inventory that takes texts and items the slots give up when no other is named (the
    // profile binds its own).
    void BindInventory(std::shared_ptr<Inventory> inventory) { inventory_ = std::move(inventory); }

    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    // The current skin; the catalogue's default is set first when there is none.
    const Data::Skin* Skin();
    // Mean level of the worn items; 1 with no slots or none worn.
    float AvgItemLevel() const;

    void Equip(const ItemPtr& item, Inventory* inventory, const std::string& slotName);
    void Remove(const Items::Item* item, Inventory* inventory);
    ItemPtr Get(ItemType type, const std::string& slotName) const;
    bool Exist(const Items::Item* item) const;
    void SetSkin(const Data::Skin* skin, Inventory* inventory);
    void SetSkin(const std::string& skinName, Inventory* inventory);
    void CheckDefaults();

    std::string Key() const override { return "equipped"; }
    using StoredInfo::SetValues;
    void SetValues(const StoredInfo& other) override;
    std::string SerializedData() const override;
    void CheckFields() override;

protected:
    std::unique_ptr<StoredInfo> FromJson(const engine::Json& json) const override;

private:
    struct Bare {};
    explicit Equipped(Bare) {}  // a record read from a text, before it is applied
    // Moves what a slot holds out of it: the item into the inventory (its battle object goes),
    // a kept text into the inventory's kept texts.
    void GiveUp(Slot& slot, Inventory* inventory);
    Inventory* KeepingInventory(Inventory* inventory) const;

    bool slotsExist_ = false;
    std::vector<Slot> slots_;
    const Data::Skin* skin_ = nullptr;
    std::string storedSkinName_;  // as read, until applied
    std::shared_ptr<Inventory> inventory_;
};

}  // namespace Data::PlayerInfo
