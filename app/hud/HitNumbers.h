#pragma once
// The numbers that rise from a unit when it is hit or healed: labels in the 3D scene, made once
// and reused in turn, each rising for its life and fading over the last part of it.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace engine {
class Transform;
namespace ui {
class WorldText;
}
}  // namespace engine

namespace hud {

struct HitNumbersLook {
    int fontSize = 26;
    // Units a number rises per second, seconds it lives, and the part of its life it fades.
    float rise = 1.4f;
    float life = 0.9f;
    float fade = 0.4f;
};

class HitNumbers {
public:
    void Build(int count, const HitNumbersLook& look, engine::Transform* parent = nullptr);
    void Show(engine::Vector3 at, int amount, engine::Color color);
    // Moves and fades the numbers by dt seconds.
    void Tick(float dt);

private:
    struct Number {
        engine::Handle<engine::ui::WorldText> text;
        engine::Vector3 at;
        float age = 1e9f;
    };
    HitNumbersLook look;
    std::vector<Number> numbers;
    size_t next = 0;
};

}  // namespace hud
