/*
 * Waits one second, then hands the listed perks to AddPerk in list order, so a perk that requires
 * another must come after it.
 */
#include "combat/PerksChecker.h"

#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"
#include "platform/scene/GameObject.h"

namespace Game {

void PerksChecker::Start() { StartRoutine(GiveLater()); }

engine::Routine PerksChecker::GiveLater() {
    co_await engine::Wait::Seconds(1);
    PlayerUnit* unit = GetGameObject().GetComponent<PlayerUnit>();
    Game::ParamsManager* pm = unit ? unit->ParamsManager() : nullptr;
    if (!pm) co_return;
    for (const auto& perk : perks) pm->AddPerk(perk);
}

}  // namespace Game
