/*
 * Lists enabled labels for the painter and works out where each one stands in the world.
 */
#include "platform/ui/WorldText.h"

#include "platform/scene/GameObject.h"

namespace engine::ui {

WorldText::~WorldText() {
    // Removed here as well as in OnDisable, so the static list cannot keep a pointer to a
    // destroyed label.
    live_.Remove(this, liveSlot_);
}

void WorldText::OnEnable() {
    live_.Add(this, liveSlot_);
}

void WorldText::OnDisable() {
    live_.Remove(this, liveSlot_);
}

Vector3 WorldText::WorldPosition() const {
    return GetTransform().Position() + worldOffset;
}

}  // namespace engine::ui
