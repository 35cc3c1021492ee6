#include "perks/HeadShotPerk.h"

#include "battle_ui/ITextController.h"
#include "combat/TextCase.h"
#include "enemies/BaseEnemy.h"
#include "platform/core/Random.h"

namespace Data::Perks {

void HeadShotPerk::OnHitAction(Game::Bullets::BulletBase&, Game::Destroyable::HitInfo& hitInfo) {
    auto* enemy = dynamic_cast<Game::BaseEnemy*>(hitInfo.Target.Get());
    // The shot that carried the hit may have killed already: no second death, no text.
    if (!enemy || enemy->IsBoss() || !enemy->IsAlive()) return;
    if (engine::Random::Value() > killChance) return;
    // Source None: no dodge, no armour, no number.
    Game::Destroyable::HitInfo kill(enemy, enemy->Health.Max() * 1000, hitInfo.Sender.Get());
    enemy->Hit(kill);
    Game::UI::ITextController& texts = Game::UI::ITextController::Current();
    texts.Show(enemy->GetTransform(), Game::ToUpper(texts.Localize("headshot")), textColor, 1.0f,
               0.0f, 0.0f);
}

}  // namespace Data::Perks
