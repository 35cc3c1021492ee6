#include "run_map/IEnemyPool.h"

#include "platform/templates/Templates.h"

namespace Game {

engine::GameObject* IEnemyPool::Get(const engine::TemplateRef& enemy) {
    if (!enemy) return nullptr;
    engine::GameObject& copy = engine::Instantiate(enemy);
    copy.SetActive(false);
    return &copy;
}

void IEnemyPool::Init(engine::GameObject& unit, const std::vector<ParamsManager::ParamValue>&,
                      float) {
    unit.SetActive(true);
}

bool IEnemyPool::IsBoss(const engine::TemplateRef& enemy) const {
    return enemy && enemy.HasPrototype() && enemy.Prototype().Tag() == "Boss";
}

}  // namespace Game
