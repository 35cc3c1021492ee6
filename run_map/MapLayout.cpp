/*
 * Turns an authored chapter into scene objects. Build collects the distinct grid names, parses
 * each grid and has BuildRoom make an inactive room of it, then adds a MapInfo whose pulls refer
 * to those rooms by handle instead of by name. Wall sets, spawner, chest stand and colour sets
 * follow, and the root is activated last. A single unreadable grid discards the whole map, while a
 * prefab lacking its component is only logged.
 */
#include "run_map/MapLayout.h"

#include <algorithm>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "run_map/MapInfo.h"
#include "run_map/RoomConstructorSupport.h"
#include "run_map/RoomGrid.h"
#include "run_map/WaveSpawnController.h"

namespace Game {

namespace {
constexpr int kWaterLayer = 4;

// Only these types may be given a random rotation; water has to keep the yaw that FixWater gives
// it, or it would no longer fit its neighbours.
bool TurnsFreely(BlockType t) {
    return t == BlockType::Pillar || t == BlockType::FloorDark || t == BlockType::FloorLight;
}
}  // namespace

Room& BuildRoom(const RoomGrid& grid, engine::Vector3 worldPosition) {
    engine::GameObject& root = engine::GameObject::Create(grid.name, nullptr, false);
    root.GetTransform().SetPosition(worldPosition);
    Room& room = root.AddComponent<Room>();
    room.LengthSize = grid.LengthSize;
    room.WidthSize = grid.WidthSize;
    engine::Transform& rootT = root.GetTransform();

    engine::GameObject& centre = engine::GameObject::Create("Center", &rootT);
    centre.GetTransform().SetLocalPosition(grid.CenterPosition());
    room.Center = &centre.GetTransform();
    engine::GameObject& start = engine::GameObject::Create("StartPoint", &rootT);
    start.GetTransform().SetLocalPosition(grid.StartPosition());
    start.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, grid.startYaw, 0));
    room.StartPoint = &start.GetTransform();
    room.SpawnPointsParent = &engine::GameObject::Create("SpawnPoints", &rootT).GetTransform();

    engine::Transform& blocksT = engine::GameObject::Create("Blocks", &rootT).GetTransform();
    std::vector<RoomGrid::Block> blocks = grid.Blocks();
    // Works on the whole list and has to run before the loop, which copies each block's yaw into
    // its object.
    RoomGrid::FixWater(blocks);  // turns the water to its neighbours
    for (const RoomGrid::Block& b : blocks) {
        engine::GameObject& go = engine::GameObject::Create(b.name, &blocksT);
        go.GetTransform().SetLocalPosition(b.position);
        go.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, b.yaw, 0));
        RoomBlock& block = go.AddComponent<RoomBlock>();
        block.Type = b.type;
        block.RandomRotation = TurnsFreely(b.type);
        if (b.type == BlockType::Pillar || IsWater(b.type)) {
            // Pillars stop units and shots; water only stops walking.
            if (IsWater(b.type)) go.SetLayer(kWaterLayer);
            auto& box = go.AddComponent<engine::BoxCollider>();
            box.SetSize(b.type == BlockType::Pillar ? engine::Vector3{0.9f, 4, 0.9f}
                                                    : engine::Vector3{1, 1, 1});
            box.SetNavigationObstacle(true);
        }
    }
    return room;
}

// A room named by several pulls is listed once and so built once; first-seen order also fixes
// where Build places each room.
std::vector<std::string> MapLayout::RoomNames() const {
    std::vector<std::string> names;
    for (const RoomInfo& range : rooms)
        for (const RoomPull& pull : range.RoomsPull)
            for (const std::string& name : pull.Rooms)
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
    return names;
}

MapInfo* MapLayout::Build() const {
    // Built whole under an inactive root, so nothing wakes before every reference is set.
    engine::GameObject& mapObject = engine::GameObject::Create("Map", nullptr, false);
    std::map<std::string, engine::Handle<Room>> built;
    std::vector<std::string> faults;
    int index = 0;
    for (const std::string& name : RoomNames()) {
        const std::optional<std::string> text = engine::Resources::TryLoadText(name + ".grid");
        if (!text) {
            faults.push_back(name + ".grid: no such room grid");
            continue;
        }
        std::optional<RoomGrid> grid = RoomGrid::Parse(*text, name + ".grid", faults);
        if (!grid) continue;
        // Counts only grids that parsed. With the default spacing of 100 the first room stands at
        // x = 100 and the second at 200.
        ++index;
        Room& room = BuildRoom(*grid, {roomSpacing * static_cast<float>(index), 0, 0});
        room.GetTransform().SetParent(&mapObject.GetTransform());
        built[name] = &room;
    }
    // Checked after the loop, so one attempt reports the faults of all grids. The rooms built so
    // far are children of mapObject and go with it.
    if (!faults.empty()) {
        for (const std::string& f : faults) engine::Log::Error(f);
        engine::DestroyImmediate(mapObject);
        return nullptr;
    }

    MapInfo& map = mapObject.AddComponent<MapInfo>();
    map.mapName = mapName;
    map.teleportationHideTime = teleportationHideTime;
    map.teleportationShowTime = teleportationShowTime;
    map.setRoomBlocks = setRoomBlocks;
    // A copy, so filling the pulls with scene handles below leaves the layout itself unchanged and
    // it can be built again.
    map.rooms = rooms;
    for (RoomInfo& range : map.rooms)
        for (RoomPull& pull : range.RoomsPull) {
            pull.RoomsPull.clear();
            // Each name is in built, since a failed grid has returned above. A name listed twice
            // is added twice: with A, A, B, room A gets two of three even chances.
            for (const std::string& name : pull.Rooms) pull.RoomsPull.push_back(built[name]);
        }
    if (const auto* support = RoomConstructorSupport::Instance()) {
        engine::Transform& holder =
            engine::GameObject::Create("BackGrounds", &mapObject.GetTransform()).GetTransform();
        for (const RoomBackGround& bg : support->GetAllBackGrounds(mapName)) {
            if (!bg.BackGround) continue;
            engine::GameObject& copy = engine::Instantiate(bg.BackGround, &holder);
            copy.SetActive(false);
            map.backGrounds.push_back({bg.LengthSize, bg.WightSize, bg.BackGround, &copy});
        }
    }
    // Added before the map is handed out, so that MapInfo::Init finds this spawner and adds no
    // plain one.
    SpawnController& spawner = waves ? mapObject.AddComponent<WaveSpawnController>()
                                     : mapObject.AddComponent<SpawnController>();
    spawner.spawnAnimationOnFirstWave = spawnAnimationOnFirstWave;
    if (spawnAnimator) {
        engine::GameObject& animator = engine::Instantiate(spawnAnimator, &mapObject.GetTransform());
        // ISpawnAnimator is an interface, so the cast reaches the component behind it for the
        // handle; a prefab without one leaves the spawner's animator unset.
        if (auto* a = animator.GetComponent<ISpawnAnimator>())
            spawner.spawnAnimator = dynamic_cast<engine::Component*>(a);
        else
            engine::Log::Error(spawnAnimator.Name() + ": the spawn animator has no ISpawnAnimator");
    }
    if (rewardChestSpawner) {
        engine::GameObject& chests =
            engine::Instantiate(rewardChestSpawner, &mapObject.GetTransform());
        chests.SetActive(false);
        map.rewardChestSpawner = chests.GetComponent<RewardChestSpawner>();
        // The map is still built without the stand; SpawnReward then opens the portal in place of
        // a chest.
        if (!map.rewardChestSpawner)
            engine::Log::Error(rewardChestSpawner.Name() + ": the chest stand has no RewardChestSpawner");
    }
    if (!levelSets.empty()) mapObject.AddComponent<MapColorSwitcher>().levelSets = levelSets;
    // Wakes the map's components with their fields set; the rooms stay inactive until NextRoom
    // switches one on.
    mapObject.SetActive(true);
    return &map;
}

}  // namespace Game
