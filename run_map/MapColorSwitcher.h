#pragma once
// Tints the map's shared materials by room number: each set applies from its first room on.
// Materials outlive the scene, so the first set is put back when the switcher goes.

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/templates/Registry.h"

namespace Game {

class Room;
class EnemiesPreset;

struct MaterialColor {
    std::shared_ptr<engine::Material> Material;
    engine::Color Color = engine::Color::White();
    bool UseMultiply = false;
};

struct LevelSet {
    int Level = 1;  // first room of the set
    engine::Color MultiplyColor = engine::Color::White();
    std::vector<MaterialColor> Colors;
};

class MapColorSwitcher : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    std::vector<LevelSet> levelSets;
    int currentColor = 0;

    static void Set(const LevelSet& set);
    // The set of the current room.
    void Refresh();
    // The set whose range holds that room; the first when none does. None without sets.
    const LevelSet* SetFor(int roomId) const;

    // Authoring: apply set currentColor; copy the live colours into it.
    void Reset();
    void FillColor();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRoomChange(Room*, EnemiesPreset*) { Refresh(); }
};

}  // namespace Game
