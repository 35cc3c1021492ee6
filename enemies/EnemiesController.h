#pragma once
// The enemy pool: instances per template, kept across scene loads, handed out inactive and
// never destroyed in play. Each pooled enemy's start and death are relayed as two events, which
// the run state listens to.

#include <span>
#include <utility>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "enemies/BaseEnemy.h"
#include "platform/core/Event.h"
#include "platform/scene/Object.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

// One row of the battle start's warm-up: make sure Count instances of Enemy exist.
struct PreloadEnemy {
    engine::TemplateOf<BaseEnemy> Enemy;
    int Count = 0;
};

class EnemiesController : public Default::SingletonBehaviour<EnemiesController> {
public:
    const char* TypeName() const override { return "EnemiesController"; }
    bool Destroyable() const override { return false; }

    engine::Event<Game::Destroyable*> OnEnemyInit;
    // (the dead unit, the unit credited with the kill or none)
    engine::Event<Game::Destroyable*, Game::Destroyable*> OnEnemyDie;

    using List = std::vector<engine::Handle<BaseEnemy>>;

    // A free instance of the template (inactive), or a new one (active) when all are in use;
    // none for a template without a BaseEnemy on its root. Place it, then call its Init.
    BaseEnemy* Get(const engine::TemplateRef& enemyTemplate);
    void Preload(std::span<const PreloadEnemy> rows);
    // Drops destroyed entries and switches every other instance off.
    void RemoveAll();

    // The instances of a template in creation order; none before its first Get or Preload.
    const List* Instances(const engine::TemplateRef& enemyTemplate) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    List& ListFor(const engine::TemplateRef& enemyTemplate);
    BaseEnemy* Create(const engine::TemplateRef& enemyTemplate, List& list);
    void RelayInit(Game::Destroyable* enemy);
    void RelayDie(Game::Destroyable* enemy, Game::Destroyable* from);
    void SceneChanged(const std::string& previous, const std::string& next);

    // Few templates per battle: a vector keeps the order fixed from run to run.
    std::vector<std::pair<engine::TemplateRef, List>> enemies;
    bool listening = false;
};

}  // namespace Game
