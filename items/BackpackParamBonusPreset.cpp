/*
 * Rolls one backpack bonus and applies it to the item in Create. Health and Shield are whole
 * amounts that are added, while the reload kinds are fractions that divide a time. The returned
 * Bonus holds the final value, after level scaling, so the inventory text needs no item level.
 */
#include "items/BackpackParamBonusPreset.h"

#include "items/Backpack.h"
#include "items/ContentFields.h"
#include "items/ItemJson.h"
#include "items/ItemTexts.h"

namespace Data::Items {

namespace {
// The order must match the BackpackParam values, which index this list.
const std::vector<const char*>& Names() {
    static const std::vector<const char*> names{"Health", "Shield", "ReloadSpeed", "ReloadDelay"};
    return names;
}
}  // namespace

const char* BackpackParamBonusPreset::ParamName(BackpackParam param) {
    return Names()[static_cast<size_t>(param)];
}

Bonus BackpackParamBonusPreset::Create(float rollValue, Item& item) const {
    float v = Lerp(minValue, maxValue, rollValue);
    bool amount = type == BackpackParam::Health || type == BackpackParam::Shield;
    if (amount) {
        // Each level above 1 adds 20% of the rolled amount: 50 at level 3 gives 50 * 1.4 = 70.
        float scale = 1.0f + 0.2f * static_cast<float>(item.ItemLevel - 1);
        // Rounded before it is applied and stored, so the amount recorded equals the amount added.
        v = static_cast<float>(ItemJson::RoundToInt(v * scale));
    }
    if (auto* backpack = dynamic_cast<Backpack*>(&item)) {
        switch (type) {
            case BackpackParam::Health:
                backpack->Health += static_cast<int32_t>(v);
                break;
            case BackpackParam::Shield:
                backpack->Shield += static_cast<int32_t>(v);
                break;
            case BackpackParam::ReloadSpeed:
                // The bonus is to speed, so the time is divided: 0.25 turns 5 seconds into 4.
                backpack->ShieldReloadTime /= 1.0f + v;
                break;
            case BackpackParam::ReloadDelay:
                backpack->ShieldReloadDelay /= 1.0f + v;
                break;
        }
    }
    return Bonus(Self(), v);
}

std::string BackpackParamBonusPreset::InventoryText(const Bonus::Value& data) const {
    std::string key = std::string(ParamName(type)) + "_BackpackParamBonus";
    float v = AsFloat(data);
    bool amount = type == BackpackParam::Health || type == BackpackParam::Shield;
    return ItemTexts::Format(ItemTexts::Localize(key),
                             {amount ? ItemTexts::F0(v) : ItemTexts::P0(v)});
}

void BackpackParamBonusPreset::ReadFields(const ContentFields& f) {
    type = static_cast<BackpackParam>(f.Enum("type", Names()));
    minValue = f.Float("minValue");
    maxValue = f.Float("maxValue", minValue);
    // The reload kinds divide by 1 + v.
    if ((type == BackpackParam::ReloadSpeed || type == BackpackParam::ReloadDelay) &&
        (minValue <= -1 || maxValue <= -1))
        f.Report("minValue", "a reload bonus must stay above -1");
}

}  // namespace Data::Items
