#pragma once
// An item instance: made once from a preset by a roll, never changed afterwards, and stored in
// the profile as JSON.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/Bonus.h"
#include "items/ItemObject.h"
#include "items/ItemParamText.h"
#include "items/Rarity.h"
#include "platform/core/Json.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace Game {
class PlayerSkinController;
}

namespace Data::Items {

class ItemPreset;
class IItemCatalogue;

class Item {
public:
    enum class ItemType : int32_t {
        Weapon = 0,
        SubWeapon = 1,
        Armor = 2,
        Minion = 3,
        Backpack = 4,
        Module = 5
    };
    static constexpr int32_t ItemTypeCount = 6;

    Item() = default;
    virtual ~Item() = default;

    std::vector<std::string> NameKeys;  // translation keys of the name's words
    ItemType Type = ItemType::Weapon;
    int32_t ItemLevel = 1;
    Data::Items::Rarity::Type Rarity = Data::Items::Rarity::Type::Common;
    std::vector<Bonus> Bonuses;  // empty for none
    std::shared_ptr<const Data::Items::ItemPreset> ItemPreset;

    // Translated words joined by spaces; the preset's default name when that is blank.
    std::string Name() const;

    std::optional<std::vector<std::string>> BonusesData() const;
    // Missing or empty leaves the item without bonuses. Throws StoredFormError.
    void SetBonusesData(const std::optional<std::vector<std::string>>& texts,
                        const IItemCatalogue& catalogue);
    std::string ItemPresetName() const;
    // Looks the preset up; an unknown name leaves the item without one.
    void SetItemPresetName(const std::string& name, const IItemCatalogue& catalogue);

    // The object carried in battle, made on first use from the preset's template with its
    // default parts and then the bonuses' parts. Kept until Clear().
    bool ObjectExist() const { return itemObject.has_value(); }
    const ItemObject* Object();
    // A fresh copy each time, for the item renderer.
    std::optional<ItemObject> RenderObject() const;
    // Also destroys the live object made by Equip.
    void Clear();

    // Puts the item's live object on the hero's body: on the first slot of the skin of the
    // item's kind (and of that name unless slotName is empty). Nothing without a matching slot,
    // a battle object or its template.
    virtual void Equip(Game::PlayerSkinController& skinController, const std::string& slotName);
    // The live object made by the first Equip; none before or once destroyed.
    engine::GameObject* LiveObject() const { return liveObject.Get(); }

    // Equipment-screen texts.
    virtual std::string MainParamText() const { return {}; }
    virtual std::string MainParamPostfix() const { return {}; }
    virtual std::string ParamsText() const { return {}; }
    virtual void ShowMainParam(ItemParamText& row, const Item* equipped) const;
    // Fills rows from the first (adding rows as needed) and returns how many it used.
    virtual int ShowParams(std::vector<ItemParamText>& rows, const Item* equipped) const;

    // The stored JSON text.
    std::string ToString() const;
    virtual engine::Json ToJson() const;
    // Reads a stored text: first the type, then the whole object as that kind. Throws
    // StoredFormError with a message saying what is damaged.
    static std::shared_ptr<Item> FromString(const std::string& text,
                                            const IItemCatalogue& catalogue);
    // The same without throwing: none, and the reason in `error`.
    static std::shared_ptr<Item> TryFromString(const std::string& text,
                                               const IItemCatalogue& catalogue,
                                               std::string* error = nullptr);

protected:
    virtual void ReadMembers(const engine::Json& j, const IItemCatalogue& catalogue);
    std::optional<ItemObject> BuildObject(bool render) const;

    std::optional<ItemObject> itemObject;
    engine::Handle<engine::GameObject> liveObject;

private:
    engine::GameObject* MakeLiveObject();
};

}  // namespace Data::Items
