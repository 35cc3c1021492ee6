/*
 * Finds, prices and validates the talents of the catalogue and registers their kinds with the
 * content registry. A purchase relies on Get for the first match by name and on GetPrice for a
 * price by the number of levels already bought. Faults gathers what would upset those lookups, and
 * OnLoaded hands its list on at load time.
 */
#include "items/Talents.h"

#include <algorithm>
#include <limits>
#include <set>

#include "items/AdditionParamTalent.h"
#include "items/GloryTalent.h"
#include "items/ParamTalent.h"
#include "items/Skins.h"
#include "platform/core/Resources.h"
#include "platform/templates/Registry.h"

namespace Data {

std::shared_ptr<BaseTalent> Talents::Get(const std::string& name) const {
    for (const auto& t : Items)
        if (t && t->Name() == name) return t;
    return nullptr;
}

std::vector<std::shared_ptr<BaseTalent>> Talents::GetAllByRarity(::Data::Items::Rarity::Type rarity) const {
    std::vector<std::shared_ptr<BaseTalent>> out;
    // Keeps the catalogue's order and skips null entries, which the list can hold until Faults has
    // reported them.
    for (const auto& t : Items)
        if (t && t->Rarity == rarity) out.push_back(t);
    return out;
}

Talents::Price Talents::GetPrice(int bought) const {
    if (prices.empty()) return {};
    const int length = static_cast<int>(prices.size());
    // A negative count is priced as the first purchase.
    if (bought < length) return prices[static_cast<size_t>(std::max(bought, 0))];
    const Price& last = prices.back();
    // With prices 10, 20, 30 and a step of 5, a count of 3 gives 30 + 0 * 5 = 30 and a count of 5
    // gives 30 + 2 * 5 = 40. The product is formed in 64 bits and clamped afterwards, so a huge
    // count ends at the int maximum instead of wrapping.
    const long long value = static_cast<long long>(last.Value) +
                            static_cast<long long>(bought - length) * deltaInfinityPrice;
    const long long top = std::numeric_limits<int>::max();
    return {last.Type, static_cast<int>(std::clamp(value, 0LL, top))};
}

std::vector<std::string> Talents::Faults() const {
    std::vector<std::string> faults;
    std::set<std::string> names;
    for (size_t i = 0; i < Items.size(); ++i) {
        const auto& t = Items[i];
        std::string at = "Items[" + std::to_string(i) + "]";
        // A null entry has no name or kind to check, so the loop moves on once it is reported.
        if (!t) {
            faults.push_back(at + ": no talent");
            continue;
        }
        at += " (" + t->Name() + ")";
        // Get returns the first match, so a second talent of the same name could not be bought by
        // choice: TalentPurchase::Buy would find another object under its name.
        if (!names.insert(t->Name()).second)
            faults.push_back(at + ": the talent \"" + t->Name() + "\" is listed twice");
        // Checked in both directions because ChooseTalent finds this talent by its name alone and
        // gives it out ahead of the draw.
        const bool isGlory = dynamic_cast<const GloryTalent*>(t.get()) != nullptr;
        if (t->Name() == GloryTalent::Id && !isGlory)
            faults.push_back(at + ": \"GloryTalent\" must be of kind GloryTalent");
        if (isGlory && t->Name() != GloryTalent::Id)
            faults.push_back(at + ": a GloryTalent must be named \"GloryTalent\"");
        t->CollectFaults(at, faults);
    }
    if (prices.empty()) faults.push_back("prices is empty: talents would have no price");
    for (size_t i = 0; i < prices.size(); ++i) {
        // The same bounds as the NoPrice refusal in TalentPurchase::Buy, applied to each row at
        // load time; a negative type becomes a huge size_t and fails too.
        const auto type = static_cast<size_t>(prices[i].Type);
        if (type >= PlayerInfo::WalletInfo::Count || prices[i].Value < 0)
            faults.push_back("prices[" + std::to_string(i) +
                             "]: needs a money type of the wallet and a value of 0 or more");
    }
    // A negative step would make prices past the table fall until GetPrice clamps them to 0.
    if (deltaInfinityPrice < 0) faults.push_back("deltaInfinityPrice must be 0 or more");
    return faults;
}

void Talents::OnLoaded() {
    // The whole list is passed at once, so later faults are not hidden behind the first.
    engine::ThrowContentFaults(AssetName(), Faults());
}

void RegisterTalentTypes() {
    using engine::Registry;
    // This call also brings in Rarity.Type, which the Rarity field of BaseTalent needs.
    RegisterProgressionTypes();  // Price
    using Game::ParamValue;
    using AdditionValue = Game::UnitInfo::AdditionParamValue;
    // The field reader takes only these numbers (or names) for the two kinds.
    Registry::Enum<Game::ParamsManager::ParamTypes>(
        "ParamTypes", {"Health", "MoveSpeed", "Damage", "ShootSpeed", "CriticalChance",
                       "DodgeChance", "Armor", "BulletSpeed", "Shield"});
    Registry::Enum<Game::UnitInfo::AdditionParamsType>(
        "AdditionParamsType", {"Health", "ExperienceBonus", "MoneyBonus", "HealOnLevelUp",
                               "HealSphereBonus", "Shield", "HealOnDoor"});
    // Health and Shield are names in both enums above, so what an entry means depends on which of
    // these two value types holds it.
    Registry::Type<ParamValue>("ParamValue")
        .Field("Type", &ParamValue::Type)
        .Field("Value", &ParamValue::Value);
    Registry::Type<AdditionValue>("AdditionParamValue")
        .Field("Type", &AdditionValue::Type)
        .Field("Value", &AdditionValue::Value);
    // The shared fields are declared once here and taken over through Base by the three kinds;
    // GloryTalent adds none of its own.
    Registry::Type<BaseTalent>("BaseTalent")
        .Field("Rarity", &BaseTalent::Rarity)
        .Field("Icon", &BaseTalent::Icon)
        .Field("MaxStack", &BaseTalent::MaxStack);
    Registry::Type<ParamTalent>("ParamTalent")
        .Base<BaseTalent>()
        .Field("firstLevel", &ParamTalent::firstLevel)
        .Field("otherLevels", &ParamTalent::otherLevels);
    Registry::Type<AdditionParamTalent>("AdditionParamTalent")
        .Base<BaseTalent>()
        .Field("firstLevel", &AdditionParamTalent::firstLevel)
        .Field("otherLevels", &AdditionParamTalent::otherLevels);
    Registry::Type<GloryTalent>("GloryTalent").Base<BaseTalent>();
    Registry::Type<Talents>("Talents")
        .Field("Items", &Talents::Items)
        .Field("prices", &Talents::prices)
        .Field("deltaInfinityPrice", &Talents::deltaInfinityPrice);
}

}  // namespace Data
