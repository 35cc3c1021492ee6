/*
 * Rolls, stores, describes and applies a chance to stun on hit. Create turns one roll value into a
 * StunData held by the Bonus; SerializeData and ParseData carry it through text, and OnHit reads
 * it back at each hit. The boss test is one pointer shared by all presets, not a setting of each.
 */
#include "items/StunBonusPreset.h"

#include "combat/Buff.h"
#include "combat/BuffsManager.h"
#include "items/ContentFields.h"
#include "items/ItemJson.h"
#include "items/ItemTexts.h"
#include "items/Weapon.h"
#include "platform/core/Random.h"
#include "platform/templates/Assets.h"

namespace Data::Items {

namespace {
// A static inside a function exists from the first call on, so registering during another module's
// static initialisation works too. While it is null, OnHit treats no target as a boss.
bool (*&BossTest())(const Game::Destroyable&) {
    static bool (*test)(const Game::Destroyable&) = nullptr;
    return test;
}
}  // namespace

void StunBonusPreset::SetBossTest(bool (*isBoss)(const Game::Destroyable& target)) {
    BossTest() = isBoss;
}

Bonus StunBonusPreset::Create(float rv, Item& item) const {
    float total = stunChance.Weight + stunDuration.Weight;
    float r = ItemCreator::Roll(rv, stunChance.Weight, total);
    float shots = 1;
    // The chance is split over the projectiles of a burst: a rolled 0.3 with 3 Bullets and a
    // BurstVolume of 2 becomes 0.3 / 6 = 0.05 per hit. Other items, and a product of 0 or less,
    // keep the divisor at 1.
    if (const auto* weapon = dynamic_cast<const Weapon*>(&item);
        weapon && weapon->Params.Bullets * weapon->Params.BurstVolume > 0)
        shots = static_cast<float>(weapon->Params.BurstVolume * weapon->Params.Bullets);
    StunData d;
    d.Chance = stunChance.GetValue(r) / shots;
    // The duration has no roll of its own: it sits at the target as moved by the chance.
    d.Duration = stunDuration.GetValue(rv - (r - rv) * (stunChance.Weight / total) * rv);
    return Bonus(Self(), d);
}

Bonus::Value StunBonusPreset::ParseData(const std::string& text) const {
    return StunData::FromJson(ItemJson::Parse(text, "stun data"));
}

std::string StunBonusPreset::SerializeData(const Bonus::Value& data) const {
    const auto* d = std::get_if<StunData>(&data);
    return (d ? *d : StunData{}).ToJson().dump();
}

std::string StunBonusPreset::InventoryText(const Bonus::Value& data) const {
    // Data of another bonus kind shows as zeros here and is written as zeros by SerializeData,
    // whereas OnHit ignores it.
    const auto* d = std::get_if<StunData>(&data);
    StunData v = d ? *d : StunData{};
    return ItemTexts::Format(ItemTexts::Localize("stunBonusText"),
                             {ItemTexts::F1(v.Duration), ItemTexts::P0(v.Chance)});
}

void StunBonusPreset::OnHit(Game::Bullets::BulletBase*, Game::Destroyable::HitInfo& hitInfo,
                            const Bonus::Value& data) const {
    const auto* d = std::get_if<StunData>(&data);
    Game::Destroyable* target = hitInfo.Target.Get();
    if (!d || !target) return;
    if (BossTest() && BossTest()(*target)) return;
    // Comes after the boss test, so a hit on a boss uses up no random number here. The negated
    // comparison also turns down a NaN chance.
    if (!(engine::Random::Value() < d->Chance)) return;
    target->MakeUnActive(d->Duration);
    if (buffPreset)
        target->Buffs().AddBuff(
            std::make_shared<Game::Buff>(buffPreset, target, hitInfo.Sender.Get(), d->Duration));
}

void StunBonusPreset::ReadFields(const ContentFields& f) {
    stunChance = ItemCreator::RollValueFloat::Read(f, "stunChance");
    stunDuration = ItemCreator::RollValueFloat::Read(f, "stunDuration");
    // Create divides by the sum of both weights, so that sum must not be 0.
    if (stunChance.Weight <= 0) f.Report("stunChance.Weight", "must be above 0");
    if (stunDuration.Weight <= 0) f.Report("stunDuration.Weight", "must be above 0");
    buffPresetPath = f.String("buffPreset", "");
    buffPreset = LoadBuff(f, "buffPreset", buffPresetPath);
}

}  // namespace Data::Items
