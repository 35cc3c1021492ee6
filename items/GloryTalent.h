#pragma once

#include "items/BaseTalent.h"

namespace Data {

// No parameters: owning it grants a perk choice at the start of each battle.
class GloryTalent final : public BaseTalent {
public:
    static constexpr const char* Id = "GloryTalent";

    void Add(Game::UnitInfo&, int) const override {}
    void Remove(Game::UnitInfo&, int) const override {}
};

}  // namespace Data
