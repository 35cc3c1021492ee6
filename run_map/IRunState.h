#pragma once
// What the map asks of the run state and the hero (the team lists, the end of a battle, the
// hero's teleport). The default asks GameInfo and its PlayerUnit; tests count through SetCurrent.

#include "platform/scene/Transform.h"

namespace Game {

class IRunState {
public:
    virtual ~IRunState() = default;
    virtual bool PlayerTargetsEmpty() const;
    // Every unit of the enemy teams is unable to act for that long.
    virtual void MakePlayerTargetsUnActive(float seconds);
    // The battle ends; the game-over window opens (always as a success from the map).
    virtual void GameOver(bool success);
    virtual engine::Transform* Hero();
    // The hero's teleport effect, if it has one.
    virtual void ShowHeroTeleport();

    static IRunState& Current() {
        static IRunState none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IRunState* state) { current_ = state; }

private:
    static inline IRunState* current_ = nullptr;
};

}  // namespace Game
