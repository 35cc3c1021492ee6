#include "run_map/WaveSpawnController.h"

#include "platform/core/Time.h"
#include "run_map/MapInfo.h"

namespace Game {

void WaveSpawnController::StartSpawn() {
    SpawnWave(enemies->Enemies, spawnAnimationOnFirstWave);
    time = 0;
    waveNum = 0;
    enemiesWavesPreset = std::dynamic_pointer_cast<EnemiesWavesPreset>(enemies);
    spawnEnd = !enemiesWavesPreset || enemiesWavesPreset->Waves.empty();
}

void WaveSpawnController::Update() {
    if (spawnEnd || !enemiesWavesPreset) return;
    const auto& waves = enemiesWavesPreset->Waves;
    if (waveNum >= static_cast<int>(waves.size())) return;
    time += engine::Time::DeltaTime();
    const EnemiesWave& wave = waves[static_cast<size_t>(waveNum)];
    if (time < wave.Time) return;
    // A wave without a preset places nobody and counts as placed.
    if (wave.EnemiesPreset) SpawnWave(wave.EnemiesPreset->Enemies, true);
    ++waveNum;
    if (waveNum == static_cast<int>(waves.size())) {
        spawnEnd = true;
        // The last wave may have placed nobody after the room was emptied: no death is left to
        // end the battle, so the map is told.
        if (MapInfo::IsInstanced()) MapInfo::Instance()->OnSpawnEnded();
    }
}

}  // namespace Game
