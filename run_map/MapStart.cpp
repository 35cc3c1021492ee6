/*
 * Begin builds the map first, then the hero, gives the hero to GameInfo, and has the map enter its
 * room last, since the steps before it set up what that entry relies on. Play can then start
 * battles on the same pair. One start at a time sits in a static slot, which a successful Begin
 * replaces and End empties.
 */
#include "run_map/MapStart.h"

#include <memory>

#include "combat/HeroUnitInfo.h"
#include "combat/PlayerUnit.h"
#include "platform/core/Log.h"
#include "platform/templates/Assets.h"
#include "profile/MapProgress.h"
#include "profile/User.h"
#include "run_map/CollectableController.h"
#include "run_map/GameInfo.h"
#include "run_map/MapInfo.h"
#include "run_map/MapLayout.h"

namespace Game {

namespace {
std::unique_ptr<MapStart>& Slot() {
    static std::unique_ptr<MapStart> current;
    return current;
}
}  // namespace

int MapStart::SavedProgress(const std::string& mapName) {
    const auto* user = Data::PlayerInfo::User::Current.Get();
    if (!user || !user->UserInfo.Maps) return 0;
    return user->UserInfo.Maps->Get(mapName);
}

MapStart* MapStart::Begin(const std::string& mapName,
                          std::function<engine::Vector3()> moveDirection) {
    auto layout = engine::Assets::Load<MapLayout>(MapLayout::ContentPath(mapName));
    if (!layout) {
        engine::Log::Error("map " + mapName + " has no chapter to build");
        return nullptr;
    }
    MapInfo* map = layout->Build();
    // Returning here leaves the slot untouched, so an earlier start stays current after a failed
    // build.
    if (!map) return nullptr;
    auto start = std::make_unique<MapStart>();
    start->map = map;
    start->steer = std::move(moveDirection);
    PlayerUnit& hero = PlayerUnit::Create();
    start->hero = &hero;
    hero.Init(MakeUnitInfoFromProfile(), start->steer);
    GameInfo::Instance()->Init(&hero);
    // Before the first room is entered, so its change already collects.
    CollectableController::WireToMap(*map);
    map->Init(SavedProgress(mapName));
    Slot() = std::move(start);
    return Slot().get();
}

MapStart* MapStart::Current() {
    return Slot().get();
}

void MapStart::End() {
    Slot().reset();
}

void MapStart::Play() {
    MapInfo* m = map.Get();
    PlayerUnit* h = hero.Get();
    // The handles don't own the map or hero, so both are looked up again on each Play.
    if (!m || !h || m->Finished()) return;
    // Uses the steering kept from Begin, with the profile's values as they are now.
    h->Init(MakeUnitInfoFromProfile(), steer);
    GameInfo::Instance()->GameStart();
    m->SpawnEnemies();
}

}  // namespace Game
