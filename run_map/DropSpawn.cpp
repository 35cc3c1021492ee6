/*
 * Brings a unit to its landing point, either by a tween from an offset or at once, and shows an
 * effect at the start and at the landing. Spawn records each fall with its tween, and the fall
 * ends when the tween completes, the unit dies, the unit is switched off or it is spawned again.
 * All of these go through EndFall, which removes the record and the death listener; only a
 * completed fall goes on to DropOver. The tween callbacks hold handles because the unit or this
 * spawner may be gone before they run.
 */
#include "run_map/DropSpawn.h"

#include <algorithm>

#include "combat/BaseUnit.h"
#include "combat/SkinController.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "platform/tween/TweenManager.h"

namespace Game {

namespace {
using DieListener = engine::Delegate<void(Destroyable*, Destroyable*)>;

// Turns the unit about the vertical axis only, so a higher or lower target does not tilt it. If
// the two points coincide seen from above, there is no direction to use and the rotation stays as
// it was.
void Face(engine::Transform& t, engine::Vector3 from, engine::Vector3 lookAt) {
    engine::Vector3 dir = lookAt - from;
    dir.y = 0;
    if (dir.SqrMagnitude() > 1e-8f) t.SetRotation(engine::Quaternion::LookRotation(dir));
}

// Asked before a fall starts and again at the landing, since the unit can die or be switched off
// in between. An object without a Destroyable has no life to lose and needs only to be active.
bool Landable(const engine::GameObject& unit) {
    if (!unit.ActiveInHierarchy()) return false;
    const auto* d = unit.GetComponent<Destroyable>();
    if (!d) return true;
    if (d->HasDied()) return false;
    const auto* alive = dynamic_cast<const Alive*>(d);
    return !alive || alive->IsAlive();
}
}  // namespace

void DropSpawn::Spawn(engine::GameObject& unit, engine::Vector3 position) {
    Spawn(unit, position, position - engine::Vector3{0, 0, 1});
}

void DropSpawn::Spawn(engine::GameObject& unit, engine::Vector3 position, engine::Vector3 lookAt) {
    engine::Transform& t = unit.GetTransform();
    // A unit handed over again (a new life from the pool) drops its old fall first.
    EndFall(unit, true);
    auto* u = unit.GetComponent<BaseUnit>();
    // The offset is compared squared, so one shorter than about 0.32 counts as none. The default
    // {3, 12, 2} gives 9 + 144 + 4 = 157 and falls.
    if (dropTime > 0 && dropOffSet.SqrMagnitude() > 0.1f && Landable(unit)) {
        if (u) {
            // Covers the fall and the delay after it: 0.2 + 1.5 = 1.7 seconds with the defaults,
            // so it does not run out before the landing.
            u->MakeUnActive(unActiveDelay + dropTime);
            u->SetIsVisible(false);
            if (SkinController* skin = u->SkinController())
                skin->Play(SkinController::AnimationType::Inactive);
            u->OnDie.AddListener(DieListener::Bind(this, &DropSpawn::UnitDied));
        }
        // Faces as seen from the landing point; measured from the raised start, the sideways
        // offset would skew the direction.
        Face(t, position, lookAt);
        // Raised before the tween is made, since the tween runs from where the unit stands:
        // landing at (1, 0, 4) with the default offset starts at (4, 12, 6).
        t.SetPosition(position + dropOffSet);
        engine::Handle<engine::GameObject> who(&unit);
        engine::Handle<DropSpawn> self(this);
        engine::TweenHandle tween = engine::TweenManager::Instance().Move(t, position, dropTime);
        // The fall speeds up as it goes: halfway through the time, a quarter of the way is done,
        // so 3 of 12 units after 0.75 of 1.5 seconds.
        tween.SetEase(engine::Ease::InQuad)
            .OnUpdate([who, self] {
                // Switched off without dying (a cleared room, the pool taken back): no landing.
                engine::GameObject* go = who.Get();
                if (go && !go->ActiveInHierarchy())
                    if (DropSpawn* s = self.Get()) s->EndFall(*go, true);
            })
            .OnComplete([who, self] {
                engine::GameObject* go = who.Get();
                DropSpawn* s = self.Get();
                if (!go || !s) return;
                // The tween is finishing by itself, so it is not killed. The record and the
                // listener go first, so the landing runs with the fall already closed.
                s->EndFall(*go, false);
                s->DropOver(*go);
            });
        falls.push_back({who, tween});
    } else {
        Face(t, position, lookAt);
        t.SetPosition(position);
        DropOver(unit);
    }
    ShowEffect(spawnEffectPrefab, spawnEffects, position);
}

void DropSpawn::DropOver(engine::GameObject& unit) {
    if (!Landable(unit)) return;
    if (auto* u = unit.GetComponent<BaseUnit>()) {
        u->SetIsVisible(true);
        u->MakeUnActive(unActiveDelay);
    }
    ShowEffect(dropEffectPrefab, dropEffects, unit.GetTransform().Position());
}

int DropSpawn::Falling() const {
    // Counts running tweens, not records, because a record can outlast its tween until the next
    // EndFall.
    return static_cast<int>(
        std::count_if(falls.begin(), falls.end(), [](const Fall& f) { return f.tween.IsActive(); }));
}

void DropSpawn::UnitDied(Destroyable* unit, Destroyable*) {
    if (unit) EndFall(unit->GetGameObject(), true);
}

void DropSpawn::EndFall(engine::GameObject& unit, bool kill) {
    bool fell = false;
    for (auto it = falls.begin(); it != falls.end();) {
        engine::GameObject* go = it->unit.Get();
        // Records whose unit no longer exists are swept out along with this unit's own: from A, a
        // dead one and B, ending B leaves just A.
        if (go && go != &unit) {
            ++it;
            continue;
        }
        fell = fell || go == &unit;
        // Copied out because the erase destroys the record, and killed only once the list is
        // consistent again.
        engine::TweenHandle tween = it->tween;
        it = falls.erase(it);
        if (kill) tween.Kill(false);
    }
    // Only a falling unit has our death listener; binding one to look for it allocates, and
    // every spawn ends the unit's last fall first.
    if (!fell) return;
    if (auto* d = unit.GetComponent<Destroyable>())
        d->OnDie.RemoveListener(DieListener::Bind(this, &DropSpawn::UnitDied));
}

void DropSpawn::ShowEffect(const engine::TemplateRef& source,
                           std::vector<engine::Handle<engine::GameObject>>& pool,
                           engine::Vector3 at) {
    if (!source) return;
    engine::GameObject* free = nullptr;
    for (const auto& h : pool) {
        engine::GameObject* go = h.Get();
        if (!go) continue;
        if (!go->ActiveInHierarchy()) {
            free = go;
            break;
        }
        // An effect stays on after it has played; one whose particles are gone is free.
        const auto* ps = go->GetComponent<engine::ParticleSystem>();
        // An effect that is still on and has no particle system cannot be told to be finished, so
        // it is not reused until it is switched off.
        if (ps && !ps->IsAlive()) {
            free = go;
            break;
        }
    }
    if (!free) {
        free = &engine::Instantiate(source);
        // The pool grows only when no effect is free, so its size follows how many have been
        // needed at once.
        pool.emplace_back(free);
        free->GetTransform().SetPosition(at);
        return;
    }
    free->GetTransform().SetPosition(at);
    // Switching on serves as the restart for an effect that was off; Play is for one that stayed
    // on after its particles ran out.
    if (!free->ActiveSelf()) {
        free->SetActive(true);
        return;
    }
    if (auto* ps = free->GetComponent<engine::ParticleSystem>()) ps->Play();
}

void DropSpawn::OnDestroy() {
    // The death listeners are bound to this spawner, so those of units still falling must come off
    // before it goes.
    for (Fall& f : falls) {
        f.tween.Kill(false);
        if (engine::GameObject* go = f.unit.Get())
            if (auto* d = go->GetComponent<Destroyable>())
                d->OnDie.RemoveListener(DieListener::Bind(this, &DropSpawn::UnitDied));
    }
    falls.clear();
}

}  // namespace Game
