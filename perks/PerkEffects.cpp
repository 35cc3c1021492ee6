/*
 * Shows pooled effects and corrects their parent, since a copy may come back from the pool still
 * attached to the last unit it was shown on. If the pool gives nothing, nothing happens.
 */
#include "perks/PerkEffects.h"

#include "combat/IEffectsPool.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Data::Perks::PerkEffects {

void ShowAt(const engine::TemplateRef& effect, engine::Vector3 position) {
    if (!effect) return;
    if (engine::GameObject* shown = Game::IEffectsPool::Current().Show(effect, position))
        if (shown->GetTransform().Parent()) {
            // A pooled copy last used riding on a unit.
            shown->GetTransform().SetParent(nullptr);
            // Set again after unparenting, because Show placed the copy while it still had a
            // parent.
            shown->GetTransform().SetPosition(position);
        }
}

void ShowOn(const engine::TemplateRef& effect, engine::Component& on) {
    if (!effect) return;
    engine::Transform& parent = on.GetTransform();
    if (engine::GameObject* shown = Game::IEffectsPool::Current().Show(effect, parent.Position())) {
        shown->GetTransform().SetParent(&parent);
        shown->GetTransform().SetLocalPosition({0, 0, 0});
    }
}

}  // namespace Data::Perks::PerkEffects
