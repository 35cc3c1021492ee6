#pragma once
// Links its canvas to the main camera at plane distance 1. Our canvases draw over the picture
// whatever camera they name, so this records the link for the code that asks for it.

#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"

namespace Tollvane {

class CanvasCameraSetter : public engine::Behaviour {
public:
    SF_TYPE_NAME()
    engine::Handle<engine::Camera> worldCamera;
    float planeDistance = 1;

protected:
    void Awake() override {
        worldCamera = engine::Camera::Main();
        planeDistance = 1;
    }
};

}  // namespace Tollvane
