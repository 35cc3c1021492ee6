/*
 * Splits one roll over the damage, tick interval, duration and chance of a damage-over-time
 * effect, and starts that effect when a bullet hits. ReadFields fills the ranges from content;
 * Create then turns them into a DotData inside the Bonus, which is stored and shown through the
 * text methods and comes back to OnHit as `data`. An item's own numbers live in that DotData,
 * while the preset supplies the text key and the buff look.
 */
#include "items/DotBonusPreset.h"

#include "combat/BaseUnit.h"
#include "combat/BuffsManager.h"
#include "combat/Dot.h"
#include "combat/ParamsManager.h"
#include "items/ContentFields.h"
#include "items/ItemJson.h"
#include "items/ItemPreset.h"
#include "items/ItemTexts.h"
#include "items/Weapon.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/templates/Assets.h"

namespace Data::Items {

namespace {
// Index i names element value i, for content read by ReadFields and for the key built in
// InventoryText. The spellings are part of both, so they are changed only together with them.
const std::vector<const char*>& ElementNames() {
    static const std::vector<const char*> names{"Physic", "Fire", "Frost", "Lighting", "Acid"};
    return names;
}
}  // namespace

// Also changes the item: a weapon takes on this element. The weights are served in a fixed order
// and `remaining` holds those not yet served: 4, 3, 2, 1 with the default weights of 1. Reordering
// the steps changes what a given roll yields.
Bonus DotBonusPreset::Create(float rv, Item& item) const {
    auto* weapon = dynamic_cast<Weapon*>(&item);
    if (weapon) weapon->Params.Damage.Element = elementType;

    float total = damageValue.Weight + tickInterval.Weight + time.Weight + chance.Weight;
    DotData d;
    float r1 = ItemCreator::Roll(rv, damageValue.Weight, total);
    float damage = damageValue.GetValue(r1);
    damage = item.ItemPreset ? item.ItemPreset->ScaleValue(damage, item.ItemLevel)
                             : ItemPreset::MainScaleValue(damage, item.ItemLevel);
    d.Damage = Game::Damage(damage, elementType);
    rv = ItemCreator::NextTarget(rv, r1, damageValue.Weight, total);
    float remaining = total - damageValue.Weight;

    float r2 = ItemCreator::Roll(rv, tickInterval.Weight, remaining);
    d.TickInterval = tickInterval.GetValue(r2);
    // Until here the value is damage per unit of time, so the interval must be rolled first: 10
    // with an interval of 0.5 makes 5 a tick.
    d.Damage.Value *= d.TickInterval;  // per tick
    rv = ItemCreator::NextTarget(rv, r2, tickInterval.Weight, total);
    remaining -= tickInterval.Weight;

    // The duration follows the running target itself, not its own roll.
    float r3 = ItemCreator::Roll(rv, time.Weight, remaining);
    d.Time = time.GetValue(rv);
    rv = ItemCreator::NextTarget(rv, r3, time.Weight, total);
    remaining -= time.Weight;

    float r4 = ItemCreator::Roll(rv, chance.Weight, remaining);
    // The chance is shared by the bullets of a burst: 0.2 with 4 bullets and a burst volume of 1
    // leaves 0.05 each. Other items, or a product of 0 or less, keep the full chance.
    float shots = 1;
    if (weapon && weapon->Params.Bullets * weapon->Params.BurstVolume > 0)
        shots = static_cast<float>(weapon->Params.Bullets * weapon->Params.BurstVolume);
    d.Chance = chance.GetValue(r4) / shots;
    return Bonus(Self(), d);
}

Bonus::Value DotBonusPreset::ParseData(const std::string& text) const {
    return DotData::FromJson(ItemJson::Parse(text, "damage-over-time data"));
}

std::string DotBonusPreset::SerializeData(const Bonus::Value& data) const {
    const auto* d = std::get_if<DotData>(&data);
    return (d ? *d : DotData{}).ToJson().dump();
}

std::string DotBonusPreset::InventoryText(const Bonus::Value& data) const {
    const auto* d = std::get_if<DotData>(&data);
    DotData v = d ? *d : DotData{};
    // The element comes from the preset, not from the data; Fire gives "Fire_dotBonusText".
    std::string key =
        std::string(ElementNames()[static_cast<size_t>(elementType)]) + "_dotBonusText";
    return ItemTexts::Format(ItemTexts::Localize(key),
                             {ItemTexts::F0(v.Damage.Value), ItemTexts::F1(v.Time)});
}

void DotBonusPreset::OnHit(Game::Bullets::BulletBase*, Game::Destroyable::HitInfo& hitInfo,
                           const Bonus::Value& data) const {
    const auto* d = std::get_if<DotData>(&data);
    if (!d || engine::Random::Range(0.0f, 1.0f) > d->Chance) return;
    Game::Destroyable* target = hitInfo.Target.Get();
    auto* sender = dynamic_cast<Game::BaseUnit*>(hitInfo.Sender.Get());
    if (!target || !sender) return;
    // Buffs need their preset: it is how they stack and what they show.
    if (!buffPreset) return;
    // Read at the moment of the hit, so the sender's current Damage parameter counts, not the one
    // at the roll; a sender without parameters deals the stored damage.
    float factor = sender->ParamsManager()
                       ? (*sender->ParamsManager())[Game::ParamsManager::ParamTypes::Damage]
                       : 1.0f;
    target->Buffs().AddBuff(std::make_shared<Game::Dot>(d->Damage * factor, d->TickInterval,
                                                        buffPreset, target, sender, d->Time));
}

void DotBonusPreset::ReadFields(const ContentFields& f) {
    elementType = static_cast<Game::ElementType>(f.Enum("elementType", ElementNames()));
    damageValue = ItemCreator::RollValueFloat::Read(f, "damageValue");
    tickInterval = ItemCreator::RollValueFloat::Read(f, "tickInterval");
    time = ItemCreator::RollValueFloat::Read(f, "time");
    chance = ItemCreator::RollValueFloat::Read(f, "chance");
    for (auto [name, r] :
         {std::pair{"damageValue", &damageValue}, std::pair{"tickInterval", &tickInterval},
          std::pair{"time", &time}, std::pair{"chance", &chance}})
        if (r->Weight <= 0) f.Report(std::string(name) + ".Weight", "must be above 0");
    // The interval multiplies the damage in Create, so 0 would leave ticks that deal nothing.
    if (tickInterval.MinValue <= 0 || tickInterval.MaxValue <= 0)
        f.Report("tickInterval", "MinValue and MaxValue must be above 0");
    buffPresetPath = f.String("buffPreset");
    buffPreset = LoadBuff(f, "buffPreset", buffPresetPath);
}

}  // namespace Data::Items
