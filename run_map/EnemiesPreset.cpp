#include "run_map/EnemiesPreset.h"

#include "enemies/BaseEnemy.h"
#include "run_map/EnemiesWavesPreset.h"

namespace Game {

namespace {
bool IsBoss(const engine::TemplateRef& enemy) {
    if (!enemy || !enemy.HasPrototype()) return false;
    const auto* unit = enemy.Prototype().GetComponent<BaseEnemy>();
    return unit && unit->IsBoss();
}
}  // namespace

bool EnemiesPreset::RowsContainBoss(const std::vector<EnemyRow>& rows) {
    for (const EnemyRow& row : rows)
        if (IsBoss(row.EnemyPrefab)) return true;
    return false;
}

bool EnemiesPreset::ContainBoss() const {
    return RowsContainBoss(Enemies);
}

bool EnemiesWavesPreset::ContainBoss() const {
    if (RowsContainBoss(Enemies)) return true;
    // A wave places only its preset's own rows, so only those count; asking the preset itself
    // would also walk round a preset that names itself as a wave.
    for (const EnemiesWave& wave : Waves)
        if (wave.EnemiesPreset && RowsContainBoss(wave.EnemiesPreset->Enemies)) return true;
    return false;
}

}  // namespace Game
