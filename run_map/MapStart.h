#pragma once
// The battle's start until the hangar has its own: builds the current map from its chapter, the
// hero from the profile and the run state around it, enters the room after the saved progress,
// and starts each battle on Play. The pick-ups and the room's reward follow the map's room events
// (CollectableController::WireToMap) until the battle start binds them itself.

#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace Game {

class MapInfo;
class PlayerUnit;

class MapStart {
public:
    // The hero is steered by moveDirection (the stick, or a bot). Null with the faults logged
    // when the chapter cannot be built.
    static MapStart* Begin(const std::string& mapName, std::function<engine::Vector3()> moveDirection);
    static MapStart* Current();
    static void End();

    // The hero rebuilt from the profile, the room's enemies spawned, the battle active. Nothing
    // on a finished map.
    void Play();

    MapInfo* Map() const { return map.Get(); }
    PlayerUnit* Hero() const { return hero.Get(); }
    // The saved progress of the map (cleared rooms); 0 without a profile.
    static int SavedProgress(const std::string& mapName);

private:
    engine::Handle<MapInfo> map;
    engine::Handle<PlayerUnit> hero;
    std::function<engine::Vector3()> steer;
};

}  // namespace Game
