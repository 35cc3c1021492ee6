/*
 * Tells the type registry which names content may use for the map, room, wave and visual types,
 * and which member each name fills. One call registers everything: the shared physics, material,
 * profile and loot types first, then the enums, then the structs and scene components. Base types
 * are registered ahead of the types derived from them. Members filled only at run time are left
 * out, so content cannot set them.
 */
#include "run_map/MapTypes.h"

#include "combat/ParamsManager.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Material.h"
#include "platform/templates/Registry.h"
#include "profile/Maps.h"
#include "run_map/EnemiesWavesPreset.h"
#include "run_map/LootRoll.h"
#include "run_map/MapColorSwitcher.h"
#include "run_map/MapInfo.h"
#include "run_map/MapLayout.h"
#include "run_map/NextRoomPortal.h"
#include "run_map/RoomBlock.h"
#include "run_map/RoomConstructorSupport.h"
#include "run_map/WaveSpawnController.h"

namespace Game {

void RegisterRunMapTypes() {
    using engine::Registry;
    engine::RegisterPhysicsTypes();
    engine::Material::Register();
    Data::RegisterMapTypes();
    RegisterLootRollTypes();
    // Names are given without numbers, in the order of the enum's values: SuperSmall is fourth
    // here and has the value 3. A new size needs its name at the matching place.
    Registry::Enum<SizeType>("SizeType", {"Small", "Medium", "Large", "SuperSmall"});
    // The order follows BlockType's values, not the kinds of block: Water1Wall comes after the two
    // floors because its value is 7, and WaterBottom closes the list with 8.
    Registry::Enum<BlockType>("BlockType",
                              {"Pillar", "WaterSingle", "WaterEnd", "WaterAngle", "WaterLine",
                               "FloorDark", "FloorLight", "Water1Wall", "WaterBottom"});
    // As with the enums above, the list carries no numbers, so its order has to stay in step with
    // ParamTypes.
    Registry::Enum<ParamsManager::ParamTypes>(
        "ParamTypes", {"Health", "MoveSpeed", "Damage", "ShootSpeed", "CriticalChance",
                       "DodgeChance", "Armor", "BulletSpeed", "Shield"});
    Registry::Type<ParamsManager::ParamValue>("ParamValue")
        .Field("Type", &ParamsManager::ParamValue::Type)
        .Field("Value", &ParamsManager::ParamValue::Value);

    Registry::Type<EnemyRow>("EnemyRow")
        .Field("Position", &EnemyRow::Position)
        .Field("EnemyPrefab", &EnemyRow::EnemyPrefab);
    Registry::Type<EnemiesPreset>("EnemiesPreset").Field("Enemies", &EnemiesPreset::Enemies);
    Registry::Type<EnemiesWave>("EnemiesWave")
        .Field("Time", &EnemiesWave::Time)
        .Field("EnemiesPreset", &EnemiesWave::EnemiesPreset);
    // Adds only Waves; Enemies comes through the base registration, so a waves preset can also
    // carry the plain list.
    Registry::Type<EnemiesWavesPreset>("EnemiesWavesPreset")
        .Base<EnemiesPreset>()
        .Field("Waves", &EnemiesWavesPreset::Waves);

    // These keys begin in lower case like the members, unlike those of most structs here. Content
    // has to use the spelling given in the string.
    Registry::Type<Difficulty>("Difficulty")
        .Field("paramsMultiply", &Difficulty::paramsMultiply)
        .Field("polynomialCoefs", &Difficulty::polynomialCoefs);
    Registry::Type<RoomPull>("RoomPull")
        .Field("Rooms", &RoomPull::Rooms)
        .Field("EnemiesPull", &RoomPull::EnemiesPull);
    Registry::Type<RoomReward>("RoomReward")
        .Field("Chest", &RoomReward::Chest)
        .Field("Chance", &RoomReward::Chance);
    // Difficulty is both a key here and the name of a type registered above; the two are separate
    // names.
    Registry::Type<RoomInfo>("RoomInfo")
        .Field("Name", &RoomInfo::Name)
        .Field("FromRoomId", &RoomInfo::FromRoomId)
        .Field("ToRoomId", &RoomInfo::ToRoomId)
        .Field("RoomsPull", &RoomInfo::RoomsPull)
        .Field("Difficulty", &RoomInfo::Difficulty)
        .Field("EnemiesDropMoney", &RoomInfo::EnemiesDropMoney)
        .Field("Reward", &RoomInfo::Reward)
        .Field("ExpMultiply", &RoomInfo::ExpMultiply);

    // The width key is WightSize here but WidthSize in Room, so the two are not interchangeable in
    // content. Object has no key, because it holds the copy built in the scene and stays empty in
    // a visual set.
    Registry::Type<RoomBackGround>("RoomBackGround")
        .Field("LengthSize", &RoomBackGround::LengthSize)
        .Field("WightSize", &RoomBackGround::WightSize)
        .Field("BackGround", &RoomBackGround::BackGround);
    Registry::Type<BlockPrefabs>("BlockPrefabs")
        .Field("Type", &BlockPrefabs::Type)
        .Field("Prefabs", &BlockPrefabs::Prefabs);
    Registry::Type<RoomVisual>("RoomVisual")
        .Field("MapName", &RoomVisual::MapName)
        .Field("BackGrounds", &RoomVisual::BackGrounds)
        .Field("RoomBlocks", &RoomVisual::RoomBlocks);
    // EmptyVisual is registered beside the list because it is the set used when no map name
    // matches. Floors stand outside the visuals, as they are picked by room length alone.
    Registry::Type<RoomConstructorSupport>("RoomConstructorSupport")
        .Field("EmptyVisual", &RoomConstructorSupport::EmptyVisual)
        .Field("RoomVisuals", &RoomConstructorSupport::RoomVisuals)
        .Field("Floors", &RoomConstructorSupport::Floors);

    Registry::Type<MaterialColor>("MaterialColor")
        .Field("Material", &MaterialColor::Material)
        .Field("Color", &MaterialColor::Color)
        .Field("UseMultiply", &MaterialColor::UseMultiply);
    Registry::Type<LevelSet>("LevelSet")
        .Field("Level", &LevelSet::Level)
        .Field("MultiplyColor", &LevelSet::MultiplyColor)
        .Field("Colors", &LevelSet::Colors);
    // Describes a chapter as authored, with its rooms, waves and colour sets. mapName,
    // setRoomBlocks and the two teleportation times are also keys of MapInfo below, so renaming
    // one here leaves the other unchanged.
    Registry::Type<MapLayout>("MapLayout")
        .Field("mapName", &MapLayout::mapName)
        .Field("teleportationHideTime", &MapLayout::teleportationHideTime)
        .Field("teleportationShowTime", &MapLayout::teleportationShowTime)
        .Field("setRoomBlocks", &MapLayout::setRoomBlocks)
        .Field("waves", &MapLayout::waves)
        .Field("spawnAnimationOnFirstWave", &MapLayout::spawnAnimationOnFirstWave)
        .Field("rooms", &MapLayout::rooms)
        .Field("levelSets", &MapLayout::levelSets)
        .Field("roomSpacing", &MapLayout::roomSpacing);

    // Scene components.
    Registry::Type<RoomBlock>("RoomBlock")
        .Field("Type", &RoomBlock::Type)
        .Field("RandomRotation", &RoomBlock::RandomRotation);
    // The walkable mesh has no key: it is baked when the room is first entered, so a freshly
    // loaded room starts without one.
    Registry::Type<Room>("Room")
        .Field("StartPoint", &Room::StartPoint)
        .Field("Center", &Room::Center)
        .Field("SpawnPointsParent", &Room::SpawnPointsParent)
        .Field("LengthSize", &Room::LengthSize)
        .Field("WidthSize", &Room::WidthSize);
    // Only the scene links are content. The action run on entry is handed over by Show each time
    // the portal opens.
    Registry::Type<NextRoomPortal>("NextRoomPortal")
        .Field("wall", &NextRoomPortal::wall)
        .Field("textMesh", &NextRoomPortal::textMesh)
        .Field("normalPortal", &NextRoomPortal::normalPortal)
        .Field("bossPortal", &NextRoomPortal::bossPortal);
    // levelSets is a key of MapLayout too, while currentColor belongs to the switcher alone.
    Registry::Type<MapColorSwitcher>("MapColorSwitcher")
        .Field("levelSets", &MapColorSwitcher::levelSets)
        .Field("currentColor", &MapColorSwitcher::currentColor);
    Registry::Type<SpawnController>("SpawnController")
        .Field("spawnAnimationOnFirstWave", &SpawnController::spawnAnimationOnFirstWave)
        .Field("spawnAnimator", &SpawnController::spawnAnimator);
    // The two spawn animation keys come from SpawnController through the base, leaving endless as
    // the only key added here.
    Registry::Type<WaveSpawnController>("WaveSpawnController")
        .Base<SpawnController>()
        .Field("endless", &WaveSpawnController::endless);
    Registry::Type<MapInfo>("MapInfo")
        .Field("mapName", &MapInfo::mapName)
        .Field("teleportationHideTime", &MapInfo::teleportationHideTime)
        .Field("teleportationShowTime", &MapInfo::teleportationShowTime)
        .Field("rewardChestSpawner", &MapInfo::rewardChestSpawner)
        .Field("setRoomBlocks", &MapInfo::setRoomBlocks);
}

}  // namespace Game
