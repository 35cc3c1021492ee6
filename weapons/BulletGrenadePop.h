#pragma once
// A grenade that, on exploding, throws another one on ahead; a splitting child splits again with
// one split fewer.

#include <cstdint>

#include "platform/templates/TemplateRef.h"
#include "weapons/BulletGrenade.h"

namespace Game::Bullets {

class BulletGrenadePop : public BulletGrenade {
public:
    SF_TYPE_NAME()

    // Splits still to come. Each launch starts from the authored count: the pooled copy that
    // was a child keeps no count of its own.
    int32_t PopCount = 2;
    engine::TemplateOf<BulletBase> bulletPrefab;
    float popDistance = 2;

    void Launch(const BulletParams& bulletParams) override;
    void Explode() override;

private:
    int32_t authoredPopCount = 0;
    bool authoredKnown = false;
};

}  // namespace Game::Bullets
