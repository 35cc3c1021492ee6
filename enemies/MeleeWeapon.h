#pragma once
// An enemy's contact weapon, found among the enemy's children and fired by its trigger contacts.
// This base strikes nothing; the contact attacks derive from it and keep their own cooldown.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Game {
class BaseEnemy;
class Destroyable;
}  // namespace Game

namespace Game::Enemies {

class MeleeWeapon : public engine::Behaviour {
public:
    const char* TypeName() const override { return "MeleeWeapon"; }

    virtual void Init(BaseEnemy* enemy);
    virtual void Attack(Destroyable& /*target*/) {}

    BaseEnemy* Owner() const;

protected:
    engine::Handle<BaseEnemy> owner;
};

}  // namespace Game::Enemies
