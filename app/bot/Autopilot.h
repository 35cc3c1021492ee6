#pragma once
// Steers the hero through the same move input a player's stick drives: it feeds the controller's
// left stick, which the move stick reads when no finger is down. The weapons aim and fire by
// themselves, and only while the hero stands, so the autopilot stands to shoot and walks to keep
// its distance, to step out of the line of enemy bullets and to close in on enemies out of
// sight. It never leaves the walkable mesh of the room. With no enemy left it walks to its goals
// (BotGoals: a chest, the open portal).

#include <optional>
#include <vector>

#include "app/bot/BotGoals.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Behaviour.h"

namespace bot {

class Autopilot final : public engine::Behaviour {
public:
    const char* TypeName() const override { return "Autopilot"; }

    // Walks away from an enemy nearer than this while it has a clear shot, and from one nearer
    // than panicRange whatever stands between.
    float keepAway = 4.5f;
    float panicRange = 2.2f;
    // Closes in on the nearest enemy farther than this.
    float engageRange = 8.5f;
    // A bullet whose line passes nearer than this is stepped away from.
    float dodgeWidth = 1.5f;
    // Bullets farther than this are ignored.
    float dodgeHorizon = 9.0f;
    // Half the width of the lane a shot needs: the gun hand sits beside the hero's middle.
    float shotWidth = 0.45f;
    // How far ahead a step is checked against the walkable mesh.
    float lookAhead = 1.2f;

    BotGoals& Goals() { return goals; }
    // The direction fed last (length 0 or 1, on the ground plane).
    engine::Vector3 LastDirection() const { return last; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Vector3 Decide(engine::Vector3 hero);
    // Nothing of the room stands between the hero and the enemy.
    bool ClearShot(engine::Vector3 hero, engine::Vector3 enemy) const;
    // A place on the mesh near the enemy with a clear shot at it, nearest the hero first.
    std::optional<engine::Vector3> FiringSpot(engine::Vector3 hero, engine::Vector3 enemy);
    engine::Vector3 WalkTo(engine::Vector3 hero, engine::Vector3 goal);
    // dir, or the nearest turn of it whose step stays on the mesh; zero when none does.
    engine::Vector3 OnMesh(engine::Vector3 hero, engine::Vector3 dir) const;
    void Feed(engine::Vector3 dir);

    // The room's walls and blocks.
    static constexpr int kWallMask = 1;
    BotGoals goals;
    engine::NavMeshPath path;
    mutable std::vector<engine::RaycastHit> castHits;
    engine::Vector3 last{};
    bool fed = false;
    // Which way round the nearest enemy the hero circles when it must move; flips when blocked.
    float circleSide = 1;
    std::optional<engine::Vector3> spot;
    engine::Vector3 spotFor{};
    double spotUntil = 0;
};

}  // namespace bot
