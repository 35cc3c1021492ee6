#pragma once
// Splits the enemy it sits on into pieces when it dies. It hears the death before the pool
// relays it, so the pieces are in the run state's teams before the death is counted.

#include "platform/scene/Behaviour.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

class BaseEnemy;
class Destroyable;

class EnemySeporator : public engine::Behaviour {
public:
    const char* TypeName() const override { return "EnemySeporator"; }

    int count = 2;
    engine::TemplateOf<BaseEnemy> enemyPrefab;
    float kickForce = 5;

    void Spawn(Destroyable* who, Destroyable* from);
    // The direction piece i of count flies out, from the separator's forward vector.
    static engine::Vector3 PieceDirection(engine::Vector3 forward, int i, int count);

protected:
    void Awake() override;

private:
    bool subscribed = false;
};

}  // namespace Game
