#pragma once
// The perk offer of a level-up. The loot rolls install themselves with SetCurrent; until then the
// offer is empty, and an empty offer skips the choice window.

#include <memory>
#include <vector>

#include "items/PerksDropParams.h"
#include "perks/BasePerk.h"

namespace Game {

class ParamsManager;

class IPerkRoller {
public:
    using PerkPtr = std::shared_ptr<Data::Perks::BasePerk>;

    virtual ~IPerkRoller() = default;
    // The perks offered to that unit; entries may be none when the catalogue runs dry.
    virtual std::vector<PerkPtr> RollPerks(const Data::PerksDropParams& /*params*/,
                                           ParamsManager* /*paramsManager*/) {
        return {};
    }

    static IPerkRoller& Current() {
        static IPerkRoller none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IPerkRoller* roller) { current_ = roller; }

private:
    static inline IPerkRoller* current_ = nullptr;
};

}  // namespace Game
