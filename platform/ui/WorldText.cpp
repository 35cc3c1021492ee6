#include "platform/ui/WorldText.h"

#include "platform/scene/GameObject.h"

namespace engine::ui {

Vector3 WorldText::WorldPosition() const {
    return GetTransform().Position() + worldOffset;
}

}  // namespace engine::ui
