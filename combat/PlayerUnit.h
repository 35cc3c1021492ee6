#pragma once
// The hero: built from the run's UnitInfo when the battle scene starts and again for every run.
// It wears the skin and the equipped items, takes the talents' and items' deltas into its
// parameters, walks by the move stick and keeps the run's experience in its UnitLevel.

#include <functional>
#include <string>

#include "combat/BaseUnit.h"
#include "combat/UnitInfo.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace Game {

class EnemiesPreset;
class MapInfo;
class Room;
class TeleportEffect;
class UnitLevel;

class PlayerUnit : public BaseUnit {
public:
    const char* TypeName() const override { return "PlayerUnit"; }

    // The hero's own maxima before items and additions.
    float baseHealth = 50;
    float baseShield = 0;

    // "Game/PlayerUnit": where the hero's template lives.
    static std::string AssetPath();
    // A copy of the template at AssetPath, or a bare object with a PlayerUnit when there is none.
    static PlayerUnit& Create();

    // Keeps unitInfo (before the base Init, so perks re-hooked there add to this run's record),
    // dresses the hero, applies talents and items, fills health and readies mover and weapons.
    // Give it a record made for this run: the item bonuses add their additions to it.
    void Init(Game::UnitInfo unitInfo, std::function<engine::Vector3()> moveDirection);
    // The base re-initialisation (a resurrection): parameters to their start values, perks
    // re-hooked, health and shield full; the run's record stays.
    using BaseUnit::Init;
    void InitItems();
    void Die(Destroyable* from) override;
    void RefreshMaxHealth() override;

    Game::UnitInfo& UnitInfo() { return unitInfo; }
    const Game::UnitInfo& UnitInfo() const { return unitInfo; }
    Game::UnitLevel* UnitLevel() const { return unitLevel.Get(); }
    Game::TeleportEffect* TeleportEffect() const { return teleportEffect.Get(); }
    bool ItemsInitialized() const { return itemsInitialized; }

    // The new room's heal by the HealOnDoor addition, for a living hero.
    void HealOnDoor();
    // The map's room change: the door heal.
    void OnRoomChange(Room*, EnemiesPreset*);

protected:
    void OnDestroy() override;

private:
    void MakeSkin();
    void LogStats(const char* title) const;

    Game::UnitInfo unitInfo;
    engine::Handle<Game::UnitLevel> unitLevel;
    engine::Handle<Game::TeleportEffect> teleportEffect;
    bool itemsInitialized = false;
    // The map whose room changes heal the hero; joined once per map.
    engine::Handle<MapInfo> doorMap;
};

}  // namespace Game
