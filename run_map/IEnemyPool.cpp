/*
 * Hands out enemies from EnemiesController and starts them with their difficulty and money. Get
 * returns null when the template, the controller or the unit is absent.
 */
#include "run_map/IEnemyPool.h"

#include <span>

#include "enemies/BaseEnemy.h"
#include "enemies/EnemiesController.h"

namespace Game {

engine::GameObject* IEnemyPool::Get(const engine::TemplateRef& enemy) {
    if (!enemy) return nullptr;
    EnemiesController* pool = EnemiesController::Instance();
    BaseEnemy* unit = pool ? pool->Get(enemy) : nullptr;
    return unit ? &unit->GetGameObject() : nullptr;
}

void IEnemyPool::Init(engine::GameObject& unit,
                      const std::vector<ParamsManager::ParamValue>& difficulty, float dropMoney) {
    // A unit without a BaseEnemy takes neither difficulty nor money and is only switched on.
    if (auto* enemy = unit.GetComponent<BaseEnemy>())
        enemy->Init(std::span<const ParamsManager::ParamValue>(difficulty), dropMoney);
    else
        unit.SetActive(true);
}

bool IEnemyPool::IsBoss(const engine::TemplateRef& enemy) const {
    // The flag is read from the prototype, so asking takes no unit from the pool.
    if (!enemy || !enemy.HasPrototype()) return false;
    const auto* unit = enemy.Prototype().GetComponent<BaseEnemy>();
    return unit && unit->IsBoss();
}

}  // namespace Game
