/*
 * Stretches one axis of a picture by the ratio of picture and screen aspects, leaving the other at
 * 1.
 */
#include "presentation/BackgroundScaler.h"

#include <cmath>

#include "platform/input/Screen.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace Tollvane {

engine::Vector3 BackgroundScaler::ScaleFor(float a, float s) {
    // Written as !(a > 0) so that NaN is caught too.
    if (!(a > 0) || !(s > 0) || !std::isfinite(a) || !std::isfinite(s)) return {1, 1, 1};
    // The factor is never below 1: aspects 2 and 1 widen x to 2, while 0.5 and 1 raise y to 2.
    return a > s ? engine::Vector3{a / s, 1, 1} : engine::Vector3{1, s / a, 1};
}

void BackgroundScaler::Apply() {
    auto* image = GetGameObject().GetComponent<engine::ui::Image>();
    const engine::Sprite* sprite = image ? engine::Sprites::Find(image->sprite) : nullptr;
    if (!sprite || !sprite->texture) return;
    const float a = static_cast<float>(sprite->texture->Width()) /
                    static_cast<float>(sprite->texture->Height());
    const float s = static_cast<float>(engine::Screen::Width()) /
                    static_cast<float>(engine::Screen::Height());
    GetTransform().SetLocalScale(ScaleFor(a, s));
}

}  // namespace Tollvane
