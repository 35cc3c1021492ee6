#pragma once
// Authored look and rules of a buff. Two buffs belong together when they share the preset.

#include <string>

#include "combat/BuffType.h"
#include "platform/templates/Assets.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

class BuffPreset : public engine::Asset {
public:
    std::string Icon;
    bool Stackable = false;
    // Shown once when the buff is gained or renewed; empty for none.
    engine::TemplateRef GainEffectPrefab;
    // Attached to the owner while the buff runs; empty for none.
    engine::TemplateRef ActiveEffectPrefab;
    bool TimeLimited = true;
    BuffType Type = BuffType::Buff;
};

}  // namespace Game
