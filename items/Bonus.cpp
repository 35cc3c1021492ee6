/*
 * Forwards a rolled bonus to its preset and converts it to and from stored text. The preset writes
 * and parses the data half of that text, so each kind can choose its own form. A Bonus without a
 * preset shows empty text and does nothing to a unit.
 */
#include "items/Bonus.h"

#include "items/BonusPreset.h"
#include "items/IItemCatalogue.h"
#include "items/ItemJson.h"

namespace Data::Items {

std::string Bonus::InventoryText() const {
    return Preset ? Preset->InventoryText(Data) : std::string();
}

void Bonus::Start(Game::BaseUnit& playerUnit) const {
    if (Preset) Preset->InitUnit(playerUnit, Data);
}

void Bonus::ReStart(Game::BaseUnit& playerUnit) const {
    if (Preset) Preset->ReInitUnit(playerUnit, Data);
}

std::string Bonus::ToString() const {
    engine::Json j = engine::Json::array();
    j.push_back(Preset ? Preset->Name : std::string());
    j.push_back(Preset ? Preset->SerializeData(Data) : std::string());
    return j.dump();
}

Bonus Bonus::FromString(const std::string& text, const IItemCatalogue& catalogue) {
    engine::Json j = ItemJson::Parse(text, "bonus");
    if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_string())
        throw StoredFormError("bonus: expected [\"<preset>\", \"<data>\"]");
    std::string name = j[0].get<std::string>();
    auto preset = catalogue.GetBonusPreset(name);
    if (!preset) throw StoredFormError("bonus: unknown bonus preset \"" + name + "\"");
    // The preset's error does not know which bonus it belongs to, so it is thrown again with the
    // name in front.
    try {
        return Bonus(preset, preset->ParseData(j[1].get<std::string>()));
    } catch (const StoredFormError& e) {
        throw StoredFormError("bonus \"" + name + "\": " + e.what());
    }
}

}  // namespace Data::Items
