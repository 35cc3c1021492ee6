#pragma once
// The battle's scoreboard and roster: who is in which team, which enemies the hero may target,
// the money and experience of the current battle and the hero's deaths. It turns kills into
// rewards, notices when the enemies are wiped out, ends battles and banks their gains.
//
// Index: roster (Init, AddEnemy, Teams) · rewards (RemoveEnemy, AddExpToUnit) · ends (GameOver,
// ClearTeams, Reset) · the hero's deaths and resurrections (PlayerDie, PlayerInit).

#include <span>
#include <vector>

#include "combat/PlayerUnit.h"
#include "core/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace Game {

class GameInfo : public Default::SingletonBehaviour<GameInfo> {
public:
    // Kept apart from their pieces' deaths by ClearTeams.
    static constexpr float RessurectDelay = 2;
    // Experience of a foe that is not a BaseEnemy.
    static constexpr float DefaultExperience = 50;

    struct Team {
        int Index = 0;
        // Alive in the battle, in order of registration, without duplicates.
        std::vector<engine::Handle<Game::Destroyable>> Members;
    };

    const char* TypeName() const override { return "GameInfo"; }
    bool Destroyable() const override { return true; }

    engine::Event<int> OnMoneyChanged;
    // Not of the hero's team, in order of registration, without duplicates.
    std::vector<engine::Handle<Game::Destroyable>> PlayerTargets;
    int DeathCount = 0;

    void Init(Game::PlayerUnit* player);
    void GameStart();
    void GameStop();
    void AddEnemy(Game::Destroyable* enemy);
    void RemoveEnemy(Game::Destroyable* enemy, Game::Destroyable* from);
    void AddExpToUnit();
    void GameOver(bool success);
    void ClearTeams();
    void Reset();
    void ResetMoney() { money = 0; }
    void PlayerDie(Game::Destroyable* who, Game::Destroyable* from);

    // The teams in the order they were first seen.
    std::span<const Team> Teams() const { return teams; }
    const Team* FindTeam(int index) const;
    Game::PlayerUnit* PlayerUnit() const { return playerUnit.Get(); }
    int PlayerTeam() const;
    // A map has been put in place for the battle.
    bool MapExists() const;

    bool IsActive() const { return isActive; }
    int Money() const { return money; }
    void SetMoney(int value);
    float ExpContainer() const { return expContainer; }
    // The room was won: the hero's deaths no longer count until the next GameStart.
    bool RoomWon() const { return roomWon; }

protected:
    void OnDestroy() override;

private:
    Team* TeamOf(int index);
    bool EnemyTeamsEmpty() const;
    float ExpMultiply();
    void PlayerInit(Game::Destroyable* who);
    void EnemiesDead();
    void SubscribeRemove();
    void UnsubscribeRemove();
    engine::Routine RessurectLater();

    // The hero's run experience, through its level.
    void HeroAddExp(float exp);
    float HeroExperience() const;
    void HeroResetExp();
    float HeroMoneyBonus() const;

    engine::Handle<Game::PlayerUnit> playerUnit;
    std::vector<Team> teams;
    bool isActive = false;
    float expContainer = 0;
    int money = 0;
    bool roomWon = false;
    bool reportedNoRoom = false;
    engine::RoutineHandle ressurect;
    // ClearTeams' copy of a team, kept so that ending a battle allocates nothing once warm;
    // a clear started from one of its deaths uses its own.
    std::vector<engine::Handle<Game::Destroyable>> clearSnapshot;
    bool clearing = false;
};

}  // namespace Game
