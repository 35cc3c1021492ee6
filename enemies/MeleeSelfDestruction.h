#pragma once
// A contact weapon that marks the ground, waits, and blows the enemy up: everything of another
// team within explosionRadius takes the authored damage, and the enemy dies by its own hand.

#include <vector>

#include "enemies/MeleeWeapon.h"

namespace Game::Bullets {
class GrenadeDropLight;
}

namespace Game::Enemies {

class MeleeSelfDestruction : public MeleeWeapon {
public:
    SF_TYPE_NAME()

    // The blast is a kill: a hundred times the enemy's health.
    static constexpr float KillFactor = 100;

    float explosionRadius = 2;
    engine::Handle<Bullets::GrenadeDropLight> dropLight;

    void Init(BaseEnemy* enemy) override;
    void Attack(Destroyable& target) override;
    void Explode();

    bool ExplosionPending() const { return pending; }

protected:
    void Update() override;
    // A body back in the pool must not blow up in its next life.
    void OnDisable() override;

private:
    void HideDropLight();
    bool pending = false;
    float explodeIn = 0;
    std::vector<Destroyable*> caught;
};

}  // namespace Game::Enemies
