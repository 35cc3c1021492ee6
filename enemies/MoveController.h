#pragma once
// An enemy's movement pattern: the point it wants to reach now (GetTargetPosition), and from it
// the direction its unit mover walks. The kinds step between chosen points, bounce through the
// room or feed a jumping mover.

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"

namespace Game {

class BaseEnemy;

class MoveController : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    // Below this health the enemy counts as dead and stands.
    static constexpr float MinHealth = 1e-6f;
    // The walkable area of every room's mesh.
    static constexpr int WalkableMask = 1;
    // Corners each path buffer holds from the start: longer than any walk across a room, so
    // planning in battle never grows one.
    static constexpr size_t PathCapacity = 64;

    engine::Handle<BaseEnemy> enemyController;

    // Wires the enemy's unit mover to this pattern (a jumping mover also to MovePosition) and
    // resets the mover.
    virtual void Init(BaseEnemy* enemy);
    // Where the enemy wants to be now. The stepping kinds count their timers down here, so it is
    // asked once per physics step, and only while the enemy may walk.
    virtual engine::Vector3 GetTargetPosition() = 0;

    // Zero while dead or held by its weapon; else the way to the target point, not normalised.
    engine::Vector3 MoveDirection();
    // The target point while the enemy may move, else where it stands.
    engine::Vector3 MovePosition();

    BaseEnemy* Owner() const { return enemyController.Get(); }

protected:
    // Dead, or its targeting component holds it while it aims or shoots.
    bool Held() const;
    engine::Vector3 OwnPosition() const;
    engine::Vector3 OwnForward() const;
    // The forward vector turned about the vertical axis by a whole number of degrees drawn from
    // [0, 360).
    engine::Vector3 RandomHeading() const;
    // The path over the walkable mesh, or false (and an empty path) when there is none.
    static bool FindPath(engine::Vector3 from, engine::Vector3 to, engine::NavMeshPath& path);
    // The path's length measured from `from` through every corner; 0 without corners.
    static float PathLength(engine::Vector3 from, const engine::NavMeshPath& path);
    static engine::Vector3 Turned(engine::Vector3 v, float degrees);
    // The enemy's name followed by ": Way can not be found".
    void LogNoWay() const;
};

}  // namespace Game
