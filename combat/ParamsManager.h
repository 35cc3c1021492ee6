#pragma once
// A unit's nine parameters (each a start value plus every delta added and later taken back),
// its perks taken in battle, and the relay of its shots and bullet hits to those perks.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "combat/Destroyable.h"
#include "combat/ElementType.h"
#include "items/Rarity.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"

namespace Data::Perks {
class BasePerk;
}

namespace Game::Bullets {
class BulletBase;
// BulletBase names it as its nested BulletParams.
class BulletParams;
}  // namespace Game::Bullets

namespace Game {

class BaseUnit;
class WeaponController;

class ParamsManager : public engine::Behaviour {
public:
    enum class ParamTypes : int32_t {
        Health = 0,
        MoveSpeed = 1,
        Damage = 2,
        ShootSpeed = 3,
        CriticalChance = 4,
        DodgeChance = 5,
        Armor = 6,
        BulletSpeed = 7,
        Shield = 8,
    };
    static constexpr int ParamCount = 9;

    // One delta of one parameter.
    class ParamValue {
    public:
        ParamTypes Type = ParamTypes::Health;
        float Value = 0;

        ParamValue() = default;
        ParamValue(ParamTypes type, float value) : Type(type), Value(value) {}
        ParamValue operator-() const { return ParamValue(Type, -Value); }
        bool operator==(const ParamValue&) const = default;
    };

    using PerkPtr = std::shared_ptr<Data::Perks::BasePerk>;

    engine::Event<Bullets::BulletBase&, Bullets::BulletParams&> OnShoot;
    engine::Event<Bullets::BulletBase&, Destroyable::HitInfo&> OnBulletHit;

    const char* TypeName() const override { return "ParamsManager"; }

    // Start values: only these three differ from 1.
    static const std::map<ParamTypes, float>& DefaultParams();
    static float DefaultValue(ParamTypes type);

    // Parameters back to their start values, shots relayed once, perks hooked up again.
    void Init(BaseUnit* unitController);

    float operator[](ParamTypes type) const;
    void AddParams(std::span<const ParamValue> values);
    void AddParams(const std::vector<ParamValue>& values) {
        AddParams(std::span<const ParamValue>(values));
    }
    void AddParams(const ParamValue& value) { AddParams(value.Type, value.Value); }
    void AddParams(ParamTypes type, float value);

    // 0 when the table or the entry is missing.
    float GetResist(ElementType element) const;
    // Nothing in a battle fills the table; owners may.
    void SetResist(ElementType element, float value);

    // Perks are told apart by their asset name.
    void AddPerk(const PerkPtr& perk);
    // Remove, then the first entry of that very perk leaves the list.
    void RemovePerk(const PerkPtr& perk);
    void RemovePerk(Data::Perks::BasePerk* perk);
    bool IsPerkAvailable(const Data::Perks::BasePerk* perk) const;
    bool IsPerkAvailable(const PerkPtr& perk) const { return IsPerkAvailable(perk.get()); }
    // Perks of that rarity from the perk catalogue that this unit may still take, in catalogue
    // order; empty when there is no catalogue.
    std::vector<PerkPtr> GetAvailablePerks(Data::Items::Rarity::Type rarity) const;
    // None until the first perk is added.
    const std::vector<PerkPtr>* Perks() const { return perks.get(); }

    BaseUnit* UnitController() const { return unitController.Get(); }

    // Relay handlers.
    void ShootReceiver(Bullets::BulletBase& bullet, Bullets::BulletParams& bulletParams);
    void BulletHitReceiver(Bullets::BulletBase& bullet, Destroyable::HitInfo& hitInfo);
    void BulletHideReceiver(Bullets::BulletBase& bullet);

    ParamsManager();

protected:
    void OnDestroy() override;

private:
    engine::Delegate<void(Bullets::BulletBase&, Bullets::BulletParams&)> ShootDelegate() {
        return decltype(ShootDelegate())::Bind(this, &ParamsManager::ShootReceiver);
    }

    std::array<float, ParamCount> params{};
    std::unique_ptr<std::map<ElementType, float>> resists;
    std::unique_ptr<std::vector<PerkPtr>> perks;
    engine::Handle<BaseUnit> unitController;
    // The weapon controller ShootReceiver is subscribed to.
    engine::Handle<Game::WeaponController> shotSource;
};

using ParamTypes = ParamsManager::ParamTypes;
using ParamValue = ParamsManager::ParamValue;

}  // namespace Game
