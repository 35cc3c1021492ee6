#pragma once
// A chance that a hit stops an ordinary enemy for a moment.

#include <memory>

#include "combat/BuffPreset.h"
#include "combat/Destroyable.h"
#include "perks/OnBulletHitPerk.h"

namespace Data::Perks {

class StunningPerk : public OnBulletHitPerk {
public:
    float stunChance = 0.5f;
    float stunDuration = 0.3f;
    // The stun's marker; none for no marker.
    std::shared_ptr<Game::BuffPreset> buffPreset;

    void OnHitAction(Game::Bullets::BulletBase& bullet, Game::Destroyable::HitInfo& hitInfo) override;
};

}  // namespace Data::Perks
