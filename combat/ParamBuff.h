#pragma once

#include <vector>

#include "combat/Buff.h"
#include "combat/ParamsManager.h"

namespace Game {

// Adds parameter deltas to a unit while it runs, once per stack; takes them back when stopped.
class ParamBuff : public Buff {
public:
    ParamBuff(std::vector<ParamValue> paramValues, std::shared_ptr<const BuffPreset> preset,
              Destroyable* owner, Destroyable* sender, float time);

    void Start() override;
    void Stop() override;
    void AddStack(float time, int count) override;

protected:
    std::vector<ParamValue> paramValues;

private:
    // Adds the deltas |copies| times (their negations when negative) and counts them.
    void Apply(int copies);
    // Copies of the deltas now on the unit: Stop gives back exactly these.
    int applied = 0;
};

}  // namespace Game
