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
};

}  // namespace Game
