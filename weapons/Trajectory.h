#pragma once
// The aim line of a weapon being readied: from the shoot point along its facing to the first wall,
// or to the weapon's range.

#include "platform/animation/LineRenderer.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Registry.h"

namespace Game::Bullets {

class Trajectory : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    engine::Vector3 pointOffset{};
    engine::Handle<engine::LineRenderer> line;
    engine::Vector3 firstPoint{};
    engine::Vector3 secondPoint{};
    engine::Handle<engine::Transform> shootPoint;
    float distance = 300;

    void Show(engine::Transform& point, float weaponRange);
    void Hide();
    bool IsShown() const { return shown; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Compute();
    bool shown = false;
};

}  // namespace Game::Bullets
