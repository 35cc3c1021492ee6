/*
 * Looks up the hero's skins by name, checks the skin catalogue and describes the progression and
 * skin types to the content registry. OnLoaded refuses a catalogue without a usable default or
 * with a skin that lacks slots, so DefaultSkin gives a skin afterwards as long as the public
 * fields stay unchanged. CheckModels is a separate pass that OnLoaded does not run: it returns its
 * findings instead of throwing.
 */
#include "items/Skins.h"

#include "items/PlayerLevelsList.h"
#include "items/UnitLevels.h"
#include "platform/core/Resources.h"
#include "platform/templates/Registry.h"
#include "platform/templates/Templates.h"

namespace Data {

const Skin* Skins::Get(const std::string& name) const {
    // With two skins of one name the earlier wins. The pointer aims into the vector, so it dangles
    // once skins is reallocated.
    for (const auto& s : skins)
        if (s.Name == name) return &s;
    return nullptr;
}

const Skin* Skins::DefaultSkin() const {
    // An unset id means the first skin; an id that is set but matches nothing gives null, with no
    // fallback to the first.
    if (defaultSkinId.empty()) return skins.empty() ? nullptr : &skins.front();
    return Get(defaultSkinId);
}

void Skins::OnLoaded() {
    if (skins.empty()) throw engine::ContentError(AssetName() + ": skins is empty");
    // The list is known to be non-empty here, so null can only mean a set id that matches no name.
    if (!DefaultSkin())
        throw engine::ContentError(AssetName() + ": defaultSkinId \"" + defaultSkinId +
                                   "\" names no skin");
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i].Slots.empty())
            throw engine::ContentError(AssetName() + ": skins[" + std::to_string(i) + "] (" +
                                       skins[i].Name + ") has no Slots");
}

std::vector<std::string> Skins::CheckModels() const {
    std::vector<std::string> faults;
    // Carries on past a fault, so one call lists each skin whose template is missing.
    for (size_t i = 0; i < skins.size(); ++i)
        if (!engine::Templates::Exists(skins[i].Model))
            faults.push_back(AssetPath() + ".json: skins[" + std::to_string(i) + "] (" +
                             skins[i].Name + "): field \"Model\": no template \"" + skins[i].Model +
                             "\" (content/" + engine::Templates::ContentPath(skins[i].Model) +
                             ".json)");
    return faults;
}

void RegisterProgressionTypes() {
    using engine::Registry;
    using Price = PlayerInfo::WalletInfo::Price;
    // The names carry no numbers, so their order is what ties them to the enumerators: a new one
    // has to take the same place in both lists.
    Registry::Enum<PlayerInfo::WalletInfo::MoneyType>(
        "MoneyType", {"Soft", "Hard", "Experience", "Energy", "GreenKey", "PurpleKey"});
    Registry::Enum<Items::Rarity::Type>("Rarity.Type",
                                        {"Common", "Uncommon", "Rare", "Epic", "Legendary"});
    Registry::Enum<Items::Item::ItemType>(
        "ItemType", {"Weapon", "SubWeapon", "Armor", "Minion", "Backpack", "Module"});
    Registry::Type<Price>("Price").Field("Type", &Price::Type).Field("Value", &Price::Value);
    Registry::Type<PlayerLevelInfo>("PlayerLevelInfo")
        .Field("ExpToLevel", &PlayerLevelInfo::ExpToLevel)
        .Field("Frame", &PlayerLevelInfo::Frame);
    Registry::Type<PlayerLevelsList>("PlayerLevelsList")
        .Field("levelInfos", &PlayerLevelsList::levelInfos)
        .Field("firstLevelFrame", &PlayerLevelsList::firstLevelFrame)
        .Field("rewards", &PlayerLevelsList::rewards)
        .Field("defaultReward", &PlayerLevelsList::defaultReward);
    using Chance = Items::Rarity::Chance;
    Registry::Type<Chance>("Rarity.Chance")
        .Field("Type", &Chance::Type)
        .Field("Value", &Chance::Value);
    Registry::Type<PerksDropParams>("PerksDropParams")
        .Field("Count", &PerksDropParams::Count)
        .Field("RequiredPerks", &PerksDropParams::RequiredPerks)
        .Field("PerksChances", &PerksDropParams::PerksChances);
    Registry::Type<UnitLevels>("UnitLevels")
        .Field("Experience", &UnitLevels::Experience)
        .Field("LevelUpPerksDrop", &UnitLevels::LevelUpPerksDrop);
    Registry::Type<SkinSlot>("SkinSlot")
        .Field("Name", &SkinSlot::Name)
        .Field("Type", &SkinSlot::Type);
    // SkinSlot is registered before Skin and Skin before Skins, each element type ahead of the
    // type whose list holds it.
    Registry::Type<Skin>("Skin")
        .Field("Name", &Skin::Name)
        .Field("Model", &Skin::Model)
        .Field("Slots", &Skin::Slots);
    Registry::Type<Skins>("Skins")
        .Field("defaultSkinId", &Skins::defaultSkinId)
        .Field("skins", &Skins::skins);
}

}  // namespace Data
