#pragma once
// A thrown shield wall: it flies an arc to the aimed point and raises a shield there for the
// thrower's team.

#include "combat/ShieldObject.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/BulletBase.h"

namespace Game::Bullets {

class ShieldThrower : public BulletBase {
public:
    SF_TYPE_NAME()

    engine::TemplateOf<ShieldObject> shieldPrefab;
    float throwHeight = 1;
    float endTime = 0;
    float currentTime = 0;

    void Launch(const BulletParams& bulletParams) override;
    void Step(float deltaTime) override;
    // Raises the shield, then ends the throw whatever its ricochets.
    virtual void Explode();
};

}  // namespace Game::Bullets
