/*
 * Passes a unit's actions to its animator as parameters, and drops dust on a timer while it moves.
 * Play does nothing without an animator, dust included.
 */
#include "combat/SkinController.h"

#include <algorithm>

#include "combat/IEffectsPool.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"

namespace Game {

void SkinController::Awake() { FindAnimator(); }

engine::Animator* SkinController::FindAnimator() {
    if (!Animator) Animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    return Animator.Get();
}

// Runs down between puffs; Play shows dust once it is below 0 and sets it back to stepDelay.
void SkinController::Update() { stepTime -= engine::Time::DeltaTime(); }

void SkinController::Play(AnimationType type, engine::Vector2 value) {
    engine::Animator* a = FindAnimator();
    if (!a) return;
    switch (type) {
        case AnimationType::Move: {
            // A long frame counts as at most 0.1 s in the smoothing of both speeds.
            const float step = std::min(engine::Time::DeltaTime(), 0.1f);
            a->SetFloat("MoveSpeed", value.x, 0.1f, step);
            a->SetFloat("MoveHorizontal", value.y, 0.1f, step);
            // The squared threshold 1e-6 means a length of 0.001, so a nearly still unit raises no
            // dust.
            if (stepTime < 0 && value.SqrMagnitude() > 1e-6f && stepDustPrefab) {
                ShowDust();
                stepTime = stepDelay;
            }
            break;
        }
        case AnimationType::Hit:
            a->SetTrigger("Hit");
            break;
        case AnimationType::Die:
            // Clearing this also makes PlayerSkinController release hands that aim by offset.
            a->SetBool("Prepared", false);
            a->SetBool("IsActive", false);
            break;
        case AnimationType::Init:
            a->SetBool("IsActive", true);
            break;
        case AnimationType::Inactive:
            a->Play("Default");
            break;
        case AnimationType::Prepare:
            a->SetBool("Prepared", true);
            break;
        case AnimationType::CancelPrepare:
            a->SetBool("Prepared", false);
            break;
    }
}

void SkinController::ShowDust() {
    const engine::Transform& at = dustPosition ? *dustPosition : GetTransform();
    if (engine::GameObject* dust = IEffectsPool::Current().Show(stepDustPrefab, at.Position()))
        dust->GetTransform().SetRotation(at.Rotation());
}

}  // namespace Game
