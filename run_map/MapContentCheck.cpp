/*
 * Checks the authored chapters of the run map and returns readable fault lines instead of stopping
 * at the first one. CheckMapContent registers the types, loads each chapter through LoadChecked
 * and passes it to CheckMapLayout. That function goes from the room ranges to the grids, then to
 * the pulls with their enemy presets, and last to backgrounds, timings and loot. The order
 * matters: the grid pass collects which rooms can be read and which sizes occur, and the pull and
 * background checks rely on both.
 */
#include "run_map/MapContentCheck.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "profile/Maps.h"
#include "run_map/EnemiesWavesPreset.h"
#include "run_map/CollectableContentCheck.h"
#include "run_map/MapLayout.h"
#include "run_map/MapTypes.h"
#include "run_map/RoomConstructorSupport.h"
#include "run_map/RoomGrid.h"

namespace Game {

namespace {
// Has no default case, so a compiler can warn when a size is added. A value outside the enum comes
// out as "?".
const char* SizeName(SizeType s) {
    switch (s) {
        case SizeType::Small: return "Small";
        case SizeType::Medium: return "Medium";
        case SizeType::Large: return "Large";
        case SizeType::SuperSmall: return "SuperSmall";
    }
    return "?";
}

bool Finite(float v) {
    return std::isfinite(v);
}

// Positions are fractions of the room's half size, so -1 and 1 are the walls' sides and 1.2 is a
// fault. The height y is not looked at. Rows are counted from 1 in the message.
void CheckRows(const std::vector<EnemyRow>& rows, const std::string& at,
               std::vector<std::string>& faults) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const engine::Vector3& p = rows[i].Position;
        if (!(Finite(p.x) && Finite(p.z) && std::abs(p.x) <= 1 && std::abs(p.z) <= 1))
            faults.push_back(at + " row " + std::to_string(i + 1) +
                             ": Position x and z must lie in -1 .. 1 (the room's half sizes)");
    }
}

// Checks the preset's own rows and, if it is a wave preset, the rows of each wave's preset as
// well. The cast gives null for a plain preset, which ends the check there.
void CheckPreset(const EnemiesPreset& preset, const std::string& where,
                 std::vector<std::string>& faults) {
    CheckRows(preset.Enemies, where + " (preset " + preset.AssetName() + ")", faults);
    const auto* waves = dynamic_cast<const EnemiesWavesPreset*>(&preset);
    if (!waves) return;
    for (size_t w = 0; w < waves->Waves.size(); ++w) {
        const EnemiesWave& wave = waves->Waves[w];
        const std::string at = where + " (preset " + preset.AssetName() + ") wave " +
                               std::to_string(w + 1);
        if (!wave.EnemiesPreset) faults.push_back(at + " has no preset");
        else CheckRows(wave.EnemiesPreset->Enemies, at, faults);
        // Written as a negated valid range, so a NaN time is caught too; 0 is allowed.
        if (!(Finite(wave.Time) && wave.Time >= 0))
            faults.push_back(at + " needs a time of 0 or more seconds");
    }
}

// Loads an asset and turns its load errors into fault lines.
template <class T>
std::shared_ptr<T> LoadChecked(const std::string& path, std::vector<std::string>& faults) {
    // Has to exist before the load, so that the errors logged during it can be read back below as
    // faults.
    engine::LogCapture capture;
    std::shared_ptr<T> asset = engine::Assets::Load<T>(path);
    if (!asset) {
        bool any = false;
        for (const auto& line : capture.Lines())
            if (line.level == engine::LogLevel::Error) {
                faults.push_back(line.text);
                any = true;
            }
        // A load that fails without logging an error still leaves a fault, so a null result is not
        // passed over in silence.
        if (!any) faults.push_back(path + ".json: cannot be loaded");
    }
    return asset;
}
}  // namespace

std::vector<std::string> CheckMapLayout(const MapLayout& layout, const std::string& file) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) { faults.push_back(file + ": " + what); };

    const Data::Maps* maps = Data::Maps::Instance();
    // Stays null for an unknown map; the comparison with the map's room count further down is then
    // skipped.
    const Data::Maps::MapInfo* entry = maps ? maps->Get(layout.mapName) : nullptr;
    if (!entry) fault("map \"" + layout.mapName + "\" is not in the Maps catalogue");

    // Ranges: from room 1 to the map's room count, no gap and no overlap.
    if (layout.rooms.empty()) fault("the map has no room ranges");
    // Sorting pointers leaves the layout in its authored order. The stable sort keeps ranges with
    // the same first room in that order too, so the messages come out the same on each run.
    std::vector<const RoomInfo*> ranges;
    for (const RoomInfo& r : layout.rooms) ranges.push_back(&r);
    std::stable_sort(ranges.begin(), ranges.end(), [](const RoomInfo* a, const RoomInfo* b) {
        return a->FromRoomId < b->FromRoomId;
    });
    if (!ranges.empty() && ranges.front()->FromRoomId < 1)
        fault("range \"" + ranges.front()->Name + "\" starts before room 1");
    int expected = ranges.empty() ? 1 : std::max(1, ranges.front()->FromRoomId);
    if (!ranges.empty() && expected > 1) {
        fault("rooms 1-" + std::to_string(expected - 1) + " are in no range");
        expected = 1;
    }
    // `expected` is the first room not yet covered. For ranges 1-5 and 8-10 it goes from 1 to 6,
    // the second range then reports rooms 6-7 as uncovered, and it ends at 11, which makes 10 the
    // last room.
    for (const RoomInfo* r : ranges) {
        const std::string name = "range \"" + r->Name + "\" (" + std::to_string(r->FromRoomId) +
                                 "-" + std::to_string(r->ToRoomId) + ")";
        if (r->ToRoomId < r->FromRoomId) fault(name + " ends before it starts");
        if (r->FromRoomId > expected)
            fault("rooms " + std::to_string(expected) + "-" + std::to_string(r->FromRoomId - 1) +
                  " are in no range");
        else if (r->FromRoomId < expected)
            fault(name + " overlaps the range before it");
        // The maximum keeps a range lying inside an earlier one from moving the mark back: after
        // 1-10, a range 3-5 leaves it at 11.
        expected = std::max(expected, r->ToRoomId + 1);
    }
    if (entry && !ranges.empty() && expected - 1 != entry->RoomCount)
        fault("the last range ends at room " + std::to_string(expected - 1) +
              ", the map has " + std::to_string(entry->RoomCount) + " rooms");

    // Grids: each read once.
    std::set<std::pair<SizeType, SizeType>> sizes;
    // Names of the grids that parsed; the pull check below uses it to tell whether a pull has a
    // room to build. `sizes` is a set as well, so a missing background is reported once per pair
    // of sizes and not once per room.
    std::set<std::string> readable;
    for (const std::string& name : layout.RoomNames()) {
        const std::optional<std::string> text = engine::Resources::TryLoadText(name + ".grid");
        if (!text) {
            fault("room grid " + name + ".grid does not exist");
            continue;
        }
        std::optional<RoomGrid> grid = RoomGrid::Parse(*text, name + ".grid", faults);
        // Parse was handed the fault list, so no line is added here for a grid it refuses.
        if (!grid) continue;
        readable.insert(name);
        sizes.insert({grid->LengthSize, grid->WidthSize});
        // Any count but 0 is a fault, yet the grid stays in `readable`, since it did parse.
        if (int wrong = grid->UnshapedWater())
            faults.push_back(name + ".grid: " + std::to_string(wrong) +
                             " water blocks do not match their neighbours (run room_grid fix)");
    }

    for (const RoomInfo& r : layout.rooms) {
        const std::string name = "range \"" + r.Name + "\"";
        if (r.RoomsPull.empty()) fault(name + " has no room pull");
        for (size_t p = 0; p < r.RoomsPull.size(); ++p) {
            const RoomPull& pull = r.RoomsPull[p];
            const std::string at = name + " pull " + std::to_string(p + 1);
            // One readable room is enough for a pull.
            if (pull.Rooms.empty()) fault(at + " has no rooms");
            else if (std::none_of(pull.Rooms.begin(), pull.Rooms.end(),
                                  [&](const std::string& n) { return readable.count(n) > 0; }))
                fault(at + " has no room that can be built");
            for (const auto& preset : pull.EnemiesPull) {
                // CheckPreset writes to the list directly and not through `fault`, so the file
                // name is put in front here.
                if (!preset) fault(at + " names no enemy preset");
                else CheckPreset(*preset, file + ": " + at, faults);
            }
        }
        if (!(Finite(r.ExpMultiply) && r.ExpMultiply >= 0))
            fault(name + ": ExpMultiply must be a number of 0 or more");
        if (!(Finite(r.EnemiesDropMoney) && r.EnemiesDropMoney >= 0))
            fault(name + ": EnemiesDropMoney must be a number of 0 or more");
        for (const auto& v : r.Difficulty.paramsMultiply)
            if (!Finite(v.Value)) fault(name + ": a difficulty multiplier is not a number");
        for (float c : r.Difficulty.polynomialCoefs)
            if (!Finite(c)) fault(name + ": a difficulty coefficient is not a number");
        // Each chance is judged alone; their sum is not checked.
        for (const RoomReward& reward : r.Reward)
            if (!(Finite(reward.Chance) && reward.Chance >= 0))
                fault(name + ": a reward's Chance must be 0 or more");
    }

    const RoomConstructorSupport* support = RoomConstructorSupport::Instance();
    if (!support) {
        fault("the visual sets (RoomConstructorSupport) cannot be loaded");
    } else {
        // Holds the sizes of readable grids only, so a broken grid does not bring a background
        // fault with it.
        for (const auto& [length, width] : sizes)
            if (!support->GetBackGround(length, width, layout.mapName))
                fault(std::string("no background for rooms of length ") + SizeName(length) +
                      " and width " + SizeName(width) + " in the visual set of " +
                      layout.mapName);
    }
    if (layout.levelSets.empty()) fault("the map has no colour set");
    // Both ends are allowed, so 0 passes; NaN and infinity fail.
    auto time = [&](float t, const char* field) {
        if (!(Finite(t) && t >= 0 && t <= 10))
            fault(std::string(field) + " must lie in 0 .. 10 seconds");
    };
    time(layout.teleportationHideTime, "teleportationHideTime");
    time(layout.teleportationShowTime, "teleportationShowTime");
    // The largest room with its walls is under 30 units across.
    if (!(Finite(layout.roomSpacing) && layout.roomSpacing >= 40))
        fault("roomSpacing must be 40 or more, so rooms built apart never touch");
    // The file name is passed in and the returned lines are taken over unchanged, without the
    // prefix that `fault` would add.
    for (auto& f : CheckChapterLoot(layout.spawnAnimator, layout.rewardChestSpawner, file))
        faults.push_back(std::move(f));
    return faults;
}

std::vector<std::string> CheckMapContent() {
    // Comes before the first load, so that the registry knows the map types when the chapters are
    // read.
    RegisterRunMapTypes();
    std::vector<std::string> faults;
    if (!RoomConstructorSupport::Instance())
        faults.push_back(RoomConstructorSupport::AssetPath() + ".json: cannot be loaded");
    for (const std::string& file : engine::Resources::List("Map/Chapters", ".json")) {
        // Cuts off the five characters of ".json", as LoadChecked takes the path without them:
        // "Map/Chapters/A.json" becomes "Map/Chapters/A".
        std::string path = file.substr(0, file.size() - 5);
        std::shared_ptr<MapLayout> layout = LoadChecked<MapLayout>(path, faults);
        // LoadChecked has already added the reason, so the loop just moves on to the next chapter.
        if (!layout) continue;
        for (auto& f : CheckMapLayout(*layout, file)) faults.push_back(std::move(f));
    }
    for (auto& f : CheckCollectableContent()) faults.push_back(std::move(f));
    return faults;
}

}  // namespace Game
