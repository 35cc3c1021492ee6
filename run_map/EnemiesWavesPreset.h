#pragma once
// A preset whose own rows are the first group and whose waves follow at fixed times after the
// battle starts.

#include <memory>
#include <vector>

#include "run_map/EnemiesPreset.h"

namespace Game {

struct EnemiesWave {
    float Time = 0;  // seconds after the start of the battle
    std::shared_ptr<Game::EnemiesPreset> EnemiesPreset;
};

class EnemiesWavesPreset final : public EnemiesPreset {
public:
    std::vector<EnemiesWave> Waves;

    bool ContainBoss() const override;
};

}  // namespace Game
