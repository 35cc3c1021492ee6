/*
 * Answers for an object by walking from it up to the root over the enabled groups; alpha
 * multiplies, while the two yes-or-no questions stop at the first group that says no.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"

namespace engine::ui {

namespace {
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!f(*g)) return;
            // The group that ignores its parents has itself been counted by now; only what lies
            // beyond it is left out.
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine::ui
