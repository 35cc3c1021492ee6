#pragma once
// One cell of a room's floor layout. Its own collider (pillars block the way, water is walked
// round) is built with it; the dressed look is a child copied from the visual set's template.

#include <cstdint>

#include "platform/scene/Behaviour.h"
#include "platform/templates/Registry.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

enum class BlockType : int32_t {
    Pillar = 0,
    WaterSingle = 1,
    WaterEnd = 2,
    WaterAngle = 3,
    WaterLine = 4,
    FloorDark = 5,
    FloorLight = 6,
    Water1Wall = 7,
    WaterBottom = 8,
};

// Water of any shape (the ones FixWater reshapes).
constexpr bool IsWater(BlockType t) {
    return (t >= BlockType::WaterSingle && t <= BlockType::WaterLine) ||
           t == BlockType::Water1Wall || t == BlockType::WaterBottom;
}

class RoomBlock : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    BlockType Type = BlockType::FloorDark;
    bool RandomRotation = false;

    // Replaces the dressed look with a copy of the template.
    void Init(const engine::TemplateRef& blockTemplate);
    // Removes the dressed look.
    void Clear();
};

}  // namespace Game
