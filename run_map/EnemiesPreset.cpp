#include "run_map/EnemiesPreset.h"

#include "run_map/EnemiesWavesPreset.h"
#include "run_map/IEnemyPool.h"

namespace Game {

bool EnemiesPreset::RowsContainBoss(const std::vector<EnemyRow>& rows) {
    for (const EnemyRow& row : rows)
        if (row.EnemyPrefab && IEnemyPool::Current().IsBoss(row.EnemyPrefab)) return true;
    return false;
}

bool EnemiesPreset::ContainBoss() const {
    return RowsContainBoss(Enemies);
}

bool EnemiesWavesPreset::ContainBoss() const {
    if (RowsContainBoss(Enemies)) return true;
    for (const EnemiesWave& wave : Waves)
        if (wave.EnemiesPreset && wave.EnemiesPreset->ContainBoss()) return true;
    return false;
}

}  // namespace Game
