#pragma once
// Rooms of a range drawn together with the enemy presets that suit them. Pulls with more rooms
// come up more often.

#include <memory>
#include <string>
#include <vector>

#include "core/IHaveWeight.h"
#include "platform/scene/Object.h"
#include "run_map/EnemiesPreset.h"
#include "run_map/Room.h"

namespace Game {

struct RoomPull : public Default::IHaveWeight {
    // Authored: the rooms by grid path ("rooms/outskirts/yard"); the map resolves them.
    std::vector<std::string> Rooms;
    std::vector<engine::Handle<Room>> RoomsPull;
    std::vector<std::shared_ptr<EnemiesPreset>> EnemiesPull;

    float Weight() const override { return static_cast<float>(RoomsPull.size()); }
};

}  // namespace Game
