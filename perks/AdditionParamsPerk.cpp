#include "perks/AdditionParamsPerk.h"

#include <algorithm>

#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"

namespace Data::Perks {

void AdditionParamsPerk::Apply(Game::PlayerUnit& unit, float delta) const {
    Game::UnitInfo& info = unit.UnitInfo();
    if (Game::AdditionParamValue* entry = info.GetAdditionParam(paramType)) entry->Value += delta;
    // The maxima are made from these two.
    if (paramType == Game::AdditionParamsType::Health ||
        paramType == Game::AdditionParamsType::Shield)
        unit.RefreshMaxHealth();
}

void AdditionParamsPerk::Add(Game::ParamsManager& manager) {
    Game::PlayerUnit* unit = PlayerOf(manager);
    if (!unit) return;
    Apply(*unit, value);
    unit->UnitInfo().PerkAdditions.push_back(Name());
}

void AdditionParamsPerk::Remove(Game::ParamsManager& manager) {
    Game::PlayerUnit* unit = PlayerOf(manager);
    if (!unit) return;
    auto& held = unit->UnitInfo().PerkAdditions;
    auto it = std::find(held.begin(), held.end(), Name());
    // A record made after the last ReInit never had this copy's value.
    if (it == held.end()) return;
    held.erase(it);
    Apply(*unit, -value);
}

void AdditionParamsPerk::ReInit(Game::ParamsManager& manager) {
    Game::PlayerUnit* unit = PlayerOf(manager);
    if (!unit || !manager.Perks()) return;
    // Each copy held is re-initialised once: the record is owed a value while it holds fewer of
    // this perk's values than there are copies.
    long copies = 0;
    for (const PerkPtr& p : *manager.Perks())
        if (p && p->Name() == Name()) ++copies;
    const auto& held = unit->UnitInfo().PerkAdditions;
    if (std::count(held.begin(), held.end(), Name()) < copies) Add(manager);
}

}  // namespace Data::Perks
