/*
 * Lays pooled trail pieces as the zone moves and merges their contacts into the zone's own target
 * list. Step places a piece once the zone is far enough from the last one, and the piece reports
 * back through PieceEntered, PieceLeft and PieceHidden. currentEffects holds the pieces each
 * target stands in: the first one adds the target to the zone, and losing the last one removes it.
 * Init and Destroy detach the pieces still known, so an old piece can't touch a zone that is
 * reused or gone.
 */
#include "weapons/FirePathZone.h"

#include <algorithm>

#include "combat/IEffectsPool.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Game {

void FirePathZone::Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
                        float affectorTimeOnLeave, const Damage& damage, float interval,
                        float piecesTime) {
    // Pieces of an earlier life of this zone no longer count anyone in.
    for (const auto& handle : pieces)
        if (EffectTrigger* piece = handle.Get()) piece->Detach();
    pieces.clear();
    currentEffects.clear();
    DotZone::Init(position, zoneSender, zoneTime, affectorTimeOnLeave, damage, interval);
    pathTime = piecesTime;
    // Distance counts from the starting point, so no piece is laid there: with a placeInterval of
    // 0.5 the first one comes after the zone has moved 0.5 away.
    lastPlace = GetTransform().Position();
}

// Lays at most one piece per step, measured in a straight line from the last place. A zone that
// moves 2 units in one step with an interval of 0.5 leaves one piece, not four.
void FirePathZone::Step(float deltaTime) {
    const engine::Vector3 here = GetTransform().Position();
    // However the interval is authored, pieces are never laid closer than this.
    if (engine::Vector3::Distance(here, lastPlace) >= std::max(placeInterval, MinPlaceInterval)) {
        PlacePiece();
        lastPlace = here;
    }
    BuffZone::Step(deltaTime);
}

void FirePathZone::PlacePiece() {
    if (!effectWithCollider) return;
    engine::GameObject* go =
        IEffectsPool::Current().Show(effectWithCollider, GetTransform().Position());
    if (!go) return;
    auto* piece = go->GetComponent<EffectTrigger>();
    if (!piece) {
        engine::Log::Error("fire path piece \"" + effectWithCollider.Name() +
                           "\" has no EffectTrigger");
        // The pool has already shown the object, and without an EffectTrigger nothing here would
        // time it out, so it goes straight back.
        IEffectsPool::Current().Hide(*go);
        return;
    }
    // The pool was given a position only; this also turns the piece the way the zone faces.
    go->GetTransform().SetPositionAndRotation(GetTransform().Position(),
                                              GetTransform().Rotation());
    // The pieces outlive the zone in the pool: the callbacks reach it through a handle only.
    engine::Handle<FirePathZone> self(this);
    pieces.emplace_back(piece);
    piece->Show(
        [self](engine::Collider& other, EffectTrigger& p) {
            if (FirePathZone* zone = self.Get()) zone->PieceEntered(other, p);
        },
        [self](engine::Collider& other, EffectTrigger& p) {
            if (FirePathZone* zone = self.Get()) zone->PieceLeft(other, p);
        },
        [self](EffectTrigger& p) {
            if (FirePathZone* zone = self.Get()) zone->PieceHidden(p);
        },
        pathTime);
}

// The returned pointer goes stale as soon as currentEffects gains or loses an entry, so use it
// before any such change.
std::vector<engine::Handle<EffectTrigger>>* FirePathZone::ListOf(const Destroyable* target) {
    for (auto& [handle, list] : currentEffects)
        if (handle.Get() == target) return &list;
    return nullptr;
}

void FirePathZone::Forget(const Destroyable* target) {
    std::erase_if(currentEffects, [target](const auto& e) { return e.first.Get() == target; });
}

void FirePathZone::PieceEntered(engine::Collider& other, EffectTrigger& piece) {
    if (destroyed) return;
    Destroyable* object = Destroyable::GetDestroyable(other);
    if (!object || !Accepts(*object)) return;
    // A target already standing in a piece only gets a longer list. Entering A and then B calls
    // AddTarget once; leaving A keeps B listed, and RemoveTarget runs only on leaving B.
    if (auto* list = ListOf(object); list && !list->empty()) {
        list->emplace_back(&piece);
        return;
    }
    Forget(object);
    AddTarget(*object);
    currentEffects.push_back({engine::Handle<Destroyable>(object), {}});
    currentEffects.back().second.emplace_back(&piece);
}

void FirePathZone::PieceLeft(engine::Collider& other, EffectTrigger& piece) {
    Destroyable* object = Destroyable::GetDestroyable(other);
    // Accepts isn't asked again on the way out, so a target let in earlier is still counted out if
    // its answer has changed since.
    if (!object || IsSenderTeam(*object)) return;
    auto* list = ListOf(object);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(),
                           [&](const auto& h) { return h.Get() == &piece; });
    if (it != list->end()) list->erase(it);
    if (list->empty()) {
        RemoveTarget(*object);
        Forget(object);
    }
}

void FirePathZone::PieceHidden(EffectTrigger& piece) {
    // Handles whose piece no longer exists are swept out along with the hidden one.
    std::erase_if(pieces, [&](const auto& h) { return !h || h.Get() == &piece; });
    // Walk by index: leaving the zone may run handlers, and entries are erased as we go.
    for (size_t i = 0; i < currentEffects.size();) {
        auto& [handle, list] = currentEffects[i];
        std::erase_if(list, [&](const auto& h) { return h.Get() == &piece; });
        if (!list.empty()) {
            ++i;
            continue;
        }
        Destroyable* object = handle.Get();
        // Erased before RemoveTarget, whose handlers may change the list; handle and list are
        // dangling references from here on, hence the copied pointer. The next entry slides into
        // index i, so i stays put.
        currentEffects.erase(currentEffects.begin() + static_cast<std::ptrdiff_t>(i));
        if (object) RemoveTarget(*object);
    }
}

// Detaching only drops the callbacks: pieces on the ground stay visible until their own time runs
// out, but no longer add anyone to this zone.
void FirePathZone::Destroy() {
    if (destroyed) return;
    for (const auto& handle : pieces)
        if (EffectTrigger* piece = handle.Get()) piece->Detach();
    pieces.clear();
    currentEffects.clear();
    DotZone::Destroy();
}

}  // namespace Game
