#pragma once
// Alpha, interactivity and pointer blocking for a whole subtree. Groups multiply down the tree
// until one that ignores its parents; a switched-off group counts as absent.

#include "platform/scene/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup final : public Component {
public:
    const char* TypeName() const override { return "CanvasGroup"; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }

    // What the groups on an object and its ancestors say about it.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
};

}  // namespace engine::ui
