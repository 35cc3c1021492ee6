#pragma once
// A table of armour meshes by body part. On a skin's slot it lists the body's own meshes, which
// are hidden where an armour covers them; on an armour's object it lists the armour's parts.

#include <cstdint>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Game {

enum class ArmorPartType : int32_t { Head = 0, Body = 1, Arms = 2, Legs = 3 };

struct ArmorPartRow {
    ArmorPartType Type = ArmorPartType::Body;
    engine::Handle<engine::MeshRenderer> MeshRenderer;
};

class ArmorMeshesInfo : public engine::Behaviour {
public:
    const char* TypeName() const override { return "ArmorMeshesInfo"; }

    std::vector<ArmorPartRow> Parts;

    const ArmorPartRow* Find(ArmorPartType type) const {
        for (const ArmorPartRow& row : Parts)
            if (row.Type == type) return &row;
        return nullptr;
    }
};

}  // namespace Game
