#pragma once
// One authored room of a map: its sizes, where the hero enters and its centre. Rooms are built
// from text grids at load, inactive and apart in the world; each bakes its walkable mesh the first
// time it is entered.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/templates/Registry.h"
#include "platform/scene/Object.h"
#include "platform/templates/TemplateRef.h"

namespace engine {
class NavMesh;
class Transform;
}  // namespace engine

namespace Game {

struct BlockPrefabs;

enum class SizeType : int32_t { Small = 0, Medium = 1, Large = 2, SuperSmall = 3 };

class Room : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    engine::Handle<engine::Transform> StartPoint;
    engine::Handle<engine::Transform> Center;
    engine::Handle<engine::Transform> SpawnPointsParent;
    SizeType LengthSize = SizeType::Small;
    SizeType WidthSize = SizeType::Small;

    // World sizes by size type. A width of SuperSmall has no entry: 0.
    static float GetStaticLength(SizeType size);
    static float GetStaticWidth(SizeType size);
    static bool HasWidth(SizeType size) { return size != SizeType::SuperSmall; }
    float Length() const { return GetStaticLength(LengthSize); }
    float Width() const { return GetStaticWidth(WidthSize); }

    engine::Vector3 CenterPosition() const;
    engine::Vector3 StartPosition() const;

    // Dresses every active block with a uniformly drawn template of its type.
    void SetBlocks(const std::vector<BlockPrefabs>& templates);
    void ClearBlocks();

    // The room's walkable mesh (area mask 1), baked on the first call from the floor and the
    // blocks' colliders, and made the mesh the game's queries go to.
    void ActivateNavMesh();
    bool HasNavMesh() const { return navMesh_ != nullptr; }

    // Authoring operations (the grid tool runs the same rules on the text).
    void BeginValidationAndFixes();
    void RemoveBrokenBlocks();
    void RoundBlocksPositions();
    void FixWater();
    void SetDefaultBlocks();
    void CenterToZeroZ();
    void ColliderScale();
    void AddFloor();

private:
    std::shared_ptr<const engine::NavMesh> navMesh_;
};

}  // namespace Game
