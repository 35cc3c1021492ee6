/*
 * Shows a backpack's shield, recharge times and health as text and stores them as JSON. The shield
 * decides the view: with one, it is the main parameter and the recharge rows follow, plus a health
 * row if there is health. Without one, health is the main parameter and there are no rows.
 * ShowParams and ParamsText build the same lines, so they should change together.
 */
#include "items/Backpack.h"

#include <cmath>

#include "items/ItemJson.h"
#include "items/ItemTexts.h"

namespace Data::Items {

namespace {
// Grows the list just enough to hold the index and never shrinks it, so rows from an earlier call
// can remain past the returned count.
void Put(std::vector<ItemParamText>& rows, int index, ItemParamText row) {
    if (static_cast<int>(rows.size()) <= index) rows.resize(static_cast<size_t>(index) + 1);
    rows[static_cast<size_t>(index)] = std::move(row);
}
// With a threshold of 0.1, a difference of 0.05 becomes 0 while -0.3 stays.
float Thresholded(float delta, float threshold) {
    return std::fabs(delta) < threshold ? 0.0f : delta;
}
}  // namespace

std::string Backpack::MainParamText() const {
    return std::to_string(Shield > 0 ? Shield : Health);
}

std::string Backpack::MainParamPostfix() const {
    return ItemTexts::Localize(Shield > 0 ? "SP" : "HP");
}

void Backpack::ShowMainParam(ItemParamText& row, const Item* equipped) const {
    const auto* other = dynamic_cast<const Backpack*>(equipped);
    float delta = 0;
    // This item's shield picks the field to compare: 50 health and no shield against 30 health and
    // 80 shield gives +20.
    if (other)
        delta = static_cast<float>(Shield > 0 ? Shield - other->Shield : Health - other->Health);
    row = ItemParamText{MainParamText(), MainParamPostfix(), delta, ItemTexts::F0(delta)};
}

// Returns the number of rows written: 0 without a shield, otherwise 2, or 3 with health.
int Backpack::ShowParams(std::vector<ItemParamText>& rows, const Item* equipped) const {
    if (Shield <= 0) return 0;
    const auto* other = dynamic_cast<const Backpack*>(equipped);
    int n = 0;
    float d = other ? Thresholded(ShieldReloadTime - other->ShieldReloadTime, 0.1f) : 0.0f;
    Put(rows, n++,
        {ItemTexts::Format(ItemTexts::Localize("shieldReloadSpeed"),
                           {ItemTexts::F1(ShieldReloadTime)}),
         {},
         d,
         ItemTexts::F1(d)});
    // A negative difference is the better one here, as with the reload time above.
    d = other ? Thresholded(ShieldReloadDelay - other->ShieldReloadDelay, 0.1f) : 0.0f;
    Put(rows, n++,
        {ItemTexts::Format(ItemTexts::Localize("shieldReloadDelay"),
                           {ItemTexts::F1(ShieldReloadDelay)}),
         {},
         d,
         ItemTexts::F1(d)});
    if (Health > 0) {
        d = other ? Thresholded(static_cast<float>(Health - other->Health), 1.0f) : 0.0f;
        // Shown as is: the number carries the meaning, no translation needed.
        Put(rows, n++,
            {ItemTexts::Format("{0} HP", {std::to_string(Health)}), {}, d, ItemTexts::F0(d)});
    }
    return n;
}

std::string Backpack::ParamsText() const {
    if (Shield <= 0) return {};
    std::string text = ItemTexts::Format(ItemTexts::Localize("shieldReloadSpeed"),
                                         {ItemTexts::F1(ShieldReloadTime)});
    text += '\n' + ItemTexts::Format(ItemTexts::Localize("shieldReloadDelay"),
                                     {ItemTexts::F1(ShieldReloadDelay)});
    if (Health > 0) text += '\n' + ItemTexts::Format("{0} HP", {std::to_string(Health)});
    return text;
}

engine::Json Backpack::ToJson() const {
    engine::Json j = Item::ToJson();
    j["Health"] = Health;
    j["Shield"] = Shield;
    j["ShieldReloadTime"] = ItemJson::Number(ShieldReloadTime);
    j["ShieldReloadDelay"] = ItemJson::Number(ShieldReloadDelay);
    return j;
}

// The keys must match those written by ToJson.
void Backpack::ReadMembers(const engine::Json& j, const IItemCatalogue& catalogue) {
    Item::ReadMembers(j, catalogue);
    ItemJson::ReadInt(j, "Health", Health);
    ItemJson::ReadInt(j, "Shield", Shield);
    ItemJson::ReadFloat(j, "ShieldReloadTime", ShieldReloadTime);
    ItemJson::ReadFloat(j, "ShieldReloadDelay", ShieldReloadDelay);
}

}  // namespace Data::Items
