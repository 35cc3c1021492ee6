#pragma once
// The common base of the hero and every enemy: its parts, its maxima from base values and
// parameters, and the unit damage intake (dodge, minimum damage, armour and resistance).

#include "combat/Alive.h"
#include "platform/scene/Object.h"

namespace Game {

class ParamsManager;
class SkinController;
class UnitMover;
class WeaponController;

class BaseUnit : public Alive {
public:
    const char* TypeName() const override { return "BaseUnit"; }

    void Init() override;
    float Hit(HitInfo& hitInfo) override;
    void Die(Destroyable* from) override;
    virtual void RefreshMaxHealth();

    Game::ParamsManager* ParamsManager() const { return paramsManager.Get(); }
    Game::SkinController* SkinController() const { return skinController.Get(); }
    UnitMover* Mover() const { return mover.Get(); }
    Game::WeaponController* WeaponController() const;

    float baseMaxHealth = -1;
    float baseMaxShield = -1;

protected:
    engine::Handle<Game::SkinController> skinController;
    engine::Handle<UnitMover> mover;
    engine::Handle<Game::WeaponController> weaponController;
    engine::Handle<Game::ParamsManager> paramsManager;
};

}  // namespace Game
