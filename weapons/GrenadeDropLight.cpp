/*
 * Shows a marker at the landing point, sized from the radius, with a fill that SetProgress scales.
 * While holdPosition is set, Update puts the marker back each frame, since a moving parent would
 * carry it along.
 */
#include "weapons/GrenadeDropLight.h"

#include "platform/scene/GameObject.h"

namespace Game::Bullets {

void GrenadeDropLight::Show(engine::Vector3 position, float radius, bool hold) {
    endPosition = position;
    // A radius of 3 with a scaleMultiplier of 2 gives a scale of 6 on each axis.
    const float s = radius * scaleMultiplier;
    GetTransform().SetLocalScale({s, s, s});
    SetProgress(0);
    GetTransform().SetPositionAndRotation(position, engine::Quaternion::Identity());
    holdPosition = hold;
    GetGameObject().SetActive(true);
}

void GrenadeDropLight::Hide() {
    GetGameObject().SetActive(false);
}

void GrenadeDropLight::SetProgress(float value) {
    progress = value;
    if (engine::Transform* fill = progressFill.Get()) fill->SetLocalScale({value, value, value});
}

void GrenadeDropLight::Update() {
    if (holdPosition)
        GetTransform().SetPositionAndRotation(endPosition, engine::Quaternion::Identity());
}

}  // namespace Game::Bullets
