/*
 * Places a reward chest on a stand and shows both, keeping only a handle to the chest, which may
 * remove itself after opening. Clear is the other way out, for a chest that was left behind.
 */
#include "run_map/RewardChestSpawner.h"

#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"

namespace Game {

void RewardChestSpawner::Show(engine::Vector3 position, Map::RewardChest& chest) {
    rewardChest = &chest;
    GetTransform().SetPosition(position);
    engine::Transform* point = chestPoint.Get();
    engine::Transform& t = chest.GetTransform();
    t.SetParent(point ? point : &GetTransform(), false);
    // Zeroed after attaching, so the chest sits exactly at its point wherever it was built.
    t.SetLocalPosition({});
    t.SetLocalRotation(engine::Quaternion::Identity());
    GetGameObject().SetActive(true);
    chest.GetGameObject().SetActive(true);
    // The stand's own animator: the chest under it may carry one too.
    if (!startAnimation.empty())
        if (auto* animator = GetGameObject().GetComponent<engine::Animator>())
            animator->Play(startAnimation);
}

void RewardChestSpawner::PlayChestOpen() {
    // Plays the look only; the chest does not count as opened and gives nothing.
    if (Map::RewardChest* chest = Chest()) chest->PlayOpen();
}

void RewardChestSpawner::Clear() {
    if (Map::RewardChest* chest = rewardChest.Get()) {
        // Dropped first, so removing the chest can't trigger its callback.
        chest->onHide = nullptr;
        engine::Destroy(chest->GetGameObject());
    }
    rewardChest = nullptr;
    GetGameObject().SetActive(false);
}

Map::RewardChest* RewardChestSpawner::Chest() const {
    Map::RewardChest* chest = rewardChest.Get();
    // A hidden chest may still resolve until its destruction takes effect, so the flag is checked
    // too.
    return chest && !chest->Hidden() ? chest : nullptr;
}

}  // namespace Game
