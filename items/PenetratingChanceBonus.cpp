/*
 * Rolls a penetration chance when the item is made, stores it per projectile and tests it on each
 * shot.
 */
#include "items/PenetratingChanceBonus.h"

#include "items/ContentFields.h"
#include "items/ItemTexts.h"
#include "items/Weapon.h"
#include "platform/core/Random.h"

namespace Data::Items {

namespace {
// Projectiles of one trigger pull: bullets per shot times shots per burst.
float ShotsPerTrigger(const Item& item) {
    const auto* weapon = dynamic_cast<const Weapon*>(&item);
    if (!weapon) return 1.0f;
    // With 5 bullets and a burst of 2, a rolled chance of 0.5 is stored as 0.05.
    int n = weapon->Params.Bullets * weapon->Params.BurstVolume;
    // A product of zero or less counts as one projectile, which avoids dividing by zero.
    return n > 0 ? static_cast<float>(n) : 1.0f;
}
}  // namespace

// The division happens once, here, so the weapon's Params must be filled in before this call.
Bonus PenetratingChanceBonus::Create(float rollValue, Item& item) const {
    return Bonus(Self(), Lerp(minChance, maxChance, rollValue) / ShotsPerTrigger(item));
}

std::string PenetratingChanceBonus::InventoryText(const Bonus::Value& data) const {
    return ItemTexts::Format(ItemTexts::Localize("chanceToPenetrate"),
                             {ItemTexts::P0(AsFloat(data))});
}

void PenetratingChanceBonus::OnShot(Game::Bullets::BulletBase*, int32_t& shotPenetrating,
                                    const Bonus::Value& data) const {
    if (engine::Random::Range(0.0f, 1.0f) <= AsFloat(data)) ++shotPenetrating;
}

void PenetratingChanceBonus::ReadFields(const ContentFields& f) {
    // Without maxChance the chance is fixed at minChance.
    minChance = f.Float("minChance");
    maxChance = f.Float("maxChance", minChance);
}

}  // namespace Data::Items
