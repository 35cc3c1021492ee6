#pragma once
// The game-over window's list of the run's loot. The window installs itself with SetCurrent;
// until then the default keeps the list, so what a chest gave is still known at the battle's
// end.

#include <memory>
#include <vector>

#include "items/Item.h"

namespace Game {

class IGameOverLoot {
public:
    using ItemPtr = std::shared_ptr<Data::Items::Item>;

    virtual ~IGameOverLoot() = default;
    virtual void AddLoot(const std::vector<ItemPtr>& items) {
        loot.insert(loot.end(), items.begin(), items.end());
    }
    virtual const std::vector<ItemPtr>& Loot() const { return loot; }
    virtual void ClearLoot() { loot.clear(); }

    static IGameOverLoot& Current() {
        static IGameOverLoot none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IGameOverLoot* window) { current_ = window; }

private:
    std::vector<ItemPtr> loot;
    static inline IGameOverLoot* current_ = nullptr;
};

}  // namespace Game
