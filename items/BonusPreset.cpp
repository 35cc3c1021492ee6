/*
 * Builds bonus presets from authored entries and supplies behaviour they share. Read picks the
 * class by Kind, fills the common fields, then calls ReadFields for the rest. Incompatible presets
 * come back as names, to be linked by the caller, since two presets may name each other.
 */
#include "items/BonusPreset.h"

#include <charconv>
#include <cmath>

#include "items/ArmorParamBonusPreset.h"
#include "items/BackpackParamBonusPreset.h"
#include "items/ContentFields.h"
#include "items/DotBonusPreset.h"
#include "items/ItemJson.h"
#include "items/ItemTexts.h"
#include "items/PenetratingChanceBonus.h"
#include "items/StunBonusPreset.h"
#include "items/UnitInfoAdditionPramBonusPreset.h"
#include "items/UnitPramBonusPreset.h"
#include "items/WeaponParamBonusPreset.h"

namespace Data::Items {

// Empty by default, for presets that do all their work on the item in Create.
void BonusPreset::InitUnit(Game::BaseUnit&, const Bonus::Value&) const {}
void BonusPreset::ReInitUnit(Game::BaseUnit&, const Bonus::Value&) const {}

// Word index 0 means the item's default name but would give the second atlas here, so handle 0
// before calling.
const NameAtlas& BonusPreset::GetNameAtlas(int index) const {
    if (index == 1) return firstNameAtlas;
    if (index == 3) return thirdNameAtlas;
    return secondNameAtlas;
}

// The list is never empty. With only the first and third atlas filled it is 0, 1, 3.
std::vector<int> BonusPreset::GetAvailableWords() const {
    std::vector<int> words{0};
    if (!firstNameAtlas.IsEmpty()) words.push_back(1);
    if (!secondNameAtlas.IsEmpty()) words.push_back(2);
    if (!thirdNameAtlas.IsEmpty()) words.push_back(3);
    return words;
}

// The text, less blanks at its ends, must be one finite number: "1.5" passes, while "1.5x", "inf"
// and blank text throw.
float BonusPreset::ParseFloat(const std::string& text) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    // std::from_chars does not accept a leading plus.
    if (begin < end && *begin == '+') ++begin;
    float value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value))
        throw StoredFormError("\"" + text + "\" is not a number");
    return value;
}

std::string BonusPreset::FloatText(float value) {
    return ItemTexts::General(value);
}

float BonusPreset::AsFloat(const Bonus::Value& data) {
    // Data of another kind gives a null pointer here, where std::get would throw.
    const float* f = std::get_if<float>(&data);
    return f ? *f : 0.0f;
}

std::shared_ptr<BonusPreset> BonusPreset::Broken() {
    // A unit parameter bonus of no amount changes nothing anywhere.
    return std::make_shared<UnitPramBonusPreset>();
}

std::shared_ptr<BonusPreset> BonusPreset::Read(const ContentFields& fields,
                                               std::vector<std::string>& incompatibleNames) {
    // A missing Kind is reported by String and comes back empty. Fail below then stops the entry
    // by throwing, and its repeated report is dropped.
    std::string kind = fields.String("Kind");
    std::shared_ptr<BonusPreset> preset;
    if (kind == "WeaponParamBonusPreset")
        preset = std::make_shared<WeaponParamBonusPreset>();
    else if (kind == "ArmorParamBonusPreset")
        preset = std::make_shared<ArmorParamBonusPreset>();
    else if (kind == "BackpackParamBonusPreset")
        preset = std::make_shared<BackpackParamBonusPreset>();
    else if (kind == "UnitPramBonusPreset")
        preset = std::make_shared<UnitPramBonusPreset>();
    else if (kind == "UnitInfoAdditionPramBonusPreset")
        preset = std::make_shared<UnitInfoAdditionPramBonusPreset>();
    else if (kind == "PenetratingChanceBonus")
        preset = std::make_shared<PenetratingChanceBonus>();
    else if (kind == "DotBonusPreset")
        preset = std::make_shared<DotBonusPreset>();
    else if (kind == "StunBonusPreset")
        preset = std::make_shared<StunBonusPreset>();
    else
        fields.Fail("Kind", "\"" + kind + "\" is not a bonus kind");
    preset->Name = fields.Entry();
    incompatibleNames = fields.Strings("Incompatible");
    // Child reports a missing field, so optional objects are asked for with Has first.
    if (fields.Has("ObjectPart"))
        preset->ObjectPart = ItemObject::Part::Read(fields.Child("ObjectPart"));
    preset->Stackable = fields.Bool("Stackable", false);
    if (fields.Has("firstNameAtlas"))
        preset->firstNameAtlas = NameAtlas::Read(fields.Child("firstNameAtlas"));
    if (fields.Has("secondNameAtlas"))
        preset->secondNameAtlas = NameAtlas::Read(fields.Child("secondNameAtlas"));
    if (fields.Has("thirdNameAtlas"))
        preset->thirdNameAtlas = NameAtlas::Read(fields.Child("thirdNameAtlas"));
    // The common fields are already set when the kind reads its own.
    preset->ReadFields(fields);
    return preset;
}

}  // namespace Data::Items
