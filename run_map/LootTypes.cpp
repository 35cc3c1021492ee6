/*
 * Registers the pick-up, falling-spawn and reward-chest types under the names that content uses
 * for them, each with the fields content may set. It holds no state; the registry keeps the
 * result, and a member without a Field line here is not open to content by name.
 */
#include "run_map/LootTypes.h"

#include "platform/templates/Registry.h"
#include "run_map/Buff.h"
#include "run_map/CollectableController.h"
#include "run_map/DropSpawn.h"
#include "run_map/Health.h"
#include "run_map/Item.h"
#include "run_map/RewardChest.h"
#include "run_map/RewardChestSpawner.h"

namespace Game {

// The item drop tables are not registered here; RegisterLootRollTypes does that.
void RegisterLootTypes() {
    using engine::Registry;
    // The three pick-ups below name this type as their base, so Name is listed once here and not
    // repeated in each.
    Registry::Type<CollectableObject>("CollectableObject").Field("Name", &CollectableObject::Name);
    Registry::Type<Collectables::Health>("Collectables.Health")
        .Base<CollectableObject>()
        .Field("healthAmount", &Collectables::Health::healthAmount)
        .Field("overHeal", &Collectables::Health::overHeal);
    // The `item` member has no entry because it is handed over at run time through Show, not
    // authored. The "Collectables." prefix also keeps this name apart from other types called
    // Item.
    Registry::Type<Collectables::Item>("Collectables.Item")
        .Base<CollectableObject>()
        .Field("icon", &Collectables::Item::icon)
        .Field("objectParent", &Collectables::Item::objectParent);
    Registry::Type<Collectables::Buff>("Collectables.Buff")
        .Base<CollectableObject>()
        .Field("buffPreset", &Collectables::Buff::buffPreset)
        .Field("buffTime", &Collectables::Buff::buffTime);
    // One entry of the controller's preload setup, registered as a type of its own so that its
    // Name and Count can be authored.
    Registry::Type<PreloadCollectable>("PreloadCollectable")
        .Field("Name", &PreloadCollectable::Name)
        .Field("Count", &PreloadCollectable::Count);
    Registry::Type<CollectableController>("CollectableController")
        .Field("items", &CollectableController::items)
        .Field("preload", &CollectableController::preload);
    Registry::Type<DropSpawn>("DropSpawn")
        .Field("dropOffSet", &DropSpawn::dropOffSet)
        .Field("dropTime", &DropSpawn::dropTime)
        .Field("unActiveDelay", &DropSpawn::unActiveDelay)
        .Field("spawnEffectPrefab", &DropSpawn::spawnEffectPrefab)
        .Field("dropEffectPrefab", &DropSpawn::dropEffectPrefab);
    // Registered without its C++ namespace, unlike the pick-ups, so content has to say
    // "RewardChest" and not "Map.RewardChest".
    Registry::Type<Map::RewardChest>("RewardChest")
        .Field("perkDrop", &Map::RewardChest::perkDrop)
        .Field("itemDrop", &Map::RewardChest::itemDrop)
        .Field("openAnimation", &Map::RewardChest::openAnimation)
        .Field("openEffects", &Map::RewardChest::openEffects)
        .Field("chooseWindowTitle", &Map::RewardChest::chooseWindowTitle)
        .Field("itemLevel", &Map::RewardChest::itemLevel);
    Registry::Type<RewardChestSpawner>("RewardChestSpawner")
        .Field("chestPoint", &RewardChestSpawner::chestPoint)
        .Field("startAnimation", &RewardChestSpawner::startAnimation)
        .Field("rewardChest", &RewardChestSpawner::rewardChest);
}

}  // namespace Game
