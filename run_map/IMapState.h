#pragma once
// The map and its room as the run state sees them: the current room's experience factor, the
// spawner's state and the room's end. The map installs itself with SetCurrent; until then (and
// in tests) the default answers as a room whose spawning is over.

#include <optional>

namespace Game {

class IMapState {
public:
    virtual ~IMapState() = default;
    // The current room's experience factor; none when there is no current room.
    virtual std::optional<float> ExpMultiply() const { return 1.0f; }
    // The room's spawner has nothing more to send.
    virtual bool SpawnEnd() const { return true; }
    // Every enemy of the room is dead: ends the battle as a success once spawning has ended.
    virtual void AllEnemiesDead() {}
    virtual void StopSpawning() {}
    // Removes the pick-ups lying on the ground.
    virtual void ClearCollectables() {}

    // A map has installed itself: the battle has a map to play on.
    static bool Installed() { return current_ != nullptr; }
    static IMapState& Current() {
        static IMapState none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IMapState* map) { current_ = map; }

private:
    static inline IMapState* current_ = nullptr;
};

}  // namespace Game
