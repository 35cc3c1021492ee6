/*
 * Converts between screen pixels and canvas units and keeps the list of root canvases that drawing
 * and hit testing go through. Enabling and disabling a canvas maintains the live list; the sorted
 * list of roots is rebuilt from it on each request. Nested canvases take their scale from the root
 * above them.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Screen.h"
#include "platform/scene/GameObject.h"

namespace engine::ui {

float Canvas::ScaleFactor() const {
    if (!IsRoot()) {
        for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
            if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsRoot())
                return c->ScaleFactor();
    }
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending the logarithms keeps the fit symmetric: a screen twice as wide and half as high
    // as the reference gives scale 1 at a match of 0.5.
    float w = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    float h = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    // A 2160 x 1920 screen against a 1080 x 1920 reference gives logarithms 1 and 0, so a match of
    // 0 scales by 2, 0.5 by about 1.41 and 1 by 1.
    return std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

Vector2 Canvas::Size() const {
    float s = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

namespace {
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> live;
    return live;
}
std::vector<Canvas*>& SortedRoots() {
    static std::vector<Canvas*> roots;
    return roots;
}
}  // namespace

void Canvas::OnEnable() {
    auto& live = LiveCanvases();
    // A canvas that is switched off and on again goes to the end, so it then comes after others of
    // equal order.
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(LiveCanvases(), this);
}

Canvas::~Canvas() {
    std::erase(LiveCanvases(), this);
    // The sorted list still holds pointers from the last request, so a destroyed canvas must leave
    // it as well.
    std::erase(SortedRoots(), this);
}

// Callers get a reference to one shared list, which the next call clears and refills.
const std::vector<Canvas*>& Canvas::RootsInDrawOrder() {
    auto& roots = SortedRoots();
    roots.clear();
    for (Canvas* c : LiveCanvases()) {
        if (!c->IsRoot()) continue;
        // Insertion keeps equal orders in enable order and needs no scratch memory.
        auto at = std::upper_bound(roots.begin(), roots.end(), c, [](Canvas* a, Canvas* b) {
            return a->sortingOrder < b->sortingOrder;
        });
        roots.insert(at, c);
    }
    return roots;
}

bool Canvas::IsRoot() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine::ui
