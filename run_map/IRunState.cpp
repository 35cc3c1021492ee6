/*
 * Passes the map's requests on to the GameInfo singleton and its hero. Without a GameInfo the
 * requests do nothing, the hero is null and the target list counts as empty.
 */
#include "run_map/IRunState.h"

#include "combat/Destroyable.h"
#include "combat/PlayerUnit.h"
#include "combat/TeleportEffect.h"
#include "run_map/GameInfo.h"

namespace Game {

namespace {
GameInfo* Run() {
    return GameInfo::IsInstanced() ? GameInfo::Instance() : nullptr;
}
}  // namespace

bool IRunState::PlayerTargetsEmpty() const {
    const GameInfo* run = Run();
    if (!run) return true;
    // A handle that tests false does not count, so a list holding nothing but such entries is
    // reported as empty even though its size is not zero.
    for (const auto& target : run->PlayerTargets)
        if (target) return false;
    return true;
}

void IRunState::MakePlayerTargetsUnActive(float seconds) {
    if (GameInfo* run = Run())
        for (const auto& target : run->PlayerTargets)
            if (Game::Destroyable* unit = target.Get()) unit->MakeUnActive(seconds);
}

void IRunState::GameOver(bool success) {
    if (GameInfo* run = Run()) run->GameOver(success);
}

engine::Transform* IRunState::Hero() {
    GameInfo* run = Run();
    BaseUnit* hero = run ? run->PlayerUnit() : nullptr;
    return hero ? &hero->GetTransform() : nullptr;
}

void IRunState::ShowHeroTeleport() {
    GameInfo* run = Run();
    auto* hero = run ? dynamic_cast<Game::PlayerUnit*>(run->PlayerUnit()) : nullptr;
    if (Game::TeleportEffect* effect = hero ? hero->TeleportEffect() : nullptr) effect->Show();
}

}  // namespace Game
