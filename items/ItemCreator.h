#pragma once
// The item catalogue: every item and bonus preset, the default preset of each kind, and the
// roll functions presets share. Loaded from content ("Data/Items/ItemCreator" and the preset
// files it names).

#include <memory>
#include <string>
#include <vector>

#include "items/IItemCatalogue.h"
#include "items/Item.h"
#include "items/Rarity.h"

namespace Data::Items {

class ItemPreset;
class BonusPreset;
class ContentFields;

class ItemCreator : public IItemCatalogue {
public:
    // One authored parameter range with its share of the roll.
    class RollValueFloat {
    public:
        float MinValue = 0;
        float MaxValue = 0;
        float Weight = 1;

        RollValueFloat() = default;
        RollValueFloat(float minValue, float maxValue, float weight)
            : MinValue(minValue), MaxValue(maxValue), Weight(weight) {}
        float GetValue(float r) const { return MinValue + (MaxValue - MinValue) * r; }
        bool IsFixed() const;

        static RollValueFloat Read(const ContentFields& fields, const char* field);
    };

    // The bonus presets offered at one rarity step.
    struct BonusPull {
        Data::Items::Rarity::Type Rarity = Data::Items::Rarity::Type::Uncommon;
        std::vector<std::shared_ptr<const BonusPreset>> Bonuses;
    };

    // A uniform draw in [max(target - delta, 0), min(target + delta, 1)].
    static float Roll(float targetRoll, float delta);
    // A parameter holding much of the remaining weight rolls close to the target; one with a
    // small share rolls almost anywhere.
    static float Roll(float targetRoll, float weight, float currentWeightSumm);
    // The running target after a parameter rolled r: it drifts away from r in proportion to the
    // parameter's share of the total weight.
    static float NextTarget(float rollValue, float r, float weight, float totalWeight);

    // --- Catalogue ---
    std::vector<std::shared_ptr<const ItemPreset>> itemPresets;
    std::vector<std::shared_ptr<const BonusPreset>> bonusPresets;
    std::shared_ptr<const ItemPreset> defaultWeapon;
    std::shared_ptr<const ItemPreset> defaultArmor;
    std::shared_ptr<const ItemPreset> defaultBackpack;
    std::vector<Rarity::RarityColor> rarityColors;

    struct ItemBack {
        Data::Items::Rarity::Type Rarity = Data::Items::Rarity::Type::Common;
        std::string Sprite;
    };
    struct ItemTypeIcon {
        Item::ItemType Type = Item::ItemType::Weapon;
        std::string Icon;
    };
    std::vector<ItemBack> itemBacks;
    std::vector<ItemTypeIcon> typeIcons;

    // The catalogue at its asset path (the type's full name as a path), loaded once. None when
    // it cannot be loaded (the reason is logged).
    static ItemCreator* Instance();
    // Forgets the loaded catalogue (tests that swap the content root).
    static void ResetInstance();

    // Reads the catalogue file and every preset it names (bonus presets from
    // "Data/Items/Bonuses/<name>", item presets from "Data/Items/Presets/<name>"). Throws
    // engine::ContentError naming the file, the entry and the field.
    static std::shared_ptr<ItemCreator> Load(const std::string& path = "Data/Items/ItemCreator");
    // The same, listing every fault it finds in `faults` (one line each: file, entry, field and
    // what was expected) instead of throwing; none when there was any.
    static std::shared_ptr<ItemCreator> Load(const std::string& path,
                                             std::vector<std::string>& faults);

    std::shared_ptr<const ItemPreset> GetItemPreset(const std::string& name) const override;
    std::shared_ptr<const BonusPreset> GetBonusPreset(const std::string& name) const override;
    engine::Color GetRarityColor(Rarity::Type rarity) const;
    // Sprite names; "" when there is none.
    const std::string& GetTypeSprite(Item::ItemType type) const;
    const std::string& GetItemBack(Rarity::Type rarity) const;

    // A random preset of that kind makes the item; none when the kind has no preset.
    std::shared_ptr<Item> Create(Item::ItemType type, int itemLevel, Rarity::Type rarity,
                                 float rollValue) const;
    std::shared_ptr<Item> Create(Item::ItemType type, int itemLevel, Rarity::Type rarity) const;
    // The default preset's plainest item: roll 0, level 1, no bonuses.
    std::shared_ptr<Item> GetDefault(Item::ItemType type) const;
    // A stored item, or none (with the reason logged) when its text cannot be read.
    std::shared_ptr<Item> Create(const std::string& text) const;

private:
    void InitBonuses() const;

    mutable bool bonusesInitialized = false;
    mutable std::vector<std::shared_ptr<const BonusPreset>> allBonuses;
};

}  // namespace Data::Items
