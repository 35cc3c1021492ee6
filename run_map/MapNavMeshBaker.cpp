/*
 * Edits all rooms of the open scene, inactive ones included. Placing the walls clears the old ones
 * first, and the block looks are set or cleared separately through each Room.
 */
#include "run_map/MapNavMeshBaker.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "run_map/MapInfo.h"
#include "run_map/Room.h"
#include "run_map/RoomConstructorSupport.h"

namespace Game {

void MapNavMeshBaker::RemoveBackGrounds() {
    for (Room* room : engine::FindObjectsOfType<Room>(true)) {
        if (!room->Center) continue;
        // The list is copied first, because destroying a child changes the parent's children
        // during the loop. Everything under the centre goes, not only walls.
        std::vector<engine::Transform*> children = room->Center->Children();
        for (engine::Transform* child : children) engine::DestroyImmediate(child->GetGameObject());
    }
}

void MapNavMeshBaker::PlaceEmptyBackGrounds() {
    // Without this a second run would stack walls on the first. It happens even when no support
    // instance exists, so the centres are then left empty.
    RemoveBackGrounds();
    const RoomConstructorSupport* support = RoomConstructorSupport::Instance();
    if (!support) return;
    for (Room* room : engine::FindObjectsOfType<Room>(true)) {
        if (!room->Center) continue;
        engine::TemplateRef walls = support->GetBackGround(room->LengthSize, room->WidthSize, "");
        // A room size without walls leaves that centre empty.
        if (!walls) continue;
        engine::Transform& t = engine::Instantiate(walls, room->Center.Get()).GetTransform();
        t.SetLocalPosition(engine::Vector3::Zero());
        t.SetLocalRotation(engine::Quaternion::Identity());
    }
}

void MapNavMeshBaker::SetRoomBlocks() {
    const RoomConstructorSupport* support = RoomConstructorSupport::Instance();
    const MapInfo* map = engine::FindObjectOfType<MapInfo>(true);
    if (!support) return;
    // The looks are fetched once, so every room in the scene is dressed for the same map.
    const auto& blocks = support->GetAllRoomBlocks(map ? map->MapName() : "");
    for (Room* room : engine::FindObjectsOfType<Room>(true)) room->SetBlocks(blocks);
}

void MapNavMeshBaker::ClearRoomBlocks() {
    for (Room* room : engine::FindObjectsOfType<Room>(true)) {
        engine::Log::Info("Clear blocks in " + room->GetGameObject().Name());
        room->ClearBlocks();
    }
}

}  // namespace Game
