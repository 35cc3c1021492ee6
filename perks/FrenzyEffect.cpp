/*
 * Keeps one parameter bonus on a unit in step with its health. Init subscribes Refresh to the
 * unit's events, Refresh swaps the old bonus for the one CalcValue gives, and currentValue
 * remembers what was added so that exactly that can be taken off again.
 */
#include "perks/FrenzyEffect.h"

#include "combat/BaseUnit.h"

namespace Game {

namespace {
using HitRefresh = void (FrenzyEffect::*)(Destroyable::HitInfo&);
using HealRefresh = void (FrenzyEffect::*)(Alive*, Destroyable*, float);
using InitRefresh = void (FrenzyEffect::*)(Destroyable*);
}  // namespace

void FrenzyEffect::Init(BaseUnit& effectOwner, const Data::Perks::PerkPtr& sender,
                        ParamTypes paramType, float max, float from, float start) {
    // Must run while owner is still the previous unit, since Listen unsubscribes from whatever
    // owner holds.
    Listen(false);
    owner = &effectOwner;
    perkSender = sender;
    type = paramType;
    maxEffect = max;
    startFrom = from;
    startEffect = start;
    currentValue = 0;
    detached = false;
    Refresh();
    Listen(true);
}

void FrenzyEffect::Listen(bool listen) {
    BaseUnit* unit = owner.Get();
    // A repeated call changes nothing, so Remove followed by OnDestroy unsubscribes once.
    if (!unit || listen == listening) return;
    auto hit = engine::Delegate<void(Destroyable::HitInfo&)>::Bind(
        this, static_cast<HitRefresh>(&FrenzyEffect::Refresh));
    auto heal = engine::Delegate<void(Alive*, Destroyable*, float)>::Bind(
        this, static_cast<HealRefresh>(&FrenzyEffect::Refresh));
    auto init = engine::Delegate<void(Destroyable*)>::Bind(
        this, static_cast<InitRefresh>(&FrenzyEffect::Refresh));
    if (listen) {
        unit->OnHit.AddListener(hit);
        unit->OnHeal.AddListener(heal);
        unit->OnInit.AddListener(init);
    } else {
        unit->OnHit.RemoveListener(hit);
        unit->OnHeal.RemoveListener(heal);
        unit->OnInit.RemoveListener(init);
    }
    listening = listen;
}

float FrenzyEffect::CalcValue() const {
    const BaseUnit* unit = owner.Get();
    if (!unit) return 0;
    const float lost = 1 - unit->Health.Amount();
    if (lost < startFrom) return 0;
    // startFrom 1 (refused in content) would be 0/0 at no health: the whole bonus then.
    const float span = 1 - startFrom;
    // With startFrom 0.5, startEffect 0.1 and maxEffect 0.4, a unit at a quarter of its health has
    // lost 0.75, so share is 0.5 and the bonus 0.3.
    const float share = span > 0 ? (lost - startFrom) / span : 1.0f;
    return startEffect + share * maxEffect;
}

void FrenzyEffect::Refresh() {
    BaseUnit* unit = owner.Get();
    ParamsManager* pm = unit ? unit->ParamsManager() : nullptr;
    if (!pm || detached) return;
    // Uses the stored value, not a fresh one: the health may have changed since it was added.
    pm->AddParams(type, -currentValue);
    currentValue = CalcValue();
    pm->AddParams(type, currentValue);
}

void FrenzyEffect::Remove() {
    if (!detached) {
        BaseUnit* unit = owner.Get();
        if (ParamsManager* pm = unit ? unit->ParamsManager() : nullptr) pm->AddParams(type, -currentValue);
    }
    currentValue = 0;
    Detach();
}

void FrenzyEffect::Detach() {
    Listen(false);
    // From here Refresh and Remove leave the parameters alone, and FindEffect passes this effect
    // over.
    detached = true;
}

void FrenzyEffect::OnDestroy() {
    Listen(false);
}

}  // namespace Game
