#pragma once
// The pick-ups of the battle: one pool per name, kept across scene loads and never destroyed in
// play. Drop shows one, Return takes it back; the map's room end pulls every pick-up to the
// hero, a room change collects them, the end of a battle clears them.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "platform/templates/TemplateRef.h"
#include "run_map/CollectableObject.h"

namespace Game {

class MapInfo;
class PlayerUnit;
class Room;
class EnemiesPreset;

// Idle instances made before the first battle, so a drop finds one ready.
struct PreloadCollectable {
    std::string Name;
    int Count = 0;
};

class CollectableController : public Default::SingletonBehaviour<CollectableController> {
public:
    SF_TYPE_NAME()
    bool Destroyable() const override { return false; }

    using Pool = std::vector<engine::Handle<CollectableObject>>;

    // Templates by their CollectableObject's Name; the first of a name is used.
    std::vector<engine::TemplateOf<CollectableObject>> items;
    std::vector<PreloadCollectable> preload;

    // An idle instance of the name, or a new one; shown at the position. None (and nothing
    // shown) when no template has that name.
    CollectableObject* Drop(std::string_view name, engine::Vector3 position,
                            const CollectableObject::ItemPtr& item = nullptr);
    // Back to the idle list of its name and switched off. An instance already idle stays as it
    // is: two returns must not hand one object to two later drops.
    void Return(CollectableObject& obj);
    // Every pick-up on the floor back to its pool, unused.
    void Clear();
    // Every pick-up on the floor collected for the run's hero (cleared when there is none).
    void CollectAll();
    // Every pick-up on the floor flies to the hero.
    void MoveToPlayer(PlayerUnit& hero);
    // Makes the idle instances listed in preload.
    void Preload();

    // The battle's end clears the floor: nothing when no controller was ever made.
    static void ClearCollectables();
    // The map's room events drive the pick-ups and the room's reward: a room change collects
    // what lies about, the room's last kill pulls it to the hero and then offers the reward
    // (a chest, or the portal at once). Safe to call again for the same map.
    static void WireToMap(MapInfo& map);

    const Pool& Active() const { return active; }
    // Idle instances of the name; none before its first return or preload.
    const Pool* Idle(std::string_view name) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const engine::TemplateOf<CollectableObject>* TemplateFor(std::string_view name) const;
    CollectableObject* Create(const engine::TemplateOf<CollectableObject>& source);
    void SceneChanged(const std::string& previous, const std::string& next);
    void RoomChanged(Room* room, EnemiesPreset* enemies);
    void PullToHero();

    std::map<std::string, Pool, std::less<>> pull;
    Pool active;
    bool listening = false;
};

}  // namespace Game
