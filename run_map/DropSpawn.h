#pragma once
// Lets the room's enemies fall in: a unit starts above its landing point, unable to act and
// unseen by targeting, drops there over dropTime of game time, and lands unable to act for
// unActiveDelay more. The spawner has started the unit before handing it over; a unit killed or
// switched off in mid-fall stays so, and its fall is dropped.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "platform/templates/TemplateRef.h"
#include "platform/tween/TweenHandle.h"
#include "run_map/ISpawnAnimator.h"

namespace Game {

class BaseUnit;
class Destroyable;

class DropSpawn final : public engine::Behaviour, public ISpawnAnimator {
public:
    SF_TYPE_NAME()

    // Where a fall starts, from the landing point.
    engine::Vector3 dropOffSet{3, 12, 2};
    float dropTime = 1.5f;
    float unActiveDelay = 0.2f;
    // Shown at the landing point when the fall starts, and when the unit lands.
    engine::TemplateRef spawnEffectPrefab;
    engine::TemplateRef dropEffectPrefab;
    // Reused: the first one that is off or has played out.
    std::vector<engine::Handle<engine::GameObject>> spawnEffects;
    std::vector<engine::Handle<engine::GameObject>> dropEffects;

    void Spawn(engine::GameObject& unit, engine::Vector3 position, engine::Vector3 lookAt) override;
    // Facing -z.
    void Spawn(engine::GameObject& unit, engine::Vector3 position) override;
    // The landing: the unit may be seen again and acts after unActiveDelay. Nothing for a unit
    // that died or was switched off in the meantime.
    void DropOver(engine::GameObject& unit);

    // Falls still under way.
    int Falling() const;

protected:
    void OnDestroy() override;

private:
    struct Fall {
        engine::Handle<engine::GameObject> unit;
        engine::TweenHandle tween;
    };
    void UnitDied(Destroyable* unit, Destroyable* from);
    void EndFall(engine::GameObject& unit, bool kill);
    void ShowEffect(const engine::TemplateRef& source,
                    std::vector<engine::Handle<engine::GameObject>>& pool, engine::Vector3 at);

    std::vector<Fall> falls;
};

}  // namespace Game
