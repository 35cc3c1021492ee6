#pragma once
// What the spawner asks of the enemy pool: an enemy of a template, then its start in the room.
// The default is the game's EnemiesController and BaseEnemy; tests count through SetCurrent.

#include <vector>

#include "combat/ParamsManager.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

class IEnemyPool {
public:
    virtual ~IEnemyPool() = default;
    // An enemy of that template, not yet in the battle (inactive); none when it cannot be made.
    virtual engine::GameObject* Get(const engine::TemplateRef& enemy);
    // The enemy joins the battle with the range's difficulty and money.
    virtual void Init(engine::GameObject& unit,
                      const std::vector<ParamsManager::ParamValue>& difficulty, float dropMoney);
    // A template whose BaseEnemy is marked isBoss.
    virtual bool IsBoss(const engine::TemplateRef& enemy) const;

    static IEnemyPool& Current() {
        static IEnemyPool fresh;
        return current_ ? *current_ : fresh;
    }
    static void SetCurrent(IEnemyPool* pool) { current_ = pool; }

private:
    static inline IEnemyPool* current_ = nullptr;
};

}  // namespace Game
