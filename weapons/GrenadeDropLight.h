#pragma once
// The ground marker where a grenade will land; its inner fill grows with the flight.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Registry.h"

namespace Game::Bullets {

class GrenadeDropLight : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    engine::Handle<engine::Transform> progressFill;
    float scaleMultiplier = 1;
    float progress = 0;
    engine::Vector3 endPosition{};
    // Kept at the landing point while its grenade (its parent) flies.
    bool holdPosition = true;

    void Show(engine::Vector3 position, float radius, bool hold);
    void Hide();
    float Progress() const { return progress; }
    void SetProgress(float value);

protected:
    void Update() override;
};

}  // namespace Game::Bullets
