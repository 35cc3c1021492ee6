#pragma once
// A cleared room's reward: a chest that opens when the hero walks into it, offers perks in the
// perk window and scatters items round itself (already in the inventory and saved), then hides
// and calls back (the map opens its portal). It opens once, however many of the hero's colliders
// touch it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/PerksDropParams.h"
#include "perks/BasePerk.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "run_map/ItemDropParams.h"

namespace Data::Items {
class Item;
}

namespace engine {
class Collider;
}

namespace Game::Map {

class RewardChest final : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    using PerkPtr = std::shared_ptr<Data::Perks::BasePerk>;
    using ItemPtr = std::shared_ptr<Data::Items::Item>;

    // The hero's colliders.
    static constexpr int kHeroLayer = 8;
    // How far from the chest its items land.
    static constexpr float kItemDistance = 2;

    Data::PerksDropParams perkDrop;
    ItemDropParams itemDrop;
    // The animator state played when the chest opens.
    std::string openAnimation;
    // Switched on (played) when the chest opens.
    std::vector<engine::Handle<engine::GameObject>> openEffects;
    // Translation key of the perk window's title.
    std::string chooseWindowTitle;
    std::function<void()> onHide;
    int itemLevel = 1;

    void Init(std::function<void()> hide, int level);
    // Once per chest.
    void Open();
    // The offer without empty entries (the catalogue may run dry).
    std::vector<PerkPtr> GetPerks() const;
    // Items rolled, put into the inventory and dropped round the chest; the profile is saved and
    // the game-over window told.
    std::vector<ItemPtr> GetLoot();
    // Calls back once, then the chest goes.
    void Hide();
    void PlayOpen();

    bool Opened() const { return opened; }
    bool Hidden() const { return hidden; }
    bool OffersPerks() const;
    bool GivesItems() const;

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool opened = false;
    bool hidden = false;
};

}  // namespace Game::Map
