#pragma once
// The health sphere that dying enemies leave: heals the hero by its amount and the hero's
// sphere bonus.

#include "platform/templates/Registry.h"
#include "run_map/CollectableObject.h"

namespace Game::Collectables {

class Health final : public CollectableObject {
public:
    SF_TYPE_NAME()

    float healthAmount = 75;
    // Passed to the heal: whether it may go past the maximum.
    bool overHeal = false;

    // What the sphere gives that hero.
    float Amount(const PlayerUnit& target) const;

protected:
    void Use(PlayerUnit& target) override;
};

}  // namespace Game::Collectables
