/*
 * Tracks cleared rooms per map and chooses the map to play next. names and progress are parallel
 * arrays matched by position; stored data may give them different lengths, so Get reads only the
 * common part and Set evens them out. Map names are looked up in a shared read-only catalogue,
 * while the record may hold names that it lacks. ApplyRunEnd ties these together: it finds the
 * map, records the result and moves on when the map is finished.
 */
#include "profile/MapProgress.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "profile/RecordFormatError.h"
#include "profile/StoredLists.h"

namespace Data::PlayerInfo {

MapProgress::MapProgress() : MapProgress(Maps::SharedInstance()) {}

MapProgress::MapProgress(std::shared_ptr<const Maps> catalogue) : catalogue_(std::move(catalogue)) {
    // Reads the member, because the parameter has already been moved from.
    if (catalogue_ && !catalogue_->MapInfos.empty()) currentMap = catalogue_->MapInfos.front().Name;
}

int MapProgress::Get(const std::string& map) const {
    if (!names || !progress) return 0;
    const size_t n = std::min(names->size(), progress->size());
    for (size_t i = 0; i < n; ++i)
        if ((*names)[i] == map) return std::max((*progress)[i], 0);
    return 0;
}

void MapProgress::Set(const std::string& map, int value) {
    value = std::max(value, 0);
    // Without names, stored progress numbers belong to no map, so both arrays start afresh.
    if (!names || names->empty()) {
        names = std::vector<std::string>{map};
        progress = std::vector<int>{value};
        return;
    }
    if (!progress) progress.emplace();
    auto it = std::find(names->begin(), names->end(), map);
    if (it == names->end()) {
        names->push_back(map);
        // Evens out the lengths so that the last slot belongs to the new map: with 3 names and 1
        // number, two zeros are added and the last one takes the value.
        progress->resize(names->size(), 0);
        progress->back() = value;
        return;
    }
    progress->resize(names->size(), 0);
    int& entry = (*progress)[static_cast<size_t>(it - names->begin())];
    entry = std::max(entry, value);
}

void MapProgress::CurrentMap(const std::string& name) {
    if (catalogue_ && catalogue_->Get(name)) currentMap = name;
}

// The fallback leaves currentMap unchanged, so a name the catalogue lacks is still saved.
const Maps::MapInfo* MapProgress::CurrentMapInfo() const {
    if (!catalogue_) return nullptr;
    if (const auto* map = catalogue_->Get(currentMap)) return map;
    const auto* first = catalogue_->Get(1);
    if (first && !loggedMissing_) {
        loggedMissing_ = true;
        engine::Log::Warning("map progress: the current map \"" + currentMap +
                             "\" is not in the catalogue; playing \"" + first->Name + "\"");
    }
    return first;
}

void MapProgress::ApplyRunEnd(int roomId) {
    const Maps::MapInfo* map = CurrentMapInfo();
    if (!map) return;
    // Reaching a room means the ones before it are cleared: room 5 gives 4, and a map of 10 rooms
    // is finished on reaching room 11.
    const int cleared = roomId > 0 ? roomId - 1 : 0;
    // The map played is the one credited, also when the stored name was lost.
    const std::string name = map->Name;
    const int roomCount = map->RoomCount;
    Set(name, cleared);
    // Tests this run and not the recorded best, so a short run on a map finished earlier does not
    // move the player on.
    if (cleared < roomCount) return;
    if (const auto* next = catalogue_->Next(name)) currentMap = next->Name;
}

bool MapProgress::IsOpen(const Maps::MapInfo& map) const {
    if (map.RequirementMap.empty()) return true;
    // A required map that the catalogue does not hold keeps this one closed.
    const Maps::MapInfo* required = catalogue_ ? catalogue_->Get(map.RequirementMap) : nullptr;
    return required && Get(required->Name) >= required->RoomCount;
}

int MapProgress::TotalProgress() const {
    if (!catalogue_) return 0;
    // Summed in a wider type and then capped, so large values cannot overflow the int.
    long long sum = 0;
    for (const auto& m : catalogue_->MapInfos) sum += Get(m.Name);
    return static_cast<int>(std::min<long long>(sum, INT32_MAX));
}

void MapProgress::SetValues(const StoredInfo& other) {
    const auto* o = dynamic_cast<const MapProgress*>(&other);
    if (!o) return;
    names = o->names;
    progress = o->progress;
    currentMap = o->currentMap;
    // The new record may name another lost map, which deserves its own warning. The catalogue
    // stays this object's own.
    loggedMissing_ = false;
    CheckFields();
    RaiseChanged();
}


std::string MapProgress::SerializedData() const {
    engine::Json j;
    j["names"] = OrNull(names);
    j["progress"] = OrNull(progress);
    j["currentMap"] = currentMap;
    j["CurrentMap"] = currentMap;
    // A name that is not UTF-8 can only come from code; it must not stop the save.
    return j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::unique_ptr<UserInfo::StoredInfo> MapProgress::FromJson(const engine::Json& j) const {
    if (!j.is_object()) throw RecordFormatError("the map progress record is not a JSON object");
    auto r = std::make_unique<MapProgress>(catalogue_);
    r->names = ReadNames(j, "names");
    r->progress = ReadInts(j, "progress");
    // The raw name comes first and the checked one replaces it only when the catalogue holds it;
    // the lost name therefore survives the reading.
    if (auto raw = ReadText(j, "currentMap")) r->currentMap = *raw;
    if (auto checked = ReadText(j, "CurrentMap")) r->CurrentMap(*checked);
    return r;
}

}  // namespace Data::PlayerInfo
