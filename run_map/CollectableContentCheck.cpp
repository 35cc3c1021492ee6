/*
 * Checks pick-up and loot templates by reading components off their prototypes, and returns one
 * text line per fault; an empty list means nothing was found. CheckCollectableContent looks up the
 * controller's template and hands it to CheckCollectables, which gathers the names in items first
 * and then tests the required names and the preload rows against them. CheckChapterLoot stands
 * apart and takes its templates straight from the caller. A missing template or component ends the
 * checks that depend on it, while field faults add up, so one run can report several.
 */
#include "run_map/CollectableContentCheck.h"

#include <cmath>
#include <set>

#include "core/SingletonBehaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "run_map/CollectableController.h"
#include "run_map/DropSpawn.h"
#include "run_map/Buff.h"
#include "run_map/Health.h"

namespace Game {

namespace {
// Range tests alone reject NaN but let infinity through: infinity >= 0 holds, so healthAmount and
// buffTime need this as well.
bool Finite(float v) {
    return std::isfinite(v);
}
}  // namespace

std::vector<std::string> CheckCollectables(const CollectableController& controller,
                                           const std::string& file) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) { faults.push_back(file + ": " + what); };
    // Filled by the walk over items and read by the tests after it, so items must come first.
    std::set<std::string> names;
    for (size_t i = 0; i < controller.items.size(); ++i) {
        const auto& t = controller.items[i];
        const std::string at = "items[" + std::to_string(i) + "]";
        // A skipped entry adds no name, so a preload row that relies on it is reported too.
        if (!t || !t.HasPrototype()) {
            fault(at + ": names no pick-up template");
            continue;
        }
        const auto* obj = t.Prototype().GetComponent<CollectableObject>();
        const std::string where = at + " (templates/" + t.Name() + ".json)";
        if (!obj) {
            fault(where + ": the template's root has no pick-up (CollectableObject)");
            continue;
        }
        // An empty name never enters the set. A repeated one is a fault because TemplateFor
        // returns the first match: if items[0] and items[2] are both "Item", items[2] can never be
        // dropped, and it is the one reported.
        if (obj->Name.empty()) fault(where + ": field Name is empty: nothing can drop it");
        else if (!names.insert(obj->Name).second)
            fault(where + ": field Name \"" + obj->Name + "\" is used by an earlier pick-up");
        if (const auto* sphere = dynamic_cast<const Collectables::Health*>(obj))
            if (!(Finite(sphere->healthAmount) && sphere->healthAmount >= 0))
                fault(where + ": field healthAmount must be a number of 0 or more");
        // Without a preset, Buff::Use returns early and the pick-up would be used up for nothing.
        // A buffTime of 0 is refused, whereas a healthAmount of 0 passes.
        if (const auto* buff = dynamic_cast<const Collectables::Buff*>(obj)) {
            if (!buff->buffPreset) fault(where + ": field buffPreset names no buff");
            if (!(Finite(buff->buffTime) && buff->buffTime > 0))
                fault(where + ": field buffTime must be above 0 seconds");
        }
    }
    // Enemies drop health spheres by that name.
    if (!names.count("HealthSphere")) fault("items: no pick-up is named \"HealthSphere\"");
    if (!names.count("Item")) fault("items: no pick-up is named \"Item\" (reward chests drop it)");
    for (size_t i = 0; i < controller.preload.size(); ++i) {
        const PreloadCollectable& row = controller.preload[i];
        const std::string at = "preload[" + std::to_string(i) + "]";
        // An empty row name fails here as well, since the set holds no empty string.
        if (!names.count(row.Name)) fault(at + ": field Name \"" + row.Name + "\" is no pick-up");
        // Both ends are allowed: 0 preloads nothing, 1000 passes and 1001 is refused.
        if (row.Count < 0 || row.Count > 1000) fault(at + ": field Count must lie in 0 .. 1000");
    }
    return faults;
}

std::vector<std::string> CheckCollectableContent() {
    const std::string path = CollectableController::AssetPath();
    const std::string file = "templates/" + path + ".json";
    engine::TemplateRef source = engine::Templates::TryGet(path);
    if (!source || !source.HasPrototype()) return {file + ": the pick-up controller is missing"};
    const auto* controller = source.Prototype().GetComponent<CollectableController>();
    if (!controller) return {file + ": the template's root has no CollectableController"};
    return CheckCollectables(*controller, file);
}

std::vector<std::string> CheckChapterLoot(const engine::TemplateRef& spawnAnimator,
                                          const engine::TemplateRef& rewardChestSpawner,
                                          const std::string& file) {
    std::vector<std::string> faults;
    if (spawnAnimator) {
        const std::string at = file + ": spawnAnimator (templates/" + spawnAnimator.Name() + ".json)";
        // Null both when the prototype is missing and when it lacks the component, so the two
        // cases share one message.
        const auto* drop =
            spawnAnimator.HasPrototype() ? spawnAnimator.Prototype().GetComponent<DropSpawn>() : nullptr;
        if (!drop) {
            faults.push_back(at + ": the template's root has no DropSpawn");
        } else {
            // Zero is valid: DropSpawn::Spawn then puts the unit on its landing point at once.
            if (!(Finite(drop->dropTime) && drop->dropTime >= 0 && drop->dropTime <= 10))
                faults.push_back(at + ": field dropTime must lie in 0 .. 10 seconds");
            if (!(Finite(drop->unActiveDelay) && drop->unActiveDelay >= 0 && drop->unActiveDelay <= 10))
                faults.push_back(at + ": field unActiveDelay must lie in 0 .. 10 seconds");
            // Only finiteness is tested, not size: a tiny offset just makes Spawn skip the fall.
            const engine::Vector3& o = drop->dropOffSet;
            if (!(Finite(o.x) && Finite(o.y) && Finite(o.z)))
                faults.push_back(at + ": field dropOffSet is not a number");
        }
    }
    if (rewardChestSpawner) {
        const std::string at =
            file + ": rewardChestSpawner (templates/" + rewardChestSpawner.Name() + ".json)";
        if (!rewardChestSpawner.HasPrototype())
            faults.push_back(at + ": the template cannot be loaded");
    }
    return faults;
}

}  // namespace Game
