/*
 * Makes the hero's object and readies it for a run. Create only supplies the object; Init then
 * works in a fixed order, because each step feeds the next: the record, the body, the base start,
 * parameter deltas, item bonuses, maxima, and last the health fill. Item bonuses write into the
 * record that RefreshMaxHealth reads afterwards. Between Inits the hero hears room changes through
 * a listener on the map, which is moved when the map changes and dropped on destruction.
 */
#include "combat/PlayerUnit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "combat/ParamsManager.h"
#include "combat/PlayerSkinController.h"
#include "combat/TeleportEffect.h"
#include "combat/UnitLevel.h"
#include "combat/UnitMover.h"
#include "core/TypeName.h"
#include "items/Armor.h"
#include "items/Backpack.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "run_map/MapInfo.h"
#include "services/SafeFormat.h"
#include "weapons/WeaponController.h"

namespace Game {

namespace {
// Shortest text that reads back as the same float ("200", "1.5").
std::string Num(float v) {
    // Ample room for a float's shortest form. to_chars writes no terminator, so the string is cut
    // at r.ptr.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Both adding and removing build the listener here, so a removal names the same object and method
// as the registration did.
engine::Event<Room*, EnemiesPreset*>::Listener DoorHeal(PlayerUnit* unit) {
    return engine::Event<Room*, EnemiesPreset*>::Listener::Bind(unit, &PlayerUnit::OnRoomChange);
}
}  // namespace

std::string PlayerUnit::AssetPath() {
    return engine::Resources::AssetPathOfType(Default::TypeName::Full<PlayerUnit>());
}

PlayerUnit& PlayerUnit::Create() {
    const std::string typeName = Default::TypeName::Full<PlayerUnit>();
    if (engine::TemplateRef source = engine::Templates::TryGet(AssetPath())) {
        engine::GameObject& copy = engine::Instantiate(source);
        if (PlayerUnit* unit = copy.GetComponent<PlayerUnit>()) {
            engine::Log::Info(typeName + " created from resource.");
            return *unit;
        }
        engine::Log::Warning(AssetPath() + " has no PlayerUnit on its root; the hero is made bare");
        // Removed before the bare object is made, so the scene doesn't hold two heroes.
        engine::DestroyImmediate(copy);
    }
    engine::GameObject& go = engine::GameObject::Create("PlayerUnit");
    PlayerUnit& unit = go.AddComponent<PlayerUnit>();
    engine::Log::Info(typeName + " created from scratch.");
    return unit;
}

void PlayerUnit::Init(Game::UnitInfo info, std::function<engine::Vector3()> moveDirection) {
    // Stored first: the base Init re-hooks perks, and those that add to the record add to this.
    unitInfo = std::move(info);
    // Once per map: the scene's first Init finds its map built; a map made after the hero is
    // joined at the next Init.
    MapInfo* map = MapInfo::IsInstanced() ? MapInfo::Instance() : nullptr;
    // Joining the same map twice would heal twice per door, so a repeated Init on one map skips
    // this. On a different map the old listener goes first; the old map may already be gone, hence
    // the null test.
    if (map && doorMap.Get() != map) {
        if (MapInfo* old = doorMap.Get()) old->OnRoomChange.RemoveListener(DoorHeal(this));
        doorMap = map;
        map->OnRoomChange.AddListener(DoorHeal(this));
    }
    MakeSkin();
    // The skin keeps this list and wears it in its own Init, so the list is handed over as soon as
    // the body exists and before the base Init.
    if (auto* skin = dynamic_cast<PlayerSkinController*>(
            GetGameObject().GetComponentInChildren<Game::SkinController>(true))) {
        std::vector<PlayerSkinController::Equipped> wear;
        for (const auto& slot : unitInfo.Equipped)
            if (slot.Item) wear.push_back({slot.Item, slot.Name});
        skin->SetEquipment(std::move(wear));
    }
    SetTeam(unitInfo.Team);
    BaseUnit::Init();
    // Added after the base Init, which puts the parameters back to their start values and would
    // wipe deltas added earlier.
    if (Game::ParamsManager* pm = ParamsManager()) pm->AddParams(unitInfo.ParamValues);
    // Bonuses can raise the record's Health and Shield additions, so they run before the maxima
    // are computed, and the fill comes after both.
    InitItems();
    RefreshMaxHealth();
    Health.Value = Health.Max();
    // An amount of 0 tells listeners about the filled health without reporting any healing.
    OnHeal.Invoke(this, nullptr, 0);
    LogStats("Player Init");
    if (UnitMover* m = Mover()) m->Init(this, std::move(moveDirection));
    if (Game::WeaponController* weapons = WeaponController()) weapons->Init(*this);
    engine::GameObject& go = GetGameObject();
    // A level component already on the hero is reused, and one already initialised is left as it
    // is, so a repeated Init doesn't start it over.
    Game::UnitLevel* level = go.GetComponent<Game::UnitLevel>();
    if (!level) level = &go.AddComponent<Game::UnitLevel>();
    unitLevel = level;
    if (!level->Initialized()) level->Init(this);
    // Stays null when the hero has no such component; callers of TeleportEffect() must allow for
    // that.
    teleportEffect = go.GetComponent<Game::TeleportEffect>();
}

void PlayerUnit::MakeSkin() {
    // The body is copied at most once: a controller that came with the template or from an earlier
    // Init is kept, whatever model the record names.
    if (GetGameObject().GetComponentInChildren<Game::SkinController>(true)) return;
    const std::string& model = unitInfo.Skin.Model;
    if (model.empty()) return;
    engine::TemplateRef source = engine::Templates::TryGet(model);
    if (!source) {
        engine::Log::Warning("skin \"" + unitInfo.Skin.Name + "\": no model template \"" + model +
                             "\"; the hero has no body");
        return;
    }
    engine::GameObject& body = engine::Instantiate(source, &GetTransform());
    if (!body.GetComponentInChildren<Game::SkinController>(true)) {
        // Kept, it would be copied again at every run.
        engine::Log::Warning("skin \"" + unitInfo.Skin.Name + "\": model \"" + model +
                             "\" has no SkinController; the hero has no body");
        engine::DestroyImmediate(body);
        return;
    }
    body.GetTransform().SetLocalPosition({0, -0.04f, 0});
    body.GetTransform().SetLocalEulerAngles({0, 0, 0});
}

void PlayerUnit::InitItems() {
    for (const auto& slot : unitInfo.Equipped) {
        // Kept texts of unreadable items are no items: nothing to wear or apply.
        if (!slot.Item) continue;
        for (const auto& bonus : slot.Item->Bonuses) {
            // On the hero's first pass a bonus gets Start and then ReStart; on later passes it
            // gets ReStart alone.
            if (!itemsInitialized) bonus.Start(*this);
            bonus.ReStart(*this);
        }
        if (const auto* pack = dynamic_cast<const Data::Items::Backpack*>(slot.Item.get())) {
            // These are assigned, not summed, so with several backpacks the last slot wins; the
            // same goes for armour and speed below.
            Shield.ReloadDelay = pack->ShieldReloadDelay;
            Shield.ReloadTime = pack->ShieldReloadTime;
        } else if (const auto* armor = dynamic_cast<const Data::Items::Armor*>(slot.Item.get())) {
            if (UnitMover* m = Mover()) m->defaultSpeed = armor->MoveSpeed;
        }
    }
    // Set after the loop, so that every bonus of the first pass gets its Start, not just those of
    // the first item.
    itemsInitialized = true;
}

void PlayerUnit::RefreshMaxHealth() {
    // Summed afresh on each call, so repeated calls don't stack. With base health 50, an addition
    // of 10, a backpack of 30 and an armour of 100, the result is 190.
    float health = baseHealth + unitInfo.AdditionValue(AdditionParamsType::Health);
    float shield = baseShield + unitInfo.AdditionValue(AdditionParamsType::Shield);
    for (const auto& slot : unitInfo.Equipped) {
        if (!slot.Item) continue;
        if (const auto* pack = dynamic_cast<const Data::Items::Backpack*>(slot.Item.get())) {
            health += static_cast<float>(pack->Health);
            shield += static_cast<float>(pack->Shield);
        } else if (const auto* armor = dynamic_cast<const Data::Items::Armor*>(slot.Item.get())) {
            health += static_cast<float>(armor->Health);
        }
    }
    // A negative base would read as "take the authored maximum" below; damaged data gives 0.
    baseMaxHealth = std::isfinite(health) ? std::max(0.0f, health) : 0.0f;
    baseMaxShield = std::isfinite(shield) ? std::max(0.0f, shield) : 0.0f;
    BaseUnit::RefreshMaxHealth();
    Shield.StartRecharger(*this);
}

void PlayerUnit::Die(Destroyable* from) {
    // Logged ahead of the base's death handling, so the figures are those the hero had when it
    // fell.
    LogStats("Player Die");
    BaseUnit::Die(from);
}

void PlayerUnit::HealOnDoor() {
    const float heal = unitInfo.AdditionValue(AdditionParamsType::HealOnDoor);
    // The addition is a flat amount of health: 5 asks for a heal of 5 at each room change, and 0
    // or less does nothing.
    if (heal > 0 && IsAlive()) Heal(heal, this, false);
}

void PlayerUnit::OnRoomChange(Room*, EnemiesPreset*) {
    HealOnDoor();
}

void PlayerUnit::OnDestroy() {
    // A map that went first took its listeners with it.
    if (MapInfo* map = doorMap.Get()) map->OnRoomChange.RemoveListener(DoorHeal(this));
    BaseUnit::OnDestroy();
}

void PlayerUnit::LogStats(const char* title) const {
    const Game::ParamsManager* pm = ParamsManager();
    // Without a parameter manager the log shows each parameter's default value.
    auto param = [pm](ParamTypes t) { return pm ? (*pm)[t] : ParamsManager::DefaultValue(t); };
    engine::Log::Info(title);
    engine::Log::Info(Tollvane::SafeFormat::Format(
        "maxHealth: {0}, speed: {1}, shootSpeed: {2}, damage: {3}, expBonus: {4}",
        {Num(Health.Max()), Num(param(ParamTypes::MoveSpeed)), Num(param(ParamTypes::ShootSpeed)),
         Num(param(ParamTypes::Damage)),
         Num(unitInfo.AdditionValue(AdditionParamsType::ExperienceBonus))}));
}

}  // namespace Game
