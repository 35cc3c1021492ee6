#pragma once
// Places the preset's own rows at once and each wave at its time after the battle starts, on the
// game clock (nothing moves while the game is frozen), one wave a frame at most.

#include <memory>

#include "run_map/EnemiesWavesPreset.h"
#include "run_map/SpawnController.h"
#include "platform/templates/Registry.h"

namespace Game {

class WaveSpawnController final : public SpawnController {
public:
    SF_TYPE_NAME()

    bool endless = false;

    float Time() const { return time; }
    int WaveNum() const { return waveNum; }

protected:
    void StartSpawn() override;
    void Update() override;

private:
    float time = 0;
    int waveNum = 0;
    std::shared_ptr<EnemiesWavesPreset> enemiesWavesPreset;
};

}  // namespace Game
