#pragma once
// Scales a background picture so it always covers the screen, whatever the two aspects.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/templates/Registry.h"

namespace Tollvane {

class BackgroundScaler : public engine::Behaviour {
public:
    SF_TYPE_NAME()
    // The screen aspect used by tools that run outside play.
    engine::Vector2 testAspectRatio{9, 16};

    // a: the picture's width / height; s: the screen's.
    static engine::Vector3 ScaleFor(float pictureAspect, float screenAspect);
    void Apply();

protected:
    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
};

}  // namespace Tollvane
