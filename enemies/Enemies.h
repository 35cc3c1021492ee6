#pragma once
// The catalogue of enemy templates with their headline numbers, kept for the editor: nothing in
// the battle reads it.

#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonAsset.h"
#include "enemies/BaseEnemy.h"
#include "platform/templates/TemplateRef.h"

namespace Data {

struct EnemyInfo {
    std::string Name;
    engine::TemplateOf<Game::BaseEnemy> Object;
    float Damage = 0;
    float Speed = 0;
    float Health = 0;
};

class Enemies final : public Default::SingletonAsset<Enemies> {
public:
    std::vector<EnemyInfo> enemies;

    // The first row of that name (exact, case-sensitive), or none.
    const EnemyInfo* GetEnemy(std::string_view name) const;

    void OnLoaded() override;
};

}  // namespace Data
