#pragma once
// An enemy's contact weapon, found among the enemy's children and fired by its trigger contacts:
// strikes what touches it once its cooldown has run out, then the enemy bounces back and stands
// dazed for a moment.

#include <string>

#include "combat/ElementType.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "platform/templates/TemplateRef.h"

namespace Game {
class BaseEnemy;
class Destroyable;
}  // namespace Game

namespace Game::Enemies {

class MeleeWeapon : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    // A ShootSpeed at or below this counts as this, so a debuff never stops the clock for good.
    static constexpr float MinShootSpeed = 1e-6f;
    static constexpr float MinBackForce = 1e-6f;

    float damage = 50;
    ElementType damageElement = ElementType::Physic;
    float cooldown = 3;
    float inActiveDelay = 2;
    float backForce = 5;
    // A pooled effect shown halfway to the target at each strike; empty for none.
    engine::TemplateRef attackEffect;
    std::string attackAnimation;
    engine::Handle<BaseEnemy> enemyController;
    float cooldownValue = 0;

    bool IsReady() const { return cooldownValue <= 0; }

    virtual void Init(BaseEnemy* enemy);
    virtual void Attack(Destroyable& target);

    BaseEnemy* Owner() const { return enemyController.Get(); }

protected:
    void Update() override;
    void PlayAttackAnimation();
    // The enemy's parameter, or `without` when it has none.
    float OwnerParam(int type, float without) const;
};

}  // namespace Game::Enemies
