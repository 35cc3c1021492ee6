#pragma once
// A set of shields around the hero that stop enemy fire until they are broken. When the last
// one breaks the set gives its perk back, so it can be offered and taken again.

#include <vector>

#include "combat/Destroyable.h"
#include "perks/BasePerk.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"

namespace Game {

class ParamsManager;

class FlyingShields : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    std::vector<engine::Handle<Destroyable>> shields;
    Data::Perks::PerkPtr perk;
    engine::Handle<ParamsManager> paramsManager;
    // Degrees per second the set turns about the hero.
    float rotationSpeed = 90;

    void Init(ParamsManager& manager, const Data::Perks::PerkPtr& sender);
    // Gives the perk back and destroys the set.
    void Destroy();
    void OnShieldDie(Destroyable* who, Destroyable* from);

protected:
    void Update() override;

private:
    bool destroyed = false;
};

}  // namespace Game
