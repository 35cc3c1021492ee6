#pragma once
// Layer names and the collision matrix, authored in content/engine/physics.json.

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Json.h"

namespace engine {

struct PhysicsSettings {
    static constexpr const char* ContentPath = "engine/physics";

    std::array<std::string, 32> layerNames{};
    // Bit j of collisionMask[i]: layer i meets layer j. Always symmetric.
    std::array<uint32_t, 32> collisionMask{};

    PhysicsSettings();  // 0 is "Default"; every layer meets every layer

    void SetCollision(int a, int b, bool collide);
    bool Collides(int a, int b) const { return (collisionMask[a & 31] >> (b & 31)) & 1u; }
    int NameToLayer(const std::string& name) const;

    // Throws ContentError naming the file, the entry and the field.
    static PhysicsSettings Parse(const Json& json, const std::string& file);
    static PhysicsSettings Load();
};

}  // namespace engine
