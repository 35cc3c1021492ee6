#pragma once
// The stand in a cleared room that shows its reward chest: moved to the room's centre, the chest
// attached at its point, and its start animation played.

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "run_map/RewardChest.h"

namespace Game {

class RewardChestSpawner final : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    // Where the chest is attached; the stand itself when left out.
    engine::Handle<engine::Transform> chestPoint;
    std::string startAnimation;
    engine::Handle<Map::RewardChest> rewardChest;

    void Show(engine::Vector3 position, Map::RewardChest& chest);
    // Opening animation of the chest shown, if any (for the start animation's event).
    void PlayChestOpen();
    // The chest shown and not yet gone; none otherwise.
    Map::RewardChest* Chest() const;
    // A chest still shown goes without calling back, and the stand is switched off (the room
    // is left behind).
    void Clear();
};

}  // namespace Game
