#pragma once
// The effect shown when the hero is placed at a room's start.

#include "platform/scene/Behaviour.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

class TeleportEffect : public engine::Behaviour {
public:
    const char* TypeName() const override { return "TeleportEffect"; }

    engine::TemplateRef teleportEffect;

    // Shows the effect at the hero's position; nothing without one.
    void Show();
};

}  // namespace Game
