#pragma once
// A weapon that fires the same shot from extra barrels too. The extra bullets raise no OnShoot
// and fan out no further; each barrel gets its own copies of the aiming and shot effects.

#include <vector>

#include "weapons/WeaponObject.h"

namespace Game {

class WeaponMultiply : public WeaponObject {
public:
    SF_TYPE_NAME()

    std::vector<engine::Handle<engine::Transform>> additionShootPoints;
    // Made on first need, one per extra muzzle.
    std::vector<engine::Handle<engine::GameObject>> additionPrepareEffects;
    std::vector<engine::Handle<engine::GameObject>> additionShootEffects;

    void DoShoot(const BulletParams& bulletParams, int shotIndex,
                 const TargetInfo& targetInfo) override;
    void ShowPrepare() override;
    void ShowUse() override;
    void StopUse() override;

private:
    // Copies of the effect under every extra muzzle, made once.
    void EnsureCopies(std::vector<engine::Handle<engine::GameObject>>& copies,
                      engine::GameObject* effect);
};

}  // namespace Game
