#pragma once
// The unit's visual model, as far as the unit's life events need it; the animator side builds
// on this class.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

class BaseUnit;

class SkinController : public engine::Behaviour {
public:
    enum class AnimationType : int32_t {
        Move = 0,
        Hit = 1,
        Die = 2,
        Init = 3,
        Inactive = 4,
        Prepare = 5,
        CancelPrepare = 6,
    };

    const char* TypeName() const override { return "SkinController"; }

    // Effect templates that replace the unit's own when set.
    engine::TemplateRef HitEffect;
    engine::TemplateRef DeathEffect;

    virtual void Init(BaseUnit* /*unit*/) {}
    virtual void Play(AnimationType /*type*/, engine::Vector2 /*value*/ = {}) {}
};

}  // namespace Game
