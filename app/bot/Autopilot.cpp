#include "app/bot/Autopilot.h"

#include <cmath>
#include "platform/core/Time.h"

#include "combat/Alive.h"
#include "combat/Destroyable.h"
#include "combat/PlayerUnit.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "run_map/GameInfo.h"
#include "weapons/BulletsController.h"
#include "weapons/WeaponController.h"

namespace bot {

using engine::Vector3;

namespace {
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
Vector3 Turn(Vector3 v, float degrees) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.z * s, 0, v.x * s + v.z * c};
}
}  // namespace

void Autopilot::Awake() {
    RegisterDefaultGoals(goals);
}

void Autopilot::OnDisable() {
    Feed({});
}

void Autopilot::Feed(Vector3 dir) {
    // The stick holds its place: only a change is fed.
    if (fed && dir.x == last.x && dir.z == last.z) return;
    fed = true;
    last = dir;
    if (engine::Input* input = engine::Input::Find()) {
        input->FeedAxis(engine::GamepadAxis::LeftX, dir.x);
        // The controller's y grows downwards; the stick's up is the world's forward.
        input->FeedAxis(engine::GamepadAxis::LeftY, -dir.z);
    }
}

void Autopilot::Update() {
    if (!Game::GameInfo::IsInstanced()) return Feed({});
    const Game::PlayerUnit* hero = Game::GameInfo::Instance()->PlayerUnit();
    if (!hero || !hero->IsAlive() || !hero->GetGameObject().ActiveInHierarchy())
        return Feed({});
    const Vector3 dir = Decide(Flat(hero->GetTransform().Position()));
    Feed(dir.SqrMagnitude() > 1e-6f ? dir.Normalized() : Vector3{});
}

Vector3 Autopilot::Decide(Vector3 h) {
    Game::GameInfo& run = *Game::GameInfo::Instance();
    const int heroTeam = run.PlayerTeam();

    // Enemies: the nearest, and a push away from every one too close.
    const Game::Destroyable* nearest = nullptr;
    float nearestDistance = 1e9f;
    Vector3 nearestAt{};
    Vector3 away{};
    for (const auto& target : run.PlayerTargets) {
        const Game::Destroyable* d = target.Get();
        if (!d || !d->IsActive() || !d->GetGameObject().ActiveInHierarchy()) continue;
        const Vector3 p = Flat(d->GetTransform().Position());
        const Vector3 delta = h - p;
        const float dist = delta.Magnitude();
        if (dist < nearestDistance) nearestDistance = dist, nearest = d, nearestAt = p;
        if (dist < keepAway && dist > 1e-3f) {
            const float k = (keepAway - dist) / keepAway;
            away = away + delta * (k * k * 3 / dist);
        }
    }

    if (!nearest) {
        if (std::optional<BotGoals::Goal> goal = goals.Next(h)) return WalkTo(h, Flat(goal->point));
        return {};
    }

    // Enemy bullets whose line passes close: step sideways out of it, harder for nearer ones.
    Vector3 dodge{};
    if (Game::Bullets::BulletsController::IsInstanced()) {
        for (const auto& [kind, list] : Game::Bullets::BulletsController::Instance()->bullets) {
            for (const auto& handle : list) {
                const Game::Bullets::BulletBase* b = handle.Get();
                if (!b || !b->IsAlive() || b->Team() == heroTeam) continue;
                const Vector3 rel = h - Flat(b->GetTransform().Position());
                const float dist = rel.Magnitude();
                if (dist > dodgeHorizon) continue;
                Vector3 v = Flat(b->params.Velocity);
                if (v.SqrMagnitude() < 1e-4f) v = Flat(b->GetTransform().Forward());
                if (v.SqrMagnitude() < 1e-4f) continue;
                v = v.Normalized();
                const float along = Vector3::Dot(rel, v);
                if (along < -0.3f) continue;  // gone past
                const Vector3 lateral = rel - v * along;
                const float side = lateral.Magnitude();
                if (side >= dodgeWidth) continue;
                const Vector3 out = side > 0.05f ? lateral * (1 / side) : Vector3{-v.z, 0, v.x};
                dodge = dodge + out * ((dodgeWidth - side) / dodgeWidth *
                                       (1 + (dodgeHorizon - dist) / dodgeHorizon));
            }
        }
    }

    // Backing off straight ends in a corner: lean round the nearest enemy as well.
    auto backOff = [&](Vector3 push) {
        const Vector3 toEnemy = nearestAt - h;
        const Vector3 around = toEnemy.SqrMagnitude() > 1e-4f
                                   ? Vector3{-toEnemy.z, 0, toEnemy.x}.Normalized() * circleSide
                                   : Vector3{};
        const Vector3 step = OnMesh(h, (push.Normalized() + around * 0.6f).Normalized());
        if (Vector3::Dot(step, around) < 0) circleSide = -circleSide;
        return step;
    };
    if (dodge.SqrMagnitude() > 0.01f) return backOff(dodge * 2 + away);
    const bool clear = ClearShot(h, nearestAt);
    if (nearestDistance < (clear ? panicRange : panicRange * 0.6f) && away.SqrMagnitude() > 1e-4f)
        return backOff(away);
    // The weapons take the nearest enemy: walk to a place with nothing of the room in between.
    if (!clear) {
        if (std::optional<Vector3> spot = FiringSpot(h, nearestAt)) return WalkTo(h, *spot);
        return WalkTo(h, nearestAt);
    }
    if (nearestDistance > engageRange) return WalkTo(h, nearestAt);
    if (nearestDistance < keepAway && away.SqrMagnitude() > 1e-4f) return backOff(away);
    // In range with a clear shot: stand, so the weapons fire.
    return {};
}

std::optional<Vector3> Autopilot::FiringSpot(Vector3 h, Vector3 enemy) {
    // Kept for a while: choosing anew every frame would turn the hero back and forth.
    const double now = engine::Time::GameTime();
    if (spot && now < spotUntil && (spotFor - enemy).SqrMagnitude() < 0.25f) return spot;
    spot.reset();
    spotFor = enemy;
    spotUntil = now + 1.0;
    float best = 1e9f;
    for (float radius : {5.0f, 3.5f, 7.0f}) {
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * (engine::Mathf::PI / 8);
            const Vector3 c = enemy + Vector3{std::cos(a), 0, std::sin(a)} * radius;
            engine::NavMeshHit hit;
            if (!engine::Navigation::SamplePosition(c, hit, 0.3f, 1)) continue;
            const Vector3 p = Flat(hit.position);
            if (!ClearShot(p, enemy)) continue;
            const float cost = (p - h).Magnitude();
            if (cost < best) best = cost, spot = p;
        }
        if (spot) break;
    }
    return spot;
}

bool Autopilot::ClearShot(Vector3 h, Vector3 enemy) const {
    const Vector3 to = enemy - h;
    const float d = to.Magnitude();
    if (d < 1e-3f || shotWidth <= 0) return true;
    // Walls and blocks only, swept as wide as the gun hand sits from the hero's middle.
    engine::Physics::SphereCastAll(h + Vector3{0, 1, 0}, shotWidth, to / d, d, kWallMask,
                                   engine::QueryTriggers::Ignore, castHits);
    return castHits.empty();
}

Vector3 Autopilot::WalkTo(Vector3 h, Vector3 goal) {
    Vector3 aim = goal;
    engine::NavMeshHit onMesh;
    Vector3 to = goal;
    if (engine::Navigation::SamplePosition(goal, onMesh, 3, 1)) to = Flat(onMesh.position);
    if (engine::Navigation::CalculatePath(h, to, 1, path)) {
        const auto& corners = path.Corners();
        for (size_t i = 1; i < corners.size(); ++i) {
            aim = Flat(corners[i]);
            if ((aim - h).SqrMagnitude() > 0.09f) break;
        }
    }
    const Vector3 d = aim - h;
    if (d.SqrMagnitude() < 0.04f) return {};
    return OnMesh(h, d.Normalized());
}

Vector3 Autopilot::OnMesh(Vector3 h, Vector3 dir) const {
    if (dir.SqrMagnitude() < 1e-6f) return {};
    if (!engine::Navigation::Active()) return dir;
    static constexpr float kTurns[] = {0, 25, -25, 50, -50, 75, -75, 100, -100, 130, -130, 160, -160, 180};
    for (float t : kTurns) {
        const Vector3 d = Turn(dir, t);
        engine::NavMeshHit hit;
        if (engine::Navigation::SamplePosition(h + d * lookAhead, hit, 0.3f, 1) && hit.distance < 0.05f)
            return d;
    }
    return {};
}

}  // namespace bot
