#pragma once
// A parameter bonus that grows as the owner's health falls: none until startFrom of it is lost,
// then from startEffect up to startEffect + maxEffect at no health. Exactly one bonus is on the
// owner at any time; every hit, heal and (re)initialisation of the owner recomputes it.

#include <memory>

#include "combat/Alive.h"
#include "combat/ParamsManager.h"
#include "perks/BasePerk.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"

namespace Game {

class BaseUnit;

class FrenzyEffect : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    engine::Handle<BaseUnit> owner;
    ParamTypes type = ParamTypes::Damage;
    float maxEffect = 0;
    float startFrom = 0;
    float startEffect = 0;
    float currentValue = 0;

    void Init(BaseUnit& effectOwner, const Data::Perks::PerkPtr& sender, ParamTypes paramType,
              float max, float from, float start);
    // Takes the applied bonus off and puts the one for the owner's health now on.
    void Refresh();
    void Refresh(Destroyable::HitInfo&) { Refresh(); }
    void Refresh(Alive*, Destroyable*, float) { Refresh(); }
    void Refresh(Destroyable*) { Refresh(); }
    float CalcValue() const;
    // Takes the bonus off and stops listening.
    void Remove();
    // Stops listening and leaves the bonus where it is: the owner's parameters were just reset,
    // so taking it off would take it from the next effect's.
    void Detach();

    const Data::Perks::PerkPtr& Perk() const { return perkSender; }
    bool Detached() const { return detached; }

protected:
    void OnDestroy() override;

private:
    void Listen(bool listen);
    Data::Perks::PerkPtr perkSender;
    bool listening = false;
    bool detached = false;
};

}  // namespace Game
