/*
 * Ties a contact weapon to its enemy through a handle, not a raw pointer.
 */
#include "enemies/MeleeWeapon.h"

#include "enemies/BaseEnemy.h"

namespace Game::Enemies {

void MeleeWeapon::Init(BaseEnemy* enemy) {
    owner = enemy;
}

BaseEnemy* MeleeWeapon::Owner() const {
    return owner.Get();
}

}  // namespace Game::Enemies
