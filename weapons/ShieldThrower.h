#pragma once
// A thrown shield wall: it flies an arc to the aimed point and raises a shield there for the
// thrower's team. It builds on the shield object, which lands with the shields; until then this
// file compiles to nothing and the type is not registered.

#if __has_include("combat/ShieldObject.h")
#define SF_HAS_SHIELD_OBJECT 1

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

#endif
