#include "app/bot/BotGoals.h"

#include "run_map/MapInfo.h"
#include "run_map/NextRoomPortal.h"

namespace bot {

void BotGoals::Add(std::string name, Finder where) {
    goals.push_back({std::move(name), std::move(where)});
}

std::optional<BotGoals::Goal> BotGoals::Next(engine::Vector3 hero) const {
    for (const Entry& e : goals)
        if (std::optional<engine::Vector3> p = e.where(hero)) return Goal{e.name, *p};
    return std::nullopt;
}

void RegisterDefaultGoals(BotGoals& goals) {
    // Pieces that leave something to walk up to after a battle go here, before the portal.
    goals.Add("portal", [](engine::Vector3) -> std::optional<engine::Vector3> {
        if (!Game::MapInfo::IsInstanced()) return std::nullopt;
        const Game::MapInfo* map = Game::MapInfo::Instance();
        const Game::NextRoomPortal* portal = map ? map->Portal() : nullptr;
        if (!portal || !portal->IsOpen() || !portal->GetGameObject().ActiveInHierarchy())
            return std::nullopt;
        return portal->GetTransform().Position();
    });
}

}  // namespace bot
