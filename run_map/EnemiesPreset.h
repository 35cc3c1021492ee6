#pragma once
// The enemies of one battle, placed relative to the room's size so a preset fits any room:
// x from -1 to 1 spans the width, z the length, both from the centre.

#include <vector>

#include "platform/core/Math.h"
#include "platform/templates/Assets.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

struct EnemyRow {
    engine::Vector3 Position;
    engine::TemplateRef EnemyPrefab;  // a row without one is skipped
};

class EnemiesPreset : public engine::Asset {
public:
    std::vector<EnemyRow> Enemies;

    virtual bool ContainBoss() const;

protected:
    static bool RowsContainBoss(const std::vector<EnemyRow>& rows);
};

}  // namespace Game
