#pragma once
// Runs straight ahead at full speed and bounces off the room's walls and obstacles (layer 0).

#include "enemies/MoveController.h"

namespace engine {
struct Collision;
}

namespace Game {

class RicochetMover : public MoveController {
public:
    SF_TYPE_NAME()

    // Far enough ahead that the unit mover always runs at full speed.
    static constexpr float Ahead = 300;
    // Walls and obstacles lie on this layer.
    static constexpr int WallLayer = 0;

    bool RandomStartDirection = false;
    engine::Vector3 StartDirection{0, 0, 1};
    engine::Vector3 direction{};

    void Init(BaseEnemy* enemy) override;
    engine::Vector3 GetTargetPosition() override;

    // The heading mirrored about a contact's normal.
    static engine::Vector3 Reflect(engine::Vector3 heading, engine::Vector3 normal);

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace Game
