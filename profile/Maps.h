#pragma once
// The chapters of the game in display order. Each map names the map that must be finished
// before it opens; progress on a map counts cleared rooms.

#include <string>
#include <vector>

#include "core/SingletonAsset.h"
#include "profile/WalletInfo.h"

namespace Data {

class Maps final : public Default::SingletonAsset<Maps> {
public:
    using Price = PlayerInfo::WalletInfo::Price;

    struct MapReward {
        std::string ID;  // unique over the catalogue: the market register keys claims by it
        int Level = 0;   // room progress needed
        std::vector<Price> Money;
    };

    struct MapInfo {
        std::string Name;  // id and localisation key
        std::string Scene;
        int RoomCount = 0;  // progress equal to it finishes the map
        std::string RequirementMap;  // empty for a map open from the start
        std::vector<MapReward> Rewards;
    };

    std::vector<MapInfo> MapInfos;

    // The first map of that name; none when absent.
    const MapInfo* Get(const std::string& name) const;
    // 1-based; none outside 1 .. number of maps.
    const MapInfo* Get(int index) const;
    // 1-based position; 1 for a name the catalogue does not hold.
    int GetIndex(const std::string& name) const;
    // The map following `name` in the chain: the first whose RequirementMap is that name.
    const MapInfo* Next(const std::string& name) const;

    // Everything that would break play, one line per fault; empty when the catalogue is sound.
    std::vector<std::string> Faults() const;
    // Rejects a catalogue with faults, naming all of them.
    void OnLoaded() override;
};

// Registers the map catalogue (and the wallet's Price) with the content registry.
void RegisterMapTypes();

}  // namespace Data
