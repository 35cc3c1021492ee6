#include "enemies/ZoneWeapon.h"

#include <limits>

#include "combat/ParamsManager.h"
#include "enemies/BaseEnemy.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "weapons/FirePathZone.h"

namespace Game {

void ZoneWeapon::OnEnable() { BeginSetUp(); }

// Enable and start both come on the first activation; the second replaces the first's wait.
void ZoneWeapon::Start() { BeginSetUp(); }

void ZoneWeapon::OnDisable() {
    // The engine has stopped the routine. The zone would lie idle under the inactive body and
    // burn again from its old place the moment the body is reused.
    DropZone();
}

void ZoneWeapon::BeginSetUp() {
    setUp.Stop();
    DropZone();
    setUp = StartRoutine(SetUp());
}

void ZoneWeapon::DropZone() {
    if (FirePathZone* z = current.Get())
        if (!z->IsDestroyed()) z->Destroy();
    current = nullptr;
}

engine::Routine ZoneWeapon::SetUp() {
    co_await engine::Wait::Seconds(SetUpDelay);
    if (!zone) co_return;
    BaseEnemy* enemy = GetGameObject().GetComponentInParent<BaseEnemy>(true);
    DropZone();
    FirePathZone& z = engine::Instantiate(zone, &GetTransform());
    const ParamsManager* pm = enemy ? enemy->ParamsManager() : nullptr;
    const float factor = pm ? (*pm)[ParamsManager::ParamTypes::Damage] : 1.0f;
    z.Init(GetTransform().Position(), enemy, std::numeric_limits<float>::max(), affectorTime,
           damage * factor, TickInterval, zoneTime);
    current = &z;
}

}  // namespace Game
