#include "run_map/RoomBlock.h"

#include <vector>

#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Templates.h"

namespace Game {

void RoomBlock::Clear() {
    // Copy first: destroying detaches nothing until the end of the frame, but the list is ours.
    std::vector<engine::Transform*> children = GetTransform().Children();
    for (engine::Transform* child : children) engine::Destroy(child->GetGameObject());
}

void RoomBlock::Init(const engine::TemplateRef& blockTemplate) {
    Clear();
    if (!blockTemplate) return;
    engine::GameObject& copy = engine::Instantiate(blockTemplate, &GetTransform());
    engine::Transform& t = copy.GetTransform();
    t.SetLocalPosition(engine::Vector3::Zero());
    float yaw = RandomRotation ? 90.0f * static_cast<float>(engine::Random::Range(0, 4)) : 0.0f;
    t.SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
}

}  // namespace Game
