#pragma once
// A bare battle map for the pieces that vanish with a room: placed before them, as a battle's
// map is, and moved on to its next room by hand.

#include "platform/scene/GameObject.h"
#include "run_map/MapInfo.h"

namespace CombatTests {

// The scene's map, made if there is none yet (no rooms: only its events are used).
inline Game::MapInfo& PlaceMap() {
    if (Game::MapInfo::IsInstanced()) return *Game::MapInfo::Instance();
    return engine::GameObject::Create("Map").AddComponent<Game::MapInfo>();
}

// The hero has arrived in the next room.
inline void NextRoom() {
    PlaceMap().OnRoomChange.Invoke(nullptr, nullptr);
}

}  // namespace CombatTests
