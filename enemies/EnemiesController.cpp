/*
 * Keeps one list of handles per enemy template and hands out an instance that is switched off,
 * creating one when none is free. Being inactive is the sole mark of a free instance, so hiding a
 * dead enemy, preloading and clearing the scene all return bodies by switching them off. Both ways
 * of creating go through the same helper, which also hooks the enemy's events to the pool's own.
 */
#include "enemies/EnemiesController.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"

namespace Game {

void EnemiesController::Awake() {
    SingletonBehaviour::Awake();
    // Stops an object that is already marked for destruction from subscribing, and a second Awake
    // from subscribing twice.
    if (GetGameObject().IsDestroyRequested() || listening) return;
    if (engine::Engine* e = engine::Engine::TryGet()) {
        e->Scenes().activeSceneChanged.AddListener(
            engine::Delegate<void(const std::string&, const std::string&)>::Bind(
                this, &EnemiesController::SceneChanged));
        listening = true;
    }
}

void EnemiesController::OnDestroy() {
    if (listening)
        if (engine::Engine* e = engine::Engine::TryGet())
            e->Scenes().activeSceneChanged.RemoveListenersOf(this);
    listening = false;
    SingletonBehaviour::OnDestroy();
}

// Pooled enemies survive the scene load, so those still fighting have to be switched off here.
void EnemiesController::SceneChanged(const std::string&, const std::string&) {
    RemoveAll();
}

// Adding a template may move the vector's storage, so a returned list reference must not be held
// across a call that adds another.
EnemiesController::List& EnemiesController::ListFor(const engine::TemplateRef& enemyTemplate) {
    for (auto& [key, list] : enemies)
        if (key == enemyTemplate) return list;
    return enemies.emplace_back(enemyTemplate, List{}).second;
}

const EnemiesController::List* EnemiesController::Instances(
    const engine::TemplateRef& enemyTemplate) const {
    for (const auto& [key, list] : enemies)
        if (key == enemyTemplate) return &list;
    return nullptr;
}

BaseEnemy* EnemiesController::Create(const engine::TemplateRef& enemyTemplate, List& list) {
    engine::GameObject& go = engine::Instantiate(enemyTemplate);
    BaseEnemy* enemy = go.GetComponent<BaseEnemy>();
    if (!enemy) {
        engine::Log::Error("EnemiesController: template \"" + enemyTemplate.Name() +
                           "\" has no BaseEnemy on its root");
        engine::Destroy(go);
        return nullptr;
    }
    engine::DontDestroyOnLoad(go);
    list.emplace_back(enemy);
    // Bound once at creation and kept through every later life, so a reused enemy must not be
    // bound again. Listeners added while Instantiate runs, such as EnemySeporator's in its Awake,
    // come ahead of these.
    enemy->OnInit.AddListener(
        engine::Delegate<void(Game::Destroyable*)>::Bind(this, &EnemiesController::RelayInit));
    enemy->OnDie.AddListener(engine::Delegate<void(Game::Destroyable*, Game::Destroyable*)>::Bind(
        this, &EnemiesController::RelayDie));
    return enemy;
}

BaseEnemy* EnemiesController::Get(const engine::TemplateRef& enemyTemplate) {
    if (!enemyTemplate) {
        engine::Log::Error("EnemiesController: Get without a template");
        return nullptr;
    }
    List& list = ListFor(enemyTemplate);
    // Nothing reserves the instance returned: until its Init switches it on, another Get for the
    // same template can return it again.
    for (const auto& h : list)
        if (BaseEnemy* e = h.Get(); e && !e->IsActiveAndEnabled()) return e;
    return Create(enemyTemplate, list);
}

void EnemiesController::Preload(std::span<const PreloadEnemy> rows) {
    for (const PreloadEnemy& row : rows) {
        if (!row.Enemy) continue;
        List& list = ListFor(row.Enemy);
        // Counts the entries already listed, busy or free: with 3 present and a Count of 5, two
        // are made.
        for (int n = static_cast<int>(list.size()); n < row.Count; ++n) {
            BaseEnemy* e = Create(row.Enemy, list);
            if (!e) break;
            e->GetGameObject().SetActive(false);
        }
    }
}

void EnemiesController::RemoveAll() {
    for (auto& entry : enemies) {
        List& list = entry.second;
        for (size_t i = 0; i < list.size(); ++i) {
            BaseEnemy* e = list[i].Get();
            if (!e || e->GetGameObject().IsDestroyRequested()) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                // At index 0 this wraps round, which is defined for size_t, and the loop's
                // increment brings it back to 0, where the next entry now stands.
                --i;
                continue;
            }
            e->GetGameObject().SetActive(false);
        }
    }
}

void EnemiesController::RelayInit(Game::Destroyable* enemy) {
    OnEnemyInit.Invoke(enemy);
}

void EnemiesController::RelayDie(Game::Destroyable* enemy, Game::Destroyable* from) {
    OnEnemyDie.Invoke(enemy, from);
}

}  // namespace Game
