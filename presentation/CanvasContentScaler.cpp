/*
 * Sums the heights of the direct children that have a RectTransform, adds additionHeight and sets
 * the result as this object's own height.
 */
#include "presentation/CanvasContentScaler.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Tollvane {

void CanvasContentScaler::Apply() {
    auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    float height = additionHeight;
    for (engine::Transform* child : GetTransform().Children())
        if (auto* r = child->GetGameObject().GetComponent<engine::ui::RectTransform>())
            height += r->Height();
    // Apply runs in every LateUpdate, so the size is written only when it differs. Children of 40
    // and 60 with an addition of 10 give 110.
    if (rect->Height() != height) rect->SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical, height);
}

}  // namespace Tollvane
