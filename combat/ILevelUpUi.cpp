/*
 * Stands in for the perk choice window without opening one: FirstPerk picks, Show hands the pick
 * to the run's hero, and the caller's callback, if given, has already run when Show returns.
 */
#include "combat/ILevelUpUi.h"

#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"
#include "platform/core/Log.h"
#include "run_map/GameInfo.h"

namespace Game {

ILevelUpUi::PerkPtr ILevelUpUi::FirstPerk(const std::vector<PerkPtr>& perks) {
    for (const PerkPtr& perk : perks)
        if (perk) return perk;
    return nullptr;
}

void ILevelUpUi::Show(const std::vector<PerkPtr>& perks, const std::string& title,
                      std::function<void()> onSelect) {
    if (PerkPtr perk = FirstPerk(perks)) {
        PlayerUnit* hero = GameInfo::IsInstanced() ? GameInfo::Instance()->PlayerUnit() : nullptr;
        if (ParamsManager* params = hero ? hero->ParamsManager() : nullptr) {
            params->AddPerk(perk);
            engine::Log::Info(title + ": took " + perk->AssetName());
        }
    }
    // Outside the perk branch, so a missing hero or parameter manager can't leave the caller
    // waiting.
    if (onSelect) onSelect();
}

void ILevelUpUi::ShowPerkInfo(const std::string& text) {
    engine::Log::Info("level bar: " + text);
}

}  // namespace Game
