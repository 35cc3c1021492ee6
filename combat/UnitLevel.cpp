#include "combat/UnitLevel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle_ui/ITextController.h"
#include "combat/IEffectsPool.h"
#include "combat/ILevelUpUi.h"
#include "combat/PlayerUnit.h"
#include "combat/TextCase.h"
#include "items/UnitLevels.h"
#include "platform/core/Log.h"
#include "run_map/LootRoll.h"
#include "platform/scene/GameObject.h"

namespace Game {

void UnitLevel::Init(PlayerUnit* unit) {
    experience = 0;
    level = 1;
    playerUnit = unit;
    initialized = true;
}

void UnitLevel::AddExp(float exp) {
    const Data::UnitLevels* table = Data::UnitLevels::Instance();
    if (!table || level >= table->MaxLevel()) return;
    if (std::isfinite(exp) && exp > 0) {
        const PlayerUnit* unit = playerUnit.Get();
        const float bonus =
            unit ? unit->UnitInfo().AdditionValue(AdditionParamsType::ExperienceBonus) : 0.0f;
        // A bonus below -1 counts as no gain, so experience cannot fall. With a bonus of 0.2, 10
        // points give 12.
        const float gained = std::max(0.0f, 1 + bonus) * exp;
        if (std::isfinite(gained)) experience += gained;
    }
    // Runs even when nothing was gained, which retries a level-up that was held back earlier.
    ShowLevelUp();
}

void UnitLevel::ResetExp() {
    experience = 0;
    level = 1;
    pending.Stop();
    waitingForChoice = false;
    // Makes the ticket of a window that is still open stale, so its late callback cannot touch the
    // new run.
    ++choice;
}

float UnitLevel::ExpFill() const {
    const Data::UnitLevels* table = Data::UnitLevels::Instance();
    if (!table) return 1;
    const float from = table->GetExpToLevel(level);
    const float to = table->GetExpToLevel(level + 1);
    // At the top level both thresholds are the last one: the bar is full, not 0/0.
    if (!(to > from)) return 1;
    // Experience can lie beyond the next threshold while several levels are owed, hence the clamp.
    // With thresholds 200 and 300, 250 gives 0.5 and 340 gives 1.
    return std::clamp((experience - from) / (to - from), 0.0f, 1.0f);
}

void UnitLevel::ShowLevelUp() {
    const Data::UnitLevels* table = Data::UnitLevels::Instance();
    if (!table || table->GetLevel(experience) <= level) return;
    // Returning here loses nothing: the experience is kept, and the next call compares it with the
    // level again.
    if (waitingForChoice || pending.IsRunning() || ILevelUpUi::Current().IsActive()) return;
    // A routine needs a live component; an inactive hero levels up once it is back.
    if (!IsActiveAndEnabled()) return;
    PlayerUnit* unit = playerUnit.Get();
    engine::Transform& over = unit ? unit->GetTransform() : GetTransform();
    if (levelUpEffect) IEffectsPool::Current().Show(levelUpEffect, over.Position());
    UI::ITextController& texts = UI::ITextController::Current();
    texts.Show(over, texts.Localize("levelUp"), levelUpColor, 1.0f, 0.0f, 0.0f);
    pending = StartRoutine(LevelUpLater());
}

engine::Routine UnitLevel::LevelUpLater() {
    co_await engine::Wait::RealSeconds(LevelUpDelay);
    // No longer pending: the level-up may go straight on to the next display step.
    pending = engine::RoutineHandle();
    LevelUp();
}

void UnitLevel::LevelUp() {
    const Data::UnitLevels* table = Data::UnitLevels::Instance();
    if (!table || level >= table->MaxLevel()) return;
    ++level;
    PlayerUnit* unit = playerUnit.Get();
    if (unit) {
        const float heal = unit->UnitInfo().AdditionValue(AdditionParamsType::HealOnLevelUp);
        if (heal > 0) unit->Heal(heal, unit, false);
    }
    ILevelUpUi& ui = ILevelUpUi::Current();
    ui.ShowLevel(level);
    ui.ShowExp(ExpFill());
    std::vector<LootRoll::PerkPtr> perks =
        LootRoll::RollPerks(table->LevelUpPerksDrop, unit ? unit->ParamsManager() : nullptr);
    perks.erase(std::remove(perks.begin(), perks.end(), nullptr), perks.end());
    std::string offer;
    for (const auto& perk : perks) offer += (offer.empty() ? "" : ", ") + perk->Name();
    engine::Log::Info("Level up to " + std::to_string(level) + ": perks offered: " +
                      (offer.empty() ? "none" : offer));
    if (perks.empty()) {
        // Nothing to choose: straight on to the next level, if the experience holds one.
        ShowLevelUp();
        return;
    }
    waitingForChoice = true;
    const int ticket = ++choice;
    engine::Handle<UnitLevel> self(this);
    ui.Show(perks, ToUpper(UI::ITextController::Localize("levelUp")), [self, ticket] {
        UnitLevel* l = self.Get();
        if (!l || l->choice != ticket || !l->waitingForChoice) return;
        l->waitingForChoice = false;
        l->ShowLevelUp();
    });
    // A window that did not open (none installed: a headless run) will never call back: the
    // level-ups go on without a choice.
    if (!ui.IsActive() && waitingForChoice && choice == ticket) {
        waitingForChoice = false;
        ShowLevelUp();
    }
}

}  // namespace Game
