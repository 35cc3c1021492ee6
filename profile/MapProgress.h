#pragma once
// Per map, the deepest room count cleared, and the map the play button starts. Both arrays stay
// absent until the first progress is recorded.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/Maps.h"
#include "profile/UserInfo.h"

namespace Data::PlayerInfo {

class MapProgress final : public UserInfo::StoredInfo {
public:
    // The catalogue that names the maps; the shipped one by default. Without a catalogue (or
    // with an empty one) the current map is empty and no name is accepted as current.
    MapProgress();
    explicit MapProgress(std::shared_ptr<const Maps> catalogue);

    std::optional<std::vector<std::string>> names;
    std::optional<std::vector<int>> progress;
    // Set raw on reading: a name the catalogue has lost stays stored.
    std::string currentMap;

    // Cleared rooms of the map; 0 when not recorded (and never below 0).
    int Get(const std::string& map) const;
    // Progress never decreases and is never below 0. Raises no event and saves nothing.
    void Set(const std::string& map, int value);

    const std::string& CurrentMap() const { return currentMap; }
    // Accepts only a name the catalogue holds; any other leaves the current map as it is.
    void CurrentMap(const std::string& name);
    // The map to play: the current one, or the catalogue's first when the current one is gone
    // (logged once). None only without maps.
    const Maps::MapInfo* CurrentMapInfo() const;

    // End of a run that reached room `roomId` (rooms count from 1): the progress is raised and a
    // finished map hands over to the first map that requires it.
    void ApplyRunEnd(int roomId);
    // A map is open when it needs no map, or the map it needs is finished.
    bool IsOpen(const Maps::MapInfo& map) const;

    // The sum of the progress over the catalogue's maps.
    int TotalProgress() const;

    const std::shared_ptr<const Maps>& Catalogue() const { return catalogue_; }

    std::string Key() const override { return "maps"; }
    using StoredInfo::SetValues;
    void SetValues(const StoredInfo& other) override;
    std::string SerializedData() const override;
    void CheckFields() override {}

protected:
    std::unique_ptr<StoredInfo> FromJson(const engine::Json& json) const override;

private:
    std::shared_ptr<const Maps> catalogue_;
    mutable bool loggedMissing_ = false;
};

}  // namespace Data::PlayerInfo
