#pragma once
// The unit's visual model: turns the unit's life and movement into animator parameters and shows
// step dust while it walks.

#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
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

    // The model's animator; the first one on the model when left out.
    engine::Handle<engine::Animator> Animator;
    // Effect templates that replace the unit's own when set.
    engine::TemplateRef HitEffect;
    engine::TemplateRef DeathEffect;
    // Where step dust shows (its position and angles); the model's root when left out.
    engine::Handle<engine::Transform> dustPosition;
    engine::TemplateRef stepDustPrefab;
    float stepDelay = 0.5f;

    const engine::TemplateRef& StepDustPrefab() const { return stepDustPrefab; }
    float StepTime() const { return stepTime; }

    virtual void Init(BaseUnit* /*unit*/) {}
    // Move takes (forward speed, sideways speed); the other kinds ignore the value.
    virtual void Play(AnimationType type, engine::Vector2 value = {});
    void ShowDust();

protected:
    void Awake() override;
    void Update() override;
    engine::Animator* FindAnimator();

    float stepTime = 0;
};

}  // namespace Game
