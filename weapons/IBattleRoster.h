#pragma once
// The battle as the weapon controllers see it until the run state exists: the teams in their
// stored order, the run's hero, and whether a battle map is loaded. The default has no map, so
// every controller stays idle.

#include <span>
#include <vector>

#include "combat/Alive.h"
#include "platform/scene/Object.h"

namespace Game {

class BaseUnit;

class IBattleRoster {
public:
    struct Team {
        int Index = 0;
        std::vector<engine::Handle<Alive>> Members;
    };

    virtual ~IBattleRoster() = default;
    virtual bool MapExists() const { return false; }
    virtual BaseUnit* PlayerUnit() const { return nullptr; }
    virtual std::span<const Team> Teams() const { return {}; }

    static IBattleRoster& Current() {
        static IBattleRoster none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IBattleRoster* roster) { current_ = roster; }

private:
    static inline IBattleRoster* current_ = nullptr;
};

}  // namespace Game
