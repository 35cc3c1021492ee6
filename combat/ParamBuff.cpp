#include "combat/ParamBuff.h"

#include <algorithm>
#include <cstdlib>

#include "combat/BaseUnit.h"

namespace Game {

namespace {
ParamsManager* ParamsOf(Destroyable* owner) {
    auto* unit = dynamic_cast<BaseUnit*>(owner);
    return unit ? unit->ParamsManager() : nullptr;
}
}  // namespace

ParamBuff::ParamBuff(std::vector<ParamValue> values, std::shared_ptr<const BuffPreset> preset_,
                     Destroyable* owner_, Destroyable* sender_, float time_)
    : Buff(std::move(preset_), owner_, sender_, time_), paramValues(std::move(values)) {}

void ParamBuff::Apply(int copies) {
    ParamsManager* pm = ParamsOf(owner.Get());
    if (!pm) return;
    for (int i = 0; i < std::abs(copies); ++i)
        for (const ParamValue& v : paramValues) pm->AddParams(copies > 0 ? v : -v);
    applied += copies;
}

void ParamBuff::Start() {
    if (isActive) return;
    isActive = true;
    // One copy per stack: a buff stacked before it started carries all of them.
    Apply(stackCount);
}

void ParamBuff::AddStack(float t, int count) {
    const int before = stackCount;
    Buff::AddStack(t, count);
    // A buff that has already stopped (it waits for removal this frame) has taken its deltas
    // back; adding more now would leave them on the unit for good.
    if (isActive) Apply(stackCount - before);
}

void ParamBuff::Stop() {
    if (!isActive) return;
    isActive = false;
    time = 0;
    Apply(-applied);
}

}  // namespace Game
