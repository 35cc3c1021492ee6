/*
 * Opens and shuts a room's exit by switching the portal object and the wall's collider in opposite
 * directions. Show stores the action to run, and the first touch by the run's hero takes it out
 * and calls it.
 */
#include "run_map/NextRoomPortal.h"

#include "combat/PlayerUnit.h"
#include "run_map/GameInfo.h"

namespace Game {

namespace {
engine::Transform* Hero() {
    GameInfo* run = GameInfo::IsInstanced() ? GameInfo::Instance() : nullptr;
    Game::PlayerUnit* hero = run ? run->PlayerUnit() : nullptr;
    return hero ? &hero->GetTransform() : nullptr;
}
}  // namespace

void NextRoomPortal::Show(engine::Delegate<void()> enter, const std::string& text, bool isBoss) {
    onEnter = std::move(enter);
    GetGameObject().SetActive(true);
    if (engine::Collider* w = wall.Get()) w->SetEnabled(false);
    // Exactly one look is on: a boss room gives normal off and boss on.
    if (engine::GameObject* normal = normalPortal.Get()) normal->SetActive(!isBoss);
    if (engine::GameObject* boss = bossPortal.Get()) boss->SetActive(isBoss);
    if (engine::ui::Text* label = textMesh.Get()) {
        label->SetText(text);
        label->GetGameObject().SetActive(!text.empty());
    }
}

void NextRoomPortal::Hide() {
    GetGameObject().SetActive(false);
    if (engine::Collider* w = wall.Get()) w->SetEnabled(true);
}

void NextRoomPortal::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() != kHeroLayer) return;
    engine::Transform* hero = Hero();
    engine::Transform& t = other.GetTransform();
    // The layer alone is not enough: the collider must sit on the current hero or below it.
    if (!hero || (&t != hero && !t.IsChildOf(*hero))) return;
    // Once per opening: the hero may touch the trigger on several steps.
    engine::Delegate<void()> enter = std::move(onEnter);
    // Cleared before the call, so an action that calls Show again keeps its new delegate.
    onEnter = nullptr;
    if (enter) enter();
}

}  // namespace Game
