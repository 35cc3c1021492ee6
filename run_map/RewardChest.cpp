/*
 * Runs a reward chest from the hero's touch to its removal. Open plays the effects, rolls perks
 * for the window, hands out items, and then either hides the chest at once or leaves that to the
 * window's callback. The opened and hidden flags make each of these two stages happen once,
 * whichever path reaches them.
 */
#include "run_map/RewardChest.h"

#include "battle_ui/ITextController.h"
#include "combat/ILevelUpUi.h"
#include "combat/PlayerUnit.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "presentation/CaseType.h"
#include "profile/Inventory.h"
#include "profile/User.h"
#include "run_map/CollectableController.h"
#include "run_map/GameInfo.h"
#include "run_map/IGameOverLoot.h"
#include "run_map/LootRoll.h"

namespace Game::Map {

namespace {
PlayerUnit* RunHero() {
    return GameInfo::IsInstanced() ? GameInfo::Instance()->PlayerUnit() : nullptr;
}
}  // namespace

void RewardChest::Init(std::function<void()> hide, int level) {
    onHide = std::move(hide);
    itemLevel = level;
}

// A count alone offers nothing: with Count 2 and both perk lists empty the result is false, while
// one required perk is enough.
bool RewardChest::OffersPerks() const {
    return perkDrop.Count > 0 && (!perkDrop.RequiredPerks.empty() || !perkDrop.PerksChances.empty());
}

bool RewardChest::GivesItems() const {
    return itemDrop.Count > 0 && !itemDrop.ItemTypeDrops.empty();
}

void RewardChest::OnTriggerEnter(engine::Collider& other) {
    if (opened || other.GetGameObject().Layer() != kHeroLayer) return;
    if (!other.GetGameObject().GetComponentInParent<PlayerUnit>(true)) return;
    Open();
}

void RewardChest::Open() {
    // Several of the hero's colliders may enter in one step: one opening, one loot, one save.
    if (opened) return;
    // Set before any effect or window runs, so a call back into Open from one of them returns at
    // once.
    opened = true;
    PlayOpen();
    bool windowOpened = false;
    if (OffersPerks()) {
        std::vector<PerkPtr> perks = GetPerks();
        if (!perks.empty()) {
            windowOpened = true;
            // The window may outlive the chest, so the callback holds a handle and does nothing
            // once the chest is gone.
            engine::Handle<RewardChest> self(this);
            ILevelUpUi::Current().Show(perks,
                                       Tollvane::ToUpperText(UI::ITextController::Localize(chooseWindowTitle)),
                                       [self] {
                                           if (RewardChest* chest = self.Get()) chest->Hide();
                                       });
        }
    }
    // Items don't wait for the perk choice; they are given while the window is still open.
    if (GivesItems()) GetLoot();
    // No window to wait for (none offered, or the catalogue had no perk left): gone at once.
    if (!windowOpened) Hide();
}

std::vector<RewardChest::PerkPtr> RewardChest::GetPerks() const {
    PlayerUnit* hero = RunHero();
    // Without a hero the roll still runs, with null in place of the hero's parameters.
    std::vector<PerkPtr> perks =
        LootRoll::RollPerks(perkDrop, hero ? hero->ParamsManager() : nullptr, nullptr);
    std::erase(perks, nullptr);
    return perks;
}

std::vector<RewardChest::ItemPtr> RewardChest::GetLoot() {
    std::vector<ItemPtr> items = LootRoll::RollItems(itemDrop, itemLevel);
    std::erase(items, nullptr);
    // An empty roll leaves early, with no save and no word to the game-over window.
    if (items.empty()) return items;
    auto* user = Data::PlayerInfo::User::Current.Get();
    const engine::Vector3 at = GetTransform().Position();
    for (const ItemPtr& item : items) {
        // Without a profile or inventory the item is still dropped and still reported as loot.
        if (user && user->UserInfo.Inventory) user->UserInfo.Inventory->Add(item);
        // A random whole degree turns the forward direction, so items land on a circle of radius
        // 2. A direction of (0.6, 0, 0.8) puts one 1.2 and 1.6 units away along x and z.
        const int degrees = engine::Random::Range(0, 360);
        const engine::Vector3 dir =
            engine::Quaternion::Euler(0, static_cast<float>(degrees), 0) * engine::Vector3::Forward();
        if (CollectableController* drops = CollectableController::Instance())
            drops->Drop("Item", at + dir * kItemDistance, item);
    }
    // Saved once after the loop, so one write covers every item added.
    Data::PlayerInfo::User::Save();
    IGameOverLoot::Current().AddLoot(items);
    return items;
}

void RewardChest::Hide() {
    if (hidden) return;
    hidden = true;
    // Moved out and cleared before the call, so the callback can't be run twice. The chest object
    // is destroyed only after it returns.
    std::function<void()> hide = std::move(onHide);
    onHide = nullptr;
    if (hide) hide();
    engine::Destroy(GetGameObject());
}

void RewardChest::PlayOpen() {
    if (!openAnimation.empty())
        if (auto* animator = GetGameObject().GetComponentInChildren<engine::Animator>(true))
            animator->Play(openAnimation);
    for (const auto& h : openEffects) {
        engine::GameObject* effect = h.Get();
        if (!effect) continue;
        // An inactive effect is switched on; one already active would not react to that, so its
        // particle system is played instead.
        if (!effect->ActiveSelf()) effect->SetActive(true);
        else if (auto* ps = effect->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
}

}  // namespace Game::Map
