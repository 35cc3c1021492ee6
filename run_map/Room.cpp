/*
 * Gives an authored room its measures, its dressed blocks and its walkable mesh, and holds the
 * authoring fixes for its layout. The block fixes copy the scene blocks into RoomGrid's plain
 * records, let RoomGrid apply the rules, and write the results back by index. Dressing goes by
 * each block's Type, so it has to come after any change of type.
 */
#include "run_map/Room.h"

#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Templates.h"
#include "run_map/BlockPrefabs.h"
#include "run_map/RoomBlock.h"
#include "run_map/RoomConstructorSupport.h"
#include "run_map/RoomGrid.h"

namespace Game {

// RoomGrid rounds these down to whole cells: a Small length of 17.14 takes 17 rows. Changing a
// value across a whole number makes the existing text grids fail to parse.
float Room::GetStaticLength(SizeType size) {
    switch (size) {
        case SizeType::Small: return 17.14f;
        case SizeType::Medium: return 23.45f;
        case SizeType::Large: return 27.24f;
        case SizeType::SuperSmall: return 11.0f;
    }
    return 0;
}

float Room::GetStaticWidth(SizeType size) {
    switch (size) {
        case SizeType::Small: return 11.0f;
        case SizeType::Medium: return 21.0f;
        case SizeType::Large: return 27.5f;
        case SizeType::SuperSmall: return 0.0f;  // no such width
    }
    return 0;
}

engine::Vector3 Room::CenterPosition() const {
    return Center ? Center->Position() : GetTransform().Position();
}

engine::Vector3 Room::StartPosition() const {
    return StartPoint ? StartPoint->Position() : CenterPosition();
}

namespace {
std::vector<RoomBlock*> ActiveBlocks(const Room& room) {
    return room.GetGameObject().GetComponentsInChildren<RoomBlock>(false);
}
std::vector<RoomBlock*> AllBlocks(const Room& room) {
    return room.GetGameObject().GetComponentsInChildren<RoomBlock>(true);
}
}  // namespace

void Room::SetBlocks(const std::vector<BlockPrefabs>& templates) {
    std::map<BlockType, const std::vector<engine::TemplateRef>*> byType;
    // The first entry of a type wins, as in RoomConstructorSupport::GetRoomBlock. The map holds
    // pointers into the caller's list, which outlives this call.
    for (const BlockPrefabs& entry : templates)
        if (!byType.count(entry.Type)) byType[entry.Type] = &entry.Prefabs;
    for (RoomBlock* block : AllBlocks(*this)) {
        // The block's own flag decides, so blocks are dressed even while the whole room is still
        // inactive.
        if (!block->GetGameObject().ActiveSelf()) continue;
        auto it = byType.find(block->Type);
        if (it == byType.end() || it->second->empty()) continue;
        const auto& list = *it->second;
        // Empty lists were skipped above, so the draw has at least one template to pick from.
        block->Init(list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))]);
    }
}

void Room::ClearBlocks() {
    for (RoomBlock* block : AllBlocks(*this)) block->Clear();
}

void Room::ActivateNavMesh() {
    // Baked once and kept; later calls only make it current again. The rectangle is centred on the
    // room: Medium by Medium reaches 10.5 to each side in x and 11.725 in z. Moving the room
    // afterwards does not bake it anew.
    if (!navMesh_) {
        const engine::Vector3 c = CenterPosition();
        const float hw = Width() * 0.5f, hl = Length() * 0.5f;
        // The rounded centre is part of the key, so rooms that share a name but stand apart get
        // different keys.
        navMesh_ = engine::Navigation::ForRoom(
            GetGameObject().Name() + "@" + std::to_string(static_cast<int>(std::lround(c.x))) + "," +
                std::to_string(static_cast<int>(std::lround(c.z))),
            {{c.x - hw, c.z - hl, c.x + hw, c.z + hl}}, &GetTransform());
    }
    engine::Navigation::SetActive(navMesh_);
}

namespace {
// One record per block in the same order; callers rely on specs[i] describing blocks[i].
std::vector<RoomGrid::Block> ToSpecs(const std::vector<RoomBlock*>& blocks) {
    std::vector<RoomGrid::Block> specs;
    for (RoomBlock* b : blocks) {
        const engine::Transform& t = b->GetTransform();
        specs.push_back({b->GetGameObject().Name(), t.LocalPosition(), b->Type,
                         t.LocalEulerAngles().y, false});
    }
    return specs;
}
}  // namespace

void Room::RemoveBrokenBlocks() {
    std::vector<RoomBlock*> blocks = ActiveBlocks(*this);
    std::vector<RoomGrid::Block> specs = ToSpecs(blocks);
    RoomGrid::RemoveBrokenBlocks(specs);
    // RoomGrid flags records instead of erasing them, which keeps the indices matched.
    for (size_t i = 0; i < blocks.size(); ++i)
        if (specs[i].removed) engine::Destroy(blocks[i]->GetGameObject());
}

void Room::RoundBlocksPositions() {
    for (RoomBlock* b : ActiveBlocks(*this)) {
        engine::Vector3 p = b->GetTransform().LocalPosition();
        b->GetTransform().SetLocalPosition({std::round(p.x), std::round(p.y), std::round(p.z)});
    }
}

void Room::FixWater() {
    std::vector<RoomBlock*> blocks = ActiveBlocks(*this);
    std::vector<RoomGrid::Block> specs = ToSpecs(blocks);
    RoomGrid::FixWater(specs);
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!IsWater(blocks[i]->Type)) continue;
        // Type and turn change together, but the dressed child stays as it was until SetBlocks
        // runs again.
        blocks[i]->Type = specs[i].type;
        blocks[i]->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, specs[i].yaw, 0));
    }
}

void Room::SetDefaultBlocks() {
    if (const auto* support = RoomConstructorSupport::Instance())
        SetBlocks(support->GetAllRoomBlocks(""));
}

void Room::BeginValidationAndFixes() {
    ClearBlocks();
    RemoveBrokenBlocks();
    RoundBlocksPositions();
    FixWater();
    SetDefaultBlocks();
}

void Room::CenterToZeroZ() {
    if (!Center) return;
    engine::Vector3 p = Center->LocalPosition();
    Center->SetLocalPosition({p.x, 0, 0});
}

void Room::ColliderScale() {
    for (RoomBlock* b : AllBlocks(*this))
        if (auto* box = b->GetGameObject().GetComponent<engine::BoxCollider>()) {
            engine::Vector3 s = box->Size();
            // With height 4 and centre 2 the box spans 0 to 4 above the block's origin; its
            // footprint is kept.
            box->SetSize({s.x, 4, s.z});
            engine::Vector3 c = box->Center();
            box->SetCenter({c.x, 2, c.z});
        }
}

void Room::AddFloor() {
    const auto* support = RoomConstructorSupport::Instance();
    if (!support) return;
    engine::TemplateRef floor = support->GetFloor(LengthSize);
    if (!floor) return;
    // Each call adds another floor. Using Center's local position lines the two up when Center is
    // a direct child of the room.
    engine::GameObject& copy = engine::Instantiate(floor, &GetTransform());
    copy.GetTransform().SetLocalPosition(Center ? Center->LocalPosition() : engine::Vector3::Zero());
}

}  // namespace Game
