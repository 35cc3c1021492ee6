/*
 * Keeps a unit's parameter sums and perk list, and passes its shots on to whoever listens. Init
 * resets the sums, subscribes ShootReceiver to the weapon controller and then lets the held perks
 * hook up again. A shot goes through ShootReceiver to OnShoot; if OnBulletHit has listeners, the
 * bullet also carries a reference back here, through which its hits can reach BulletHitReceiver
 * until BulletHideReceiver clears it. OnDestroy ends the subscription.
 */
#include "combat/ParamsManager.h"

#include <algorithm>

#include "combat/BaseUnit.h"
#include "perks/BasePerk.h"
#include "perks/Perks.h"
#include "weapons/BulletBase.h"
#include "weapons/WeaponController.h"

namespace Game {

ParamsManager::ParamsManager() {
    for (int i = 0; i < ParamCount; ++i)
        params[static_cast<size_t>(i)] = DefaultValue(static_cast<ParamTypes>(i));
}

const std::map<ParamTypes, float>& ParamsManager::DefaultParams() {
    static const std::map<ParamTypes, float> defaults = {
        {ParamTypes::CriticalChance, 0.0f},
        {ParamTypes::DodgeChance, 0.0f},
        {ParamTypes::Armor, 0.0f},
    };
    return defaults;
}

float ParamsManager::DefaultValue(ParamTypes type) {
    const auto& defaults = DefaultParams();
    auto it = defaults.find(type);
    // Adding 0.2 therefore gives 1.2 for MoveSpeed but 0.2 for CriticalChance.
    return it != defaults.end() ? it->second : 1.0f;
}

void ParamsManager::Init(BaseUnit* unit) {
    unitController = unit;
    for (int i = 0; i < ParamCount; ++i)
        params[static_cast<size_t>(i)] = DefaultValue(static_cast<ParamTypes>(i));

    if (Game::WeaponController* source = unit ? unit->WeaponController() : nullptr) {
        // However often the unit is initialised, each shot reaches ShootReceiver once.
        if (Game::WeaponController* old = shotSource.Get(); old && old != source)
            old->OnShoot.RemoveListener(ShootDelegate());
        source->OnShoot.RemoveListener(ShootDelegate());
        source->OnShoot.AddListener(ShootDelegate());
        shotSource = source;
    }

    if (perks) {
        // A copy: a perk may take itself off the list while it hooks up again.
        std::vector<PerkPtr> snapshot = *perks;
        // Runs after the reset above, so whatever a perk adds here lands on start values and isn't
        // wiped.
        for (const PerkPtr& perk : snapshot)
            if (perk) perk->ReInit(*this);
    }
}

float ParamsManager::operator[](ParamTypes type) const {
    int i = static_cast<int>(type);
    return i >= 0 && i < ParamCount ? params[static_cast<size_t>(i)] : 0.0f;
}

void ParamsManager::AddParams(std::span<const ParamValue> values) {
    for (const ParamValue& v : values) AddParams(v.Type, v.Value);
}

void ParamsManager::AddParams(ParamTypes type, float value) {
    int i = static_cast<int>(type);
    if (i < 0 || i >= ParamCount) return;
    // Sums aren't clamped, because deltas are taken back by adding their negation: from 1, -1.5
    // gives -0.5 and +1.5 gives 1 again, where a floor at 0 would end at 1.5.
    params[static_cast<size_t>(i)] += value;
    // Only health takes effect at once; the shield waits for the next refresh.
    if (type == ParamTypes::Health)
        if (BaseUnit* unit = unitController.Get()) unit->RefreshMaxHealth();
}

float ParamsManager::GetResist(ElementType element) const {
    if (!resists) return 0;
    auto it = resists->find(element);
    return it != resists->end() ? it->second : 0.0f;
}

void ParamsManager::SetResist(ElementType element, float value) {
    if (!resists) resists = std::make_unique<std::map<ElementType, float>>();
    (*resists)[element] = value;
}

bool ParamsManager::IsPerkAvailable(const Data::Perks::BasePerk* perk) const {
    if (!perk) return false;
    const Data::Perks::BasePerk* requirement = perk->Requirement.get();
    bool required = requirement == nullptr;
    // With nothing owned, a requirement can't be met and the count is 0, so only MaxStack is left
    // to check.
    if (!perks || perks->empty()) return required && perk->MaxStack > 0;
    int count = 0;
    for (const PerkPtr& owned : *perks) {
        if (!owned) continue;
        if (owned->Name() == perk->Name()) ++count;
        if (requirement && owned->Name() == requirement->Name()) required = true;
    }
    // With MaxStack 2, one owned copy of that name still lets the perk through and two don't.
    return required && count < perk->MaxStack;
}

void ParamsManager::AddPerk(const PerkPtr& perk) {
    if (!perk) return;
    if (!perks) perks = std::make_unique<std::vector<PerkPtr>>();
    if (!IsPerkAvailable(perk.get())) return;
    perks->push_back(perk);
    perk->Add(*this);
}

void ParamsManager::RemovePerk(const PerkPtr& perk) {
    if (!perk) return;
    // Kept alive through Remove even when the list held the last reference.
    PerkPtr keep = perk;
    keep->Remove(*this);
    if (!perks) return;
    // Searched only after Remove, which could change the list and invalidate an earlier iterator.
    // One entry goes per call, so other stacks of the same perk stay.
    auto it = std::find(perks->begin(), perks->end(), keep);
    if (it != perks->end()) perks->erase(it);
}

void ParamsManager::RemovePerk(Data::Perks::BasePerk* perk) {
    if (!perk) return;
    if (perks)
        for (const PerkPtr& held : *perks)
            if (held.get() == perk) {
                // Passes its own copy of the pointer, since the erase inside shifts or destroys
                // the element that held refers to. The return is needed too: the erase invalidates
                // this loop's iterators.
                RemovePerk(PerkPtr(held));
                return;
            }
    perk->Remove(*this);
}

std::vector<ParamsManager::PerkPtr> ParamsManager::GetAvailablePerks(
    Data::Items::Rarity::Type rarity) const {
    const Data::Perks::Perks* catalogue = Data::Perks::Perks::Instance();
    if (!catalogue) return {};
    std::vector<PerkPtr> list = catalogue->GetAllByRarity(rarity);
    for (size_t i = 0; i < list.size(); ++i) {
        if (!IsPerkAvailable(list[i].get())) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            // At index 0 this wraps to the largest size_t and the loop's ++i brings it back to 0,
            // so the element that moved up is checked next.
            --i;
        }
    }
    return list;
}

void ParamsManager::ShootReceiver(Bullets::BulletBase& bullet,
                                  Bullets::BulletParams& bulletParams) {
    // The bullet's relay slot, cleared when the bullet stops, so it never outlives the shot and
    // a pooled bullet carries no former shot's relay.
    if (!OnBulletHit.Empty()) bullet.hitRelay = this;
    OnShoot.Invoke(bullet, bulletParams);
}

void ParamsManager::BulletHitReceiver(Bullets::BulletBase& bullet, Destroyable::HitInfo& hitInfo) {
    OnBulletHit.Invoke(bullet, hitInfo);
}

void ParamsManager::BulletHideReceiver(Bullets::BulletBase& bullet) {
    // A relay that belongs to another manager is left in place.
    if (bullet.hitRelay.Get() == this) bullet.hitRelay.Reset();
}

void ParamsManager::OnDestroy() {
    if (Game::WeaponController* source = shotSource.Get())
        source->OnShoot.RemoveListener(ShootDelegate());
}

}  // namespace Game
