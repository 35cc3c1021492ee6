/*
 * Runs a unit's aiming and firing from frame to frame. Init collects the abilities among the
 * children into a list with one entry of charges per ability, and Update calls Step while a battle
 * map exists and the list is not empty. Step refreshes the target first, then goes through the
 * list, gathering charges and handing ready abilities to Use, which picks the call that fits the
 * ability's way of targeting. In the click mode the stick's events reach ShootUsing instead, which
 * shares the list, the target and the movement lock with Step. An ability's use may call Init
 * again and rebuild the list, so no reference into it may be kept across such a call.
 */
#include "weapons/WeaponController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "combat/Alive.h"
#include "combat/BaseUnit.h"
#include "combat/MoveInput.h"
#include "combat/ParamsManager.h"
#include "combat/PlayerSkinController.h"
#include "combat/SkinController.h"
#include "combat/UnitMover.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "profile/SavePrefs.h"
#include "run_map/GameInfo.h"
#include "weapons/AbilityObject.h"
#include "weapons/BulletBase.h"
#include "weapons/WeaponObject.h"

namespace Game {

namespace {
// The battle's run state; never made here, so a unit outside a battle stays idle.
const GameInfo* Run() {
    return GameInfo::IsInstanced() ? GameInfo::Instance() : nullptr;
}
}  // namespace

using engine::Transform;
using engine::Vector3;

// [SECTION] charges

float WeaponController::WeaponInfo::ShootSpeed() const {
    const BaseUnit* unit = owner.Get();
    const Game::ParamsManager* pm = unit ? unit->ParamsManager() : nullptr;
    return pm ? (*pm)[ParamTypes::ShootSpeed] : 1.0f;
}

// A cooldown of 5 at ShootSpeed 2 gives a charge every 2.5 seconds. Speed is a divisor here, so
// callers rule out 0 first.
float WeaponController::WeaponInfo::ChargeTime(float shootSpeed) const {
    const AbilityObject* a = Object.Get();
    return a ? a->Cooldown() / shootSpeed : 0.0f;
}

void WeaponController::WeaponInfo::UpdateCooldown(float delta) {
    const AbilityObject* a = Object.Get();
    if (!a) return;
    // At full stack the timer is held at 0, so once a charge is spent the next one takes its full
    // time.
    if (Stack >= a->Stack()) {
        Cooldown = 0;
        return;
    }
    // At or below 0 no charge comes: a negative time per charge would give one every frame.
    const float speed = ShootSpeed();
    // The negated form also turns away a NaN speed, which a plain "speed <= 0" would let through.
    if (!(speed > 0)) return;
    Cooldown += delta;
    // An ability with no cooldown passes this test on each call, so it gains one charge per frame
    // until its stack is full.
    if (Cooldown >= ChargeTime(speed)) {
        ++Stack;
        Cooldown = 0;  // a long frame gives one charge, not one and a bit
    }
}

// Progress towards the next charge: 1.25 seconds gathered of 2.5 gives 0.5. A full stack also
// reads 0, so tell "full" from "just started" by StackAmount. The value can pass 1 briefly when
// ShootSpeed rises after the last update.
float WeaponController::WeaponInfo::CooldownAmount() const {
    const float speed = ShootSpeed();
    const float time = speed > 0 ? ChargeTime(speed) : 0.0f;
    return time > 0 ? Cooldown / time : 0.0f;
}

float WeaponController::WeaponInfo::StackAmount() const {
    const AbilityObject* a = Object.Get();
    const int most = a ? a->Stack() : 0;
    // The casts keep the fraction, as 2 charges of 4 would be 0 in integer division. An ability
    // that holds no charges gives 0.
    return most > 0 ? static_cast<float>(Stack) / static_cast<float>(most) : 0.0f;
}

float WeaponController::WeaponInfo::PreparationTime() const {
    const AbilityObject* a = Object.Get();
    return a ? a->PrepareTime() : 0.0f;
}

// Counts each bullet of a burst as a hit and leaves critical hits out. Damage 20 with a Damage
// parameter of 1.5, ShootSpeed 2, cooldown 1, 3 bullets and a burst of 2 gives 20 * 1.5 * 2 / 1 *
// 3 * 2 = 360.
float WeaponController::WeaponInfo::DPS() const {
    const auto* weapon = dynamic_cast<const WeaponObject*>(Object.Get());
    if (!weapon) return 0;
    const Data::Items::ShootWeaponParams& p = weapon->WeaponParams();
    const BaseUnit* unit = owner.Get();
    const Game::ParamsManager* pm = unit ? unit->ParamsManager() : nullptr;
    const float damage = pm ? (*pm)[ParamTypes::Damage] : 1.0f;
    const float speed = pm ? (*pm)[ParamTypes::ShootSpeed] : 1.0f;
    if (!(p.Cooldown > 0) || !(speed > 0)) return 0;
    // ShootSpeed divides the time per charge, so it multiplies the damage per second.
    return p.Damage.Value * damage * speed / p.Cooldown * static_cast<float>(p.Bullets) *
           static_cast<float>(p.BurstVolume);
}

namespace {
// A charge is only spent on an ability that can run its use.
AbilityObject* Usable(const engine::Handle<AbilityObject>& object, int stack) {
    AbilityObject* a = object.Get();
    return a && stack > 0 && a->IsActiveAndEnabled() ? a : nullptr;
}
}  // namespace

void WeaponController::WeaponInfo::Use(Transform& from) {
    AbilityObject* a = Usable(Object, Stack);
    if (!a) return;
    // The charge goes first: the use may reach back into the controller's list.
    --Stack;
    // The shoot point is passed as the target too, since this form has none. The call goes through
    // the local pointer and must stay last: this entry may no longer exist when it returns.
    a->Use(from, from);
}

void WeaponController::WeaponInfo::Use(Transform& from, Vector3 point) {
    AbilityObject* a = Usable(Object, Stack);
    if (!a) return;
    --Stack;
    a->Use(from, point);
}

void WeaponController::WeaponInfo::Use(Transform& from, Destroyable& at) {
    AbilityObject* a = Usable(Object, Stack);
    if (!a) return;
    --Stack;
    a->Use(from, at);
}

// Resetting the local pose after the change of parent makes the ability take the point's position,
// rotation and scale, whatever it had before.
void WeaponController::WeaponInfo::Place(Transform& point) {
    AbilityObject* a = Object.Get();
    if (!a) return;
    Transform& t = a->GetTransform();
    t.SetParent(&point, false);
    t.SetLocalPosition({});
    t.SetLocalRotation(engine::Quaternion::Identity());
    t.SetLocalScale({1, 1, 1});
}

// [SECTION] set-up

void WeaponController::Init(BaseUnit& unit) {
    owner = &unit;
    hasTarget = false;
    targetPosition = GetTransform().Position();
    if (engine::GameObject* marker = targetSelector.Get()) marker->SetActive(false);

    // Entries are built anew with no charges and an empty timer, so initialising a unit again
    // makes its abilities charge from nothing.
    weapons.clear();
    Game::SkinController* skin = unit.SkinController();
    engine::Animator* animator = skin ? skin->Animator.Get() : nullptr;
    const auto forward = engine::Delegate<void(Bullets::BulletBase&, Bullets::BulletParams&)>::Bind(
        this, &WeaponController::ForwardShoot);
    for (AbilityObject* a : GetGameObject().GetComponentsInChildren<AbilityObject>(true)) {
        WeaponInfo info;
        info.owner = &unit;
        info.Object = a;
        a->Init(&unit, animator);
        if (auto* weapon = dynamic_cast<WeaponObject*>(a)) {
            // Once per weapon, however often the unit is initialised.
            weapon->OnShoot.RemoveListener(forward);
            weapon->OnShoot.AddListener(forward);
        }
        info.IsUsing = true;
        weapons.push_back(info);
    }
    isTargetVisible = false;
    const GameInfo* run = Run();
    // Other units keep the aim and shoot flags their fields already hold.
    if (run && run->MapExists() && run->PlayerUnit() == &unit) RefreshFireMode();
}

void WeaponController::ForwardShoot(Bullets::BulletBase& bullet, Bullets::BulletParams& params) {
    OnShoot.Invoke(bullet, params);
}

void WeaponController::RefreshFireMode() {
    std::string mode = "inMove";
    // Without an open save store (tools, bare tests) the default mode holds.
    if (Tollvane::SavePrefs::Initialized()) {
        try {
            mode = Tollvane::SavePrefs::GetString("firemode", "inMove");
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("fire mode unreadable, using \"inMove\": ") + e.what());
        }
    }
    if (mode == "inMove") {
        autoAim = true, autoShoot = true, shootInMoving = true;
    } else if (mode == "always") {
        // Without auto aim Step clears the target each frame, so in this mode just the abilities
        // aimed by direction go off there.
        autoAim = false, autoShoot = true, shootInMoving = true;
    } else if (mode == "byClick") {
        // Aiming still runs by itself here, while firing waits for ShootUsing.
        autoAim = true, autoShoot = false, shootInMoving = false;
    } else {
        // Any other stored text ends here: the unit aims and fires by itself, but not while it
        // walks.
        autoAim = true, autoShoot = true, shootInMoving = false;
    }
    if (mode == "byClick") {
        if (MoveInput* input = MoveInput::Instance()) {
            // Init runs this every time; the taps must still reach ShootUsing once.
            Unsubscribe(*input);
            const auto shoot = engine::Delegate<void()>::Bind(this, &WeaponController::ShootUsing);
            input->OnClick.AddListener(shoot);
            input->OnHold.AddListener(shoot);
        }
    } else if (MoveInput::IsInstanced()) {
        // Leaving the click mode must take the listeners off, or taps would go on firing beside
        // the automatic shooting.
        Unsubscribe(*MoveInput::Instance());
    }
}

// Each loop runs until no matching listener is left, so a doubled subscription goes too.
void WeaponController::Unsubscribe(MoveInput& input) {
    const auto shoot = engine::Delegate<void()>::Bind(this, &WeaponController::ShootUsing);
    while (input.OnClick.RemoveListener(shoot)) {
    }
    while (input.OnHold.RemoveListener(shoot)) {
    }
}

// The input may outlive this controller, and its listeners are bound to this object; a later tap
// would call into a destroyed one.
void WeaponController::OnDestroy() {
    if (MoveInput::IsInstanced()) Unsubscribe(*MoveInput::Instance());
}

// [SECTION] targeting

Alive* WeaponController::Target() const {
    return target.Get();
}

// Looks through the members of the other teams and keeps the best candidate so far. This casts a
// ray per candidate, so Step calls it for a standing unit only when the present target is no
// longer good.
void WeaponController::CheckTarget() {
    const BaseUnit* me = owner.Get();
    const Vector3 from = GetTransform().Position();
    const Vector3 eye = from + Vector3::Up();
    Alive* best = nullptr;
    bool bestInSight = false;
    float bestDistance = std::numeric_limits<float>::infinity();
    const GameInfo* run = Run();
    if (!run) {
        hasTarget = false;
        return;
    }
    for (const GameInfo::Team& team : run->Teams()) {
        if (me && team.Index == me->Team()) continue;
        for (const engine::Handle<Destroyable>& handle : team.Members) {
            // Only the living are aimed at; a member that is merely destroyable is passed over.
            auto* member = dynamic_cast<Alive*>(handle.Get());
            if (!member || member == me || !member->GetGameObject().ActiveInHierarchy() ||
                !member->IsVisible() || member->Health.IsEmpty())
                continue;
            const Vector3 to = member->GetTransform().Position() - from;
            const float d = to.Magnitude();
            bool inSight = d < 1e-6f;  // standing on us: nothing can be between
            if (!inSight) {
                // Aimed from the unit's own position, not re-aimed from the raised eye.
                engine::RaycastHit hit;
                // The first collider met must belong to the member itself, so a wall or another
                // unit in front means no sight. The ray runs to twice the distance: a member 5
                // away is looked for up to 10. The test above also keeps to / d from dividing by
                // zero.
                if (engine::Physics::Raycast(eye, to / d, hit, 2 * d, SightMask,
                                             engine::QueryTriggers::Ignore))
                    if (engine::Collider* c = hit.collider.Get())
                        inSight = Destroyable::GetDestroyable(*c) == member;
            }
            // Sight decides first and distance second: an enemy 8 away in sight beats one 3 away
            // behind a wall. At equal sight and distance the one found first stays.
            const bool better = inSight != bestInSight ? inSight : d < bestDistance;
            if (!best || better) {
                best = member;
                bestInSight = inSight;
                bestDistance = d;
            }
        }
    }
    if (best) {
        target = best;
        hasTarget = true;
        isTargetVisible = bestInSight;
    } else {
        // The handle keeps the former target, so it must be read together with hasTarget.
        hasTarget = false;
    }
}

void WeaponController::ClearTarget() {
    hasTarget = false;
    target.Reset();
    if (engine::GameObject* marker = targetSelector.Get()) marker->SetActive(false);
}

// Follows the target between choices, so shots at a point use where it stands now. With no target
// the last position remains, and HasTarget tells whether it counts.
void WeaponController::RefreshTargetPosition() {
    engine::GameObject* marker = targetSelector.Get();
    Alive* t = target.Get();
    if (hasTarget && t) {
        targetPosition = t->GetTransform().Position();
        if (marker) {
            marker->GetTransform().SetPositionAndRotation(targetPosition,
                                                          engine::Quaternion::Identity());
            if (!marker->ActiveSelf()) marker->SetActive(true);
        }
    } else if (marker && marker->ActiveSelf()) {
        marker->SetActive(false);
    }
}

// Sight is not tested again here; isTargetVisible dates from the last choice. A standing unit
// therefore stays on a target chosen in sight even if a nearer enemy comes up, while one chosen
// behind a wall is chosen afresh each frame.
bool WeaponController::TargetStillGood() const {
    const Alive* t = target.Get();
    return isTargetVisible && t && t->GetGameObject().ActiveInHierarchy() && t->IsAlive() &&
           t->IsVisible();
}

// [SECTION] the frame

bool WeaponController::OwnerWalking() const {
    const BaseUnit* unit = owner.Get();
    const UnitMover* mover = unit ? unit->Mover() : nullptr;
    return mover && mover->IsMoving();
}

Transform& WeaponController::ShootFrom() {
    Transform* t = shootPoint.Get();
    return t ? *t : GetTransform();
}

void WeaponController::PlayCancelPrepare(bool refreshHands) {
    BaseUnit* unit = owner.Get();
    Game::SkinController* skin = unit ? unit->SkinController() : nullptr;
    if (!skin) return;
    skin->Play(SkinController::AnimationType::CancelPrepare);
    if (refreshHands)
        if (auto* hero = dynamic_cast<PlayerSkinController*>(skin)) hero->RefreshHandsAnimations();
}

void WeaponController::Update() {
    const GameInfo* run = Run();
    if (!run || !run->MapExists() || weapons.empty()) return;
    Step(engine::Time::DeltaTime());
}

void WeaponController::Step(float delta) {
    BaseUnit* unit = owner.Get();
    if (!unit) return;
    if (!unit->IsActive() || !unit->IsAlive()) {
        // While the unit is inactive or dead, its abilities are stopped on each step and gather no
        // charge.
        for (size_t i = 0; i < weapons.size(); ++i)
            if (AbilityObject* a = weapons[i].Object.Get()) a->StopUse();
        // A living but inactive unit still chooses a target, though the marker and the target
        // position wait until it is active.
        if (autoAim && unit->IsAlive()) CheckTarget();
        return;
    }

    const bool walking = OwnerWalking();
    if (!autoAim) {
        ClearTarget();
    } else if (walking || !hasTarget || !TargetStillGood()) {
        CheckTarget();
        RefreshTargetPosition();
    } else {
        RefreshTargetPosition();
    }

    bool locked = false;
    // Fire is held when the unit walks in a mode that needs it to stand, or when automatic fire
    // has nobody to aim at. Charges go on gathering meanwhile, hidden abilities included.
    if ((!shootInMoving && walking) || (autoAim && autoShoot && !hasTarget)) {
        bool cancelled = false;
        for (size_t i = 0; i < weapons.size(); ++i) {
            AbilityObject* a = weapons[i].Object.Get();
            if (!a) continue;
            // An ability that holds the unit in place is left to finish; stopping it here would
            // break off a use under way.
            if (a->MoveLocked()) {
                locked = true;
            } else if (a->IsPreparing() || a->IsShooting() || a->Prepared()) {
                a->StopUse();
                cancelled = true;
            }
            // The size is checked again because StopUse, just above, may have led to a shorter
            // list.
            if (i < weapons.size()) weapons[i].UpdateCooldown(delta);
        }
        moveLocked = locked;
        if (!cancelled) PlayCancelPrepare(true);
        return;
    }

    // Indexed: a use may run anything (perks, deaths) that initialises the controller again.
    for (size_t i = 0; i < weapons.size(); ++i) {
        AbilityObject* a = weapons[i].Object.Get();
        if (!a) continue;
        if (weapons[i].IsUsing && a->AutoUse() && a->SustainablePrepare() && !a->IsPreparing() &&
            !a->Prepared())
            a->ShowPrepare();
        // Charging comes before use, so a charge completed in this frame can be fired in it. It
        // pauses while the ability is shooting.
        if (!a->IsShooting()) weapons[i].UpdateCooldown(delta);
        if (autoShoot && a->AutoUse() && weapons[i].IsUsing && !a->IsShooting()) Use(weapons[i]);
        // Read after the use, so that an ability which has just begun to hold the unit in place
        // reports it in the same frame.
        if (a->MoveLocked()) locked = true;
    }
    moveLocked = locked;
}

void WeaponController::Use(WeaponInfo& weapon) {
    BaseUnit* unit = owner.Get();
    AbilityObject* a = weapon.Object.Get();
    // Checked for each ability, because an earlier one in the same pass may have ended the unit,
    // and because ShootUsing comes here without the checks in Step.
    if (!unit || !unit->IsActive() || !unit->IsAlive() || !a) return;
    switch (a->TargettingType) {
        case TargettingTypeEnum::Direction:
            weapon.Use(ShootFrom());
            break;
        case TargettingTypeEnum::Point:
            // With no target the call is skipped altogether, so the charge is kept.
            if (hasTarget) weapon.Use(ShootFrom(), targetPosition);
            break;
        case TargettingTypeEnum::Transform:
            if (Alive* t = target.Get(); hasTarget && t) weapon.Use(ShootFrom(), *t);
            break;
    }
}

void WeaponController::ShootUsing() {
    if (!owner) return;
    // Starting from the present lock means a tap can add a lock but not lift one; Step works it
    // out afresh.
    bool locked = moveLocked;
    for (size_t i = 0; i < weapons.size(); ++i) {
        AbilityObject* a = weapons[i].Object.Get();
        if (!a) continue;
        // Preparation is shown for abilities without automatic use as well, while the next line
        // fires only those with it. A charge is still needed to fire.
        if (weapons[i].IsUsing && !a->IsPreparing() && !a->Prepared()) a->ShowPrepare();
        if (a->AutoUse() && weapons[i].IsUsing && !a->IsShooting()) Use(weapons[i]);
        if (a->MoveLocked()) locked = true;
    }
    moveLocked = locked;
}

// [SECTION] weapons in and out of use

WeaponController::WeaponInfo* WeaponController::Find(const AbilityObject& ability) {
    // The pointer returned is good only until the list is rebuilt.
    for (WeaponInfo& w : weapons)
        if (w.Object.Get() == &ability) return &w;
    return nullptr;
}

// The use is stopped while the object is still active, and only then is it switched off. An
// ability missing from the list is stopped and hidden all the same.
void WeaponController::HideWeapon(AbilityObject& weapon) {
    if (WeaponInfo* w = Find(weapon)) w->IsUsing = false;
    weapon.StopUse();
    weapon.GetGameObject().SetActive(false);
}

// Charges gathered while hidden are kept, since just the ability is initialised again and not its
// entry. It is switched on first because a use needs an active ability.
void WeaponController::ShowWeapon(AbilityObject& weapon) {
    if (WeaponInfo* w = Find(weapon)) w->IsUsing = true;
    weapon.GetGameObject().SetActive(true);
    if (BaseUnit* unit = owner.Get()) {
        Game::SkinController* skin = unit->SkinController();
        weapon.Init(unit, skin ? skin->Animator.Get() : nullptr);
    }
}

// Charges already spent are not given back.
void WeaponController::StopUse() {
    for (size_t i = 0; i < weapons.size(); ++i)
        if (AbilityObject* a = weapons[i].Object.Get()) a->StopUse();
    PlayCancelPrepare(false);
}

// Unlike StopUse, this leaves abilities alone that are neither preparing nor prepared.
void WeaponController::HidePrepareEffects() {
    for (size_t i = 0; i < weapons.size(); ++i)
        if (AbilityObject* a = weapons[i].Object.Get(); a && (a->IsPreparing() || a->Prepared()))
            a->HidePrepare();
    PlayCancelPrepare(false);
}

float WeaponController::DPS() const {
    float sum = 0;
    for (const WeaponInfo& w : weapons)
        if (w.IsUsing) sum += w.DPS();
    return sum;
}

float WeaponController::MinPreparationTime() const {
    // The start value is also the upper limit: times of 0.4 and 0.8 give 0.4, but 1.5 and 2 give
    // 1, as does a list with nothing in use.
    float shortest = 1;
    for (const WeaponInfo& w : weapons)
        if (w.IsUsing && w.Object) shortest = std::min(shortest, w.PreparationTime());
    return shortest;
}

}  // namespace Game
