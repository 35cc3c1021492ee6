#pragma once
// A burning trail: the zone follows its owner and drops burning pieces on the ground. Whoever
// stands in any piece burns, and keeps burning for buffTime after leaving the last one.

#include <utility>
#include <vector>

#include "platform/templates/TemplateRef.h"
#include "weapons/DotZone.h"
#include "weapons/EffectTrigger.h"

namespace Game {

class FirePathZone : public DotZone {
public:
    SF_TYPE_NAME()

    static constexpr float MinPlaceInterval = 0.05f;

    // A pooled effect template with an EffectTrigger and a trigger volume.
    engine::TemplateRef effectWithCollider;
    float placeInterval = 0.5f;
    engine::Vector3 lastPlace{};
    // Each target and the pieces it stands in.
    std::vector<std::pair<engine::Handle<Destroyable>, std::vector<engine::Handle<EffectTrigger>>>>
        currentEffects;
    float pathTime = 3;

    using DotZone::Init;
    void Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
              float affectorTimeOnLeave, const Damage& damage, float interval, float piecesTime);
    void Step(float deltaTime) override;
    void Destroy() override;

    // How many pieces lie on the ground now.
    size_t PieceCount() const { return pieces.size(); }

private:
    void PlacePiece();
    void PieceEntered(engine::Collider& other, EffectTrigger& piece);
    void PieceLeft(engine::Collider& other, EffectTrigger& piece);
    void PieceHidden(EffectTrigger& piece);
    std::vector<engine::Handle<EffectTrigger>>* ListOf(const Destroyable* target);
    void Forget(const Destroyable* target);
    std::vector<engine::Handle<EffectTrigger>> pieces;
};

}  // namespace Game
