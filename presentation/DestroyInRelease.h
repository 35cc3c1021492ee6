#pragma once
// Marks a development-only object (test buttons, debug labels): it is destroyed as soon as it
// is created.

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Registry.h"

namespace Tollvane {

class DestroyInRelease : public engine::Behaviour {
public:
    SF_TYPE_NAME()

protected:
    void Awake() override { engine::Destroy(GetGameObject()); }
};

}  // namespace Tollvane
