/*
 * Writes the base colours of the shared materials for the set that matches the current room. Awake
 * sorts the sets, subscribes to the map's room change and applies the first set; after that each
 * change runs Refresh, which picks a set with SetFor and writes it with Set.
 */
#include "run_map/MapColorSwitcher.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "run_map/MapInfo.h"

namespace Game {

namespace {
constexpr const char* kBaseColor = "_BaseColor";
}

void MapColorSwitcher::Set(const LevelSet& set) {
    for (const MaterialColor& entry : set.Colors) {
        if (!entry.Material) continue;
        engine::Color c = entry.Color;
        if (entry.UseMultiply) {
            const engine::Color& m = set.MultiplyColor;
            c = {m.r * c.r, m.g * c.g, m.b * c.b, m.a * c.a};
        }
        entry.Material->SetColor(kBaseColor, c);
    }
}

const LevelSet* MapColorSwitcher::SetFor(int roomId) const {
    if (levelSets.empty()) return nullptr;
    const LevelSet* chosen = nullptr;
    // Relies on the ascending order made in Awake, as a later match replaces an earlier one. With
    // levels 1, 5 and 10, room 7 ends on the set of level 5; room 0 matches none and falls back to
    // the first.
    for (const LevelSet& set : levelSets)
        if (set.Level <= roomId) chosen = &set;
    return chosen ? chosen : &levelSets.front();
}

void MapColorSwitcher::Refresh() {
    const MapInfo* map = engine::FindObjectOfType<MapInfo>(true);
    const int roomId = map ? map->RoomNum() : 0;
    if (const LevelSet* set = SetFor(roomId)) Set(*set);
}

void MapColorSwitcher::Awake() {
    std::stable_sort(levelSets.begin(), levelSets.end(),
                     [](const LevelSet& a, const LevelSet& b) { return a.Level < b.Level; });
    if (levelSets.empty()) {
        engine::Log::Error("MapColorSwitcher on " + GetGameObject().Name() + " has no colour sets");
        return;
    }
    if (MapInfo* map = engine::FindObjectOfType<MapInfo>(true))
        map->OnRoomChange.AddListener(
            engine::Delegate<void(Room*, EnemiesPreset*)>::Bind(this, &MapColorSwitcher::OnRoomChange));
    Set(levelSets.front());
}

void MapColorSwitcher::OnDestroy() {
    if (!levelSets.empty()) Set(levelSets.front());
}

void MapColorSwitcher::Reset() {
    if (currentColor >= 0 && currentColor < static_cast<int>(levelSets.size()))
        Set(levelSets[static_cast<size_t>(currentColor)]);
}

void MapColorSwitcher::FillColor() {
    if (levelSets.empty() || currentColor < 0 ||
        currentColor >= static_cast<int>(levelSets.size()))
        return;
    LevelSet& target = levelSets[static_cast<size_t>(currentColor)];
    target.Colors.clear();
    // Live colours are stored with UseMultiply off, so Set writes them back unchanged by the set's
    // MultiplyColor.
    for (const MaterialColor& entry : levelSets.front().Colors)
        if (entry.Material)
            target.Colors.push_back({entry.Material, entry.Material->GetColor(kBaseColor), false});
}

}  // namespace Game
