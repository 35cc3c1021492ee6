#pragma once
// The hero's experience and level within one run. Every experience hand-over runs the display
// step, and the level-up sequence goes one level at a time: "levelUp" over the hero, 2 s of
// real time, the level-up (heal, level bar, perk choice), and the choice runs the display step
// again for the next level. Never a second window or a second pending level-up.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

class PlayerUnit;

class UnitLevel : public engine::Behaviour {
public:
    const char* TypeName() const override { return "UnitLevel"; }

    static constexpr float LevelUpDelay = 2;

    engine::TemplateRef levelUpEffect;
    engine::Color levelUpColor{1, 0.85f, 0.25f, 1};

    // Experience 0, level 1, the unit remembered.
    void Init(PlayerUnit* unit);
    // Below the top level only: experience += (1 + ExperienceBonus) x exp; then the display step.
    void AddExp(float exp);
    // The run is over: experience 0 and level 1 again, no level-up left waiting.
    void ResetExp();

    int Level() const { return level; }
    float TotalExpEarned() const { return experience; }
    bool Initialized() const { return initialized; }
    // The delayed level-up of the display step is still to run.
    bool LevelUpPending() const { return pending.IsRunning(); }
    // A perk window this sequence opened has not called back yet.
    bool WaitingForChoice() const { return waitingForChoice; }
    // The share of the current level already earned, for the level bar; 1 at the top level.
    float ExpFill() const;

    // The display step: when the experience reaches a higher level and nothing else of the
    // sequence is under way, shows the level-up and runs the level-up step 2 s later.
    void ShowLevelUp();

private:
    engine::Routine LevelUpLater();
    void LevelUp();

    float experience = 0;
    int level = 1;
    engine::Handle<PlayerUnit> playerUnit;
    engine::RoutineHandle pending;
    bool initialized = false;
    bool waitingForChoice = false;
    // Tells this sequence's window callback from a stale one.
    int choice = 0;
};

}  // namespace Game
