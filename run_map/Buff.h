#pragma once
// A pick-up that puts a timed buff on the hero.

#include <memory>

#include "combat/BuffPreset.h"
#include "platform/templates/Registry.h"
#include "run_map/CollectableObject.h"

namespace Game::Collectables {

class Buff final : public CollectableObject {
public:
    SF_TYPE_NAME()

    std::shared_ptr<BuffPreset> buffPreset;
    float buffTime = 5;

protected:
    void Use(PlayerUnit& target) override;
};

}  // namespace Game::Collectables
