#pragma once
// The root of everything a battle can hit: team, activity, colliders, the hit record and the
// life events. Alive adds health and shield; BaseUnit the unit damage intake.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "combat/Damage.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/TemplateRef.h"

namespace Data::Items {
class ShootWeaponParams;
}

namespace Game {

class BuffsManager;

class Destroyable : public engine::Behaviour {
public:
    enum class ObjectType : int32_t { None = 0 };

    // One hit, made by the attacker and read (and changed) by the target.
    class HitInfo {
    public:
        enum class HitSource : int32_t { None = 0, Range = 1, Melee = 2, Effect = 3 };

        float Damage = 0;
        ElementType Element = ElementType::Physic;
        engine::Handle<Destroyable> Sender;
        engine::Handle<Destroyable> Target;
        bool IsCritical = false;
        engine::Vector3 Direction{};
        float PushForce = 0;
        // The weapon that fired the shot; not owned, valid while the hit is handled.
        const Data::Items::ShootWeaponParams* WeaponParams = nullptr;
        HitSource Source = HitSource::None;

        // Float family: the element stays Physic unless weapon parameters give theirs.
        HitInfo(Destroyable* target, float damage) : Damage(damage), Target(target) {}
        HitInfo(Destroyable* target, float damage, Destroyable* sender)
            : Damage(damage), Sender(sender), Target(target) {}
        HitInfo(Destroyable* target, float damage, Destroyable* sender, bool isCritical)
            : Damage(damage), Sender(sender), Target(target), IsCritical(isCritical) {}
        // The weapon forms read the element of the weapon's damage; they compile where the
        // weapon parameters' class is complete.
        template <class W = Data::Items::ShootWeaponParams>
        HitInfo(Destroyable* target, float damage, Destroyable* sender, bool isCritical,
                const std::type_identity_t<W>* weaponParams)
            : HitInfo(target, damage, sender, isCritical) {
            SetWeapon(weaponParams);
        }
        template <class W = Data::Items::ShootWeaponParams>
        HitInfo(Destroyable* target, float damage, Destroyable* sender, bool isCritical,
                const std::type_identity_t<W>* weaponParams, engine::Vector3 direction)
            : HitInfo(target, damage, sender, isCritical) {
            SetWeapon(weaponParams);
            Direction = direction;
        }
        template <class W = Data::Items::ShootWeaponParams>
        HitInfo(Destroyable* target, float damage, Destroyable* sender, bool isCritical,
                const std::type_identity_t<W>* weaponParams, engine::Vector3 direction,
                float pushForce)
            : HitInfo(target, damage, sender, isCritical) {
            SetWeapon(weaponParams);
            Direction = direction;
            PushForce = pushForce;
        }

        // Damage family: value and element come from the given damage.
        HitInfo(Destroyable* target, const Game::Damage& damage)
            : Damage(damage.Value), Element(damage.Element), Target(target) {}
        HitInfo(Destroyable* target, const Game::Damage& damage, Destroyable* sender)
            : HitInfo(target, damage) {
            Sender = sender;
        }
        HitInfo(Destroyable* target, const Game::Damage& damage, Destroyable* sender,
                bool isCritical)
            : HitInfo(target, damage, sender) {
            IsCritical = isCritical;
        }
        HitInfo(Destroyable* target, const Game::Damage& damage, Destroyable* sender,
                bool isCritical, const Data::Items::ShootWeaponParams* weaponParams)
            : HitInfo(target, damage, sender, isCritical) {
            WeaponParams = weaponParams;
        }
        HitInfo(Destroyable* target, const Game::Damage& damage, Destroyable* sender,
                bool isCritical, const Data::Items::ShootWeaponParams* weaponParams,
                engine::Vector3 direction)
            : HitInfo(target, damage, sender, isCritical, weaponParams) {
            Direction = direction;
        }
        HitInfo(Destroyable* target, const Game::Damage& damage, Destroyable* sender,
                bool isCritical, const Data::Items::ShootWeaponParams* weaponParams,
                engine::Vector3 direction, float pushForce)
            : HitInfo(target, damage, sender, isCritical, weaponParams, direction) {
            PushForce = pushForce;
        }

    private:
        template <class W>
        void SetWeapon(const W* weaponParams) {
            WeaponParams = weaponParams;
            if (weaponParams) Element = weaponParams->Damage.Element;
        }
    };
    using HitSource = HitInfo::HitSource;

    engine::Event<HitInfo&> OnHit;
    // (the dead object, the killer or none)
    engine::Event<Destroyable*, Destroyable*> OnDie;
    engine::Event<Destroyable*> OnInit;
    // (the victim, the killer), raised on the killer
    engine::Event<Destroyable*, Destroyable*> OnKill;

    const char* TypeName() const override { return "Destroyable"; }

    virtual bool IsActive() const { return isActive; }
    virtual void SetIsActive(bool active) { isActive = active; }
    virtual engine::Vector3 Center() const;
    virtual void SetTeam(int teamIndex) { team = teamIndex; }
    virtual void Init();
    // Damage dealt; any hit destroys a plain destroyable object.
    virtual float Hit(HitInfo& hitInfo);
    virtual void Die(Destroyable* from);

    // The target behind a collider: the Destroyable on its object, else the owner named by a
    // DestroyableObjectCollider there, else none.
    static Destroyable* GetDestroyable(engine::Component& collider);

    void MakeUnActive(float time);
    int Team() const { return team; }
    ObjectType Type() const { return type; }
    float UnActiveTime() const { return unActiveTime; }
    // True from Die until the next Init: Die acts once per life.
    bool HasDied() const { return died; }

    void AddCollider(engine::Component& collider);
    bool HasCollider(const engine::Component& collider) const;
    const std::vector<engine::Handle<engine::Component>>& Colliders() const { return colliders; }
    int LayerAtInit() const { return layerAtInit; }

    // Attached on first use.
    BuffsManager& Buffs();
    BuffsManager* BuffsIfAny() const;

    // Shown at death; empty for none.
    engine::TemplateRef deathEffect;
    int layerAfterDestroy = 10;

protected:
    friend void RegisterCombatTypes();
    void OnDestroy() override;
    void SetLayerRecursive(int layer);
    void StopUnActiveRoutine();
    void ClearBuffs();
    void ShowEffect(const engine::TemplateRef& effect);

    ObjectType type = ObjectType::None;
    bool isActive = false;
    bool died = false;
    int team = -1;
    std::vector<engine::Handle<engine::Component>> colliders;
    bool collidersInitialized = false;
    int layerAtInit = 0;
    float unActiveTime = 0;
    engine::RoutineHandle unActiveRoutine;
    engine::Handle<BuffsManager> buffsManager;

private:
    engine::Routine UnActiveRoutine();
};

}  // namespace Game
