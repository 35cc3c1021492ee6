/*
 * Presents a weapon's parameters as text, compares them with the equipped weapon and stores them
 * as JSON. ShowMainParam and ShowParams overwrite rows the caller owns, and each delta is this
 * weapon minus the equipped one, so a positive delta means this one has more. The shoot speed
 * divides by Cooldown, which must therefore be above 0; ReadMembers enforces that for stored
 * weapons.
 */
#include "items/Weapon.h"

#include <cmath>

#include "items/ItemJson.h"
#include "items/ItemTexts.h"

namespace Data::Items {

namespace {
// Hides differences too small to matter: with a threshold of 0.1, 0.05 becomes 0, while -0.3 stays
// -0.3.
float Thresholded(float delta, float threshold) {
    return std::fabs(delta) < threshold ? 0.0f : delta;
}

ItemParamText Row(std::string text, float delta, std::string deltaText) {
    return ItemParamText{std::move(text), std::string(), delta, std::move(deltaText)};
}

// Grows the list only when the index lies past its end and otherwise replaces the row there.
// Nothing is ever removed, so a reused list can keep old rows after the last one written.
void Put(std::vector<ItemParamText>& rows, int index, ItemParamText row) {
    if (static_cast<int>(rows.size()) <= index) rows.resize(static_cast<size_t>(index) + 1);
    rows[static_cast<size_t>(index)] = std::move(row);
}
}  // namespace

std::string Weapon::MainParamText() const {
    return ItemTexts::F1(Params.DPS());
}
std::string Weapon::MainParamPostfix() const {
    return ItemTexts::Localize("DPS");
}

void Weapon::ShowMainParam(ItemParamText& row, const Item* equipped) const {
    // With nothing equipped, or an item that is not a weapon, the cast gives null and the delta
    // stays 0.
    const auto* other = dynamic_cast<const Weapon*>(equipped);
    float delta = other ? Thresholded(Params.DPS() - other->Params.DPS(), 0.1f) : 0.0f;
    row = ItemParamText{MainParamText(), MainParamPostfix(), delta, ItemTexts::F1(delta)};
}

int Weapon::ShowParams(std::vector<ItemParamText>& rows, const Item* equipped) const {
    const auto* other = dynamic_cast<const Weapon*>(equipped);
    int n = 0;
    // The inverse of the cooldown: 0.8 s is 1.25 shots per second, so a shorter cooldown gives a
    // positive delta.
    float shootSpeed = 1.0f / Params.Cooldown;
    float d = other ? Thresholded(shootSpeed - 1.0f / other->Params.Cooldown, 0.1f) : 0.0f;
    Put(rows, n++,
        Row(ItemTexts::Format(ItemTexts::Localize("shootSpeed"), {ItemTexts::F1(shootSpeed)}), d,
            ItemTexts::F1(d)));
    d = other ? Thresholded(Params.BulletSpeed - other->Params.BulletSpeed, 0.1f) : 0.0f;
    Put(rows, n++,
        Row(ItemTexts::Format(ItemTexts::Localize("bulletSpeed"),
                              {ItemTexts::F0(Params.BulletSpeed)}),
            d, ItemTexts::F1(d)));
    // The row exists only when this weapon fires several bullets. 3 against an equipped 1 shows a
    // delta of 2, but 1 against an equipped 3 shows no row at all.
    if (Params.Bullets > 1) {
        d = other ? static_cast<float>(Params.Bullets - other->Params.Bullets) : 0.0f;
        Put(rows, n++,
            Row(ItemTexts::Format(ItemTexts::Localize("shotBullets"),
                                  {std::to_string(Params.Bullets)}),
                d, ItemTexts::F0(d)));
    }
    if (Params.Penetrating > 0) Put(rows, n++, Row(ItemTexts::Localize("shotPenetrate"), 0, {}));
    // The number of rows in use, which can be less than rows.size().
    return n;
}

// Follows the same order and conditions as ShowParams, without the comparison, so a change to one
// usually belongs in the other too.
std::string Weapon::ParamsText() const {
    std::string text = ItemTexts::Format(ItemTexts::Localize("shootSpeed"),
                                         {ItemTexts::F1(1.0f / Params.Cooldown)});
    text += '\n';
    text +=
        ItemTexts::Format(ItemTexts::Localize("bulletSpeed"), {ItemTexts::F0(Params.BulletSpeed)});
    if (Params.Bullets > 1)
        text += '\n' + ItemTexts::Format(ItemTexts::Localize("shotBullets"),
                                         {std::to_string(Params.Bullets)});
    if (Params.Penetrating > 0) text += '\n' + ItemTexts::Localize("shotPenetrate");
    return text;
}

engine::Json Weapon::ToJson() const {
    engine::Json j = Item::ToJson();
    j["Params"] = Params.ToJson();
    return j;
}

// A missing or null "Params" keeps the default parameters, which then pass through the same
// checks. The cooldown test is written as a negation so that NaN is refused as well, since every
// comparison with NaN is false.
void Weapon::ReadMembers(const engine::Json& j, const IItemCatalogue& catalogue) {
    Item::ReadMembers(j, catalogue);
    if (auto it = j.find("Params"); it != j.end() && !it->is_null())
        Params = ShootWeaponParams::FromJson(*it);
    // Numbers no preset can make: the damage per second would be infinite, negative or nil.
    if (!(Params.Cooldown > 0))
        throw StoredFormError("member \"Params\": \"Cooldown\" " +
                              ItemTexts::General(Params.Cooldown) + " must be above 0");
    if (Params.Bullets <= 0)
        throw StoredFormError("member \"Params\": \"Bullets\" " + std::to_string(Params.Bullets) +
                              " must be 1 or more");
    if (Params.BurstVolume <= 0)
        throw StoredFormError("member \"Params\": \"BurstVolume\" " +
                              std::to_string(Params.BurstVolume) + " must be 1 or more");
}

}  // namespace Data::Items
