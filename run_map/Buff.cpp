#include "run_map/Buff.h"

#include "combat/Buff.h"
#include "combat/BuffsManager.h"
#include "combat/PlayerUnit.h"

namespace Game::Collectables {

void Buff::Use(PlayerUnit& target) {
    if (!buffPreset) return;
    // The hero is owner and sender: the buff is its own, not an enemy's.
    target.Buffs().AddBuff(std::make_shared<Game::Buff>(buffPreset, &target, &target, buffTime));
}

}  // namespace Game::Collectables
