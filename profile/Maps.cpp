/*
 * Looks up maps in the loaded list and checks that list for content errors. The order of MapInfos
 * matters: it gives the indexes, which count from 1, and decides which map Next picks.
 * RequirementMap links maps by name, and Faults follows these links to make sure each map can be
 * opened. OnLoaded runs the check, and RegisterMapTypes binds the field names of the data to the
 * members.
 */
#include "profile/Maps.h"

#include <set>

#include "items/Skins.h"
#include "platform/core/Resources.h"
#include "platform/templates/Registry.h"

namespace Data {

// The pointer leads into MapInfos, so it holds only as long as that vector is not changed.
const Maps::MapInfo* Maps::Get(const std::string& name) const {
    for (const auto& m : MapInfos)
        if (m.Name == name) return &m;
    return nullptr;
}

// Get(1) is MapInfos[0]; 0, negative numbers and anything past the size give null.
const Maps::MapInfo* Maps::Get(int index) const {
    if (index < 1 || static_cast<size_t>(index) > MapInfos.size()) return nullptr;
    return &MapInfos[static_cast<size_t>(index - 1)];
}

// An unknown name also gives 1, the index of the first map, so the result does not tell whether
// the name exists.
int Maps::GetIndex(const std::string& name) const {
    for (size_t i = 0; i < MapInfos.size(); ++i)
        if (MapInfos[i].Name == name) return static_cast<int>(i) + 1;
    return 1;
}

// When several maps require the same one, the earliest in the list wins.
const Maps::MapInfo* Maps::Next(const std::string& name) const {
    for (const auto& m : MapInfos)
        if (m.RequirementMap == name) return &m;
    return nullptr;
}

// Gathers the faults of the whole list instead of stopping at the first, so one load shows
// everything to correct.
std::vector<std::string> Maps::Faults() const {
    std::vector<std::string> faults;
    if (MapInfos.empty()) faults.push_back("MapInfos is empty: the game needs at least one map");
    // Both sets live across the loop over the maps, so a reward ID must be unique among all maps
    // and not just within its own.
    std::set<std::string> names, rewardIds;
    for (size_t i = 0; i < MapInfos.size(); ++i) {
        const MapInfo& m = MapInfos[i];
        const std::string at = "MapInfos[" + std::to_string(i) + "] (" + m.Name + ")";
        if (m.Name.empty()) faults.push_back(at + ": Name is empty");
        else if (!names.insert(m.Name).second)
            faults.push_back(at + ": Name \"" + m.Name + "\" is used twice");
        if (m.Scene.empty()) faults.push_back(at + ": Scene is empty");
        if (m.RoomCount < 1) faults.push_back(at + ": RoomCount must be at least 1");
        if (!m.RequirementMap.empty()) {
            if (m.RequirementMap == m.Name)
                faults.push_back(at + ": RequirementMap names the map itself");
            else if (!Get(m.RequirementMap))
                faults.push_back(at + ": RequirementMap \"" + m.RequirementMap +
                                 "\" names no map");
        }
        for (size_t r = 0; r < m.Rewards.size(); ++r) {
            const MapReward& reward = m.Rewards[r];
            const std::string rat = at + ".Rewards[" + std::to_string(r) + "]";
            if (reward.ID.empty()) faults.push_back(rat + ": ID is empty");
            else if (!rewardIds.insert(reward.ID).second)
                faults.push_back(rat + ": ID \"" + reward.ID + "\" is used twice");
            if (reward.Level < 1 || reward.Level > m.RoomCount)
                faults.push_back(rat + ": Level must lie in 1 .. RoomCount");
            for (size_t p = 0; p < reward.Money.size(); ++p) {
                const Price& price = reward.Money[p];
                // The unsigned cast turns a negative type into a huge number, so one comparison
                // covers both ends of the range.
                const auto type = static_cast<size_t>(price.Type);
                if (type >= PlayerInfo::WalletInfo::Count || price.Value < 0)
                    faults.push_back(rat + ".Money[" + std::to_string(p) +
                                     "]: needs a money type of the wallet and a value of 0 or more");
            }
        }
    }
    // A chain of requirements that loops never reaches a map without one: those maps never open.
    for (size_t i = 0; i < MapInfos.size(); ++i) {
        const MapInfo* m = &MapInfos[i];
        size_t steps = 0;
        // A chain without a loop takes at most as many steps as there are maps, so one step more
        // proves a loop: with 3 maps, the fourth step does. A map that merely leads into a loop is
        // reported too.
        while (m && !m->RequirementMap.empty() && steps <= MapInfos.size()) {
            m = Get(m->RequirementMap);
            ++steps;
        }
        // A null m means that the chain ended at an unknown name, which the first pass has already
        // reported.
        if (m && steps > MapInfos.size())
            faults.push_back("MapInfos[" + std::to_string(i) + "] (" + MapInfos[i].Name +
                             "): its RequirementMap chain loops, so it never opens");
    }
    // A new player's progress starts on the first map, so that one has to be open from the
    // beginning.
    if (!MapInfos.empty() && !MapInfos.front().RequirementMap.empty())
        faults.push_back("MapInfos[0] (" + MapInfos.front().Name +
                         "): the first map must have no RequirementMap, or no map ever opens");
    return faults;
}

void Maps::OnLoaded() {
    engine::ThrowContentFaults(AssetName(), Faults());
}

void RegisterMapTypes() {
    using engine::Registry;
    // Registration goes from the inside out: rewards contain prices, maps contain rewards, and the
    // list contains maps.
    RegisterProgressionTypes();  // Price
    Registry::Type<Maps::MapReward>("Maps.MapReward")
        .Field("ID", &Maps::MapReward::ID)
        .Field("Level", &Maps::MapReward::Level)
        .Field("Money", &Maps::MapReward::Money);
    Registry::Type<Maps::MapInfo>("Maps.MapInfo")
        .Field("Name", &Maps::MapInfo::Name)
        .Field("Scene", &Maps::MapInfo::Scene)
        .Field("RoomCount", &Maps::MapInfo::RoomCount)
        .Field("RequirementMap", &Maps::MapInfo::RequirementMap)
        .Field("Rewards", &Maps::MapInfo::Rewards);
    Registry::Type<Maps>("Maps").Field("MapInfos", &Maps::MapInfos);
}

}  // namespace Data
