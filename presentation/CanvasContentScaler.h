#pragma once
// Keeps a content rectangle as tall as its direct children plus additionHeight (scroll lists
// whose items come and go); its width stays.

#include "platform/scene/Behaviour.h"
#include "platform/templates/Registry.h"

namespace Tollvane {

class CanvasContentScaler : public engine::Behaviour {
public:
    SF_TYPE_NAME()
    float additionHeight = 0;
    void Apply();

protected:
    // After the frame's updates, when layouts have placed the children.
    void LateUpdate() override { Apply(); }
    void OnEnable() override { Apply(); }
};

}  // namespace Tollvane
