#pragma once
// The run's upgrades: authored, shared by everything that holds them. A perk's identity is its
// asset name; per-unit state lives in the unit (its parameter manager's list and what the perk
// made there), never in the perk.

#include <exception>
#include <memory>
#include <string>

#include "items/Rarity.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Assets.h"
#include "platform/templates/TemplateRef.h"

namespace Game {
class ParamsManager;
class BaseUnit;
class Destroyable;
class PlayerUnit;
class WeaponController;
}  // namespace Game

namespace Data::Perks {

class BasePerk : public engine::Asset, public std::enable_shared_from_this<BasePerk> {
public:
    Data::Items::Rarity::Type Rarity = Data::Items::Rarity::Type::Common;
    // Sprite name, shown in the perk choice.
    std::string Icon;
    int MaxStack = 1;
    // A perk that must be held before this one is offered, or none.
    std::shared_ptr<BasePerk> Requirement;

    // The asset name; tests and code-made perks may answer another.
    virtual const std::string& Name() const { return AssetName(); }

    // Taken, dropped, and the holder re-initialised (a new run or a resurrection).
    virtual void Add(Game::ParamsManager& manager) = 0;
    virtual void Remove(Game::ParamsManager& manager) = 0;
    virtual void ReInit(Game::ParamsManager& manager) = 0;

    void OnLoaded() override;

protected:
    // The holder as the player's unit, else none.
    static Game::PlayerUnit* PlayerOf(const Game::ParamsManager& manager);
    // The player's unit and its weapon controller, when the holder is the player with one.
    static Game::WeaponController* PlayerWeapons(const Game::ParamsManager& manager);
    // The weapon controller of a destroyable that is the player's unit, else none.
    static Game::WeaponController* PlayerWeapons(const Game::Destroyable* unit);
    // A content fault in this perk's file: "field \"name\": what".
    [[noreturn]] void Refuse(const std::string& field, const std::string& what) const;
    // The template exists and its root carries a T (content checks).
    template <class T>
    static bool RootHas(const engine::TemplateRef& prefab) {
        try {
            return prefab && prefab.Prototype().template GetComponent<T>() != nullptr;
        } catch (const std::exception&) {
            return false;
        }
    }
};

using PerkPtr = std::shared_ptr<BasePerk>;

}  // namespace Data::Perks
