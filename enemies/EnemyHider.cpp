#include "enemies/EnemyHider.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace Game {

namespace {
constexpr const char* kDissolve = "_Dissolve";
constexpr const char* kMainTexture = "_MainTex";
}  // namespace

float EnemyHider::HideDuration() const {
    if (hideType == HideType::Down) return std::max(0.0f, hideDelay) + std::max(0.0f, hideTime);
    // The dissolve runs inside the pause; a longer dissolve than pause sets the end.
    if (UsesShader()) return std::max(std::max(0.0f, hideDelay), std::max(0.0f, hideTime));
    return std::max(0.0f, hideDelay);
}

void EnemyHider::CollectRenderers() {
    collected = true;
    for (engine::MeshRenderer* r :
         GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const bool excepted = std::any_of(exceptionRenderers.begin(), exceptionRenderers.end(),
                                          [r](const auto& e) { return e.Get() == r; });
        if (excepted) continue;
        std::shared_ptr<engine::Material> shown = r->sharedMaterial;
        // The renderer's own copy of the dissolve material, made the engine's way.
        r->SetMaterial(hideMaterial);
        engine::Material& copy = r->GetMaterial();
        if (shown) {
            const std::string texture = shown->GetTexture(kMainTexture);
            if (!texture.empty()) copy.SetTexture(kMainTexture, texture);
            // Our bodies are coloured rather than textured: the dissolving body keeps its colour.
            copy.color = shown->color;
        }
        copy.SetFloat(kDissolve, 0);
        hideMaterials.emplace_back(r, r->sharedMaterial);
        showMaterials.emplace_back(r, std::move(shown));
    }
}

// The pause and the sink or the dissolve, timed as the sequence of an interval and eased tweens
// would time them: the sink follows the pause and starts from where the body lies then; the
// dissolve starts with the pause. Kept by its hider and played again for every death.
class EnemyHider::HideTween final : public engine::Tween {
public:
    float at = 0;  // where the move starts
    float moveTime = 0;
    engine::Ease moveEase = engine::Ease::OutQuad;
    engine::Transform* sink = nullptr;  // the hider's own: the tween dies with its object
    float endY = 0;
    std::vector<engine::Material*> dissolve;  // owned by the renderers of the linked object

    void Prepare(float pause, float start, float move) {
        ease = engine::Ease::Linear;
        delay = 0;
        at = start;
        moveTime = move;
        duration = std::max(pause, at + move);
        moving = false;
        moved = false;
    }

protected:
    void Apply(float localTime, bool) override {
        if (moved || localTime < at) return;
        // At the end the move is at its own end, whatever the rounding of at + moveTime.
        float t = localTime >= duration ? moveTime : localTime - at;
        if (!(t < moveTime)) t = moveTime;
        if (!(t > 0.0f)) t = 0.0f;
        if (!moving) {
            moving = true;
            if (sink) fromY = sink->Position().y;
        }
        const float f = moveTime > 0 ? t / moveTime : 1.0f;
        if (f >= 1.0f) moved = true;
        const float k = engine::Easing::Evaluate(moveEase, f);
        if (sink) {
            engine::Vector3 p = sink->Position();
            p.y = f >= 1.0f   ? endY
                  : f <= 0.0f ? fromY
                              : engine::detail::LerpUnclamped(fromY, endY, k);
            sink->SetPosition(p);
        }
        const float v = f >= 1.0f   ? 1.0f
                        : f <= 0.0f ? 0.0f
                                    : engine::detail::LerpUnclamped(0.0f, 1.0f, k);
        for (engine::Material* m : dissolve) m->SetFloat(kDissolve, v);
    }

private:
    bool moving = false;
    bool moved = false;
    float fromY = 0;
};

void EnemyHider::Show() {
    hideTween.Kill();
    hideTween.Reset();
    if (!UsesShader()) return;
    if (!collected) {
        CollectRenderers();
    }
    // Also after the first collection: that left the renderers on their show materials.
    for (auto& [renderer, material] : showMaterials)
        if (engine::Renderer* r = renderer.Get()) r->SetMaterial(material);
}

void EnemyHider::Hide(std::function<void()> onHideOver) {
    hideTween.Kill();
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    const float pause = std::max(0.0f, hideDelay);
    const float move = std::max(0.0f, hideTime);
    // A hide the manager still holds (killed this frame, say) cannot be played yet: a new one.
    if (!hide || !hide->Rewind()) {
        hide = std::make_shared<HideTween>();
        hide->Link(engine::Handle<engine::Object>(&GetGameObject()));
    }
    HideTween& h = *hide;
    h.moveEase = tweens.DefaultEase();
    h.sink = nullptr;
    h.dissolve.clear();
    if (UsesShader()) {
        if (!collected) CollectRenderers();
        for (auto& [renderer, material] : hideMaterials) {
            engine::Renderer* r = renderer.Get();
            if (!r || !material) continue;
            r->SetMaterial(material);
            material->SetFloat(kDissolve, 0);
            h.dissolve.push_back(material.get());
        }
        h.Prepare(pause, 0, h.dissolve.empty() ? 0.0f : move);
        // Nothing to dissolve: only the pause is left.
        if (h.dissolve.empty()) h.at = h.duration + 1;
    } else if (hideType == HideType::Down) {
        engine::Transform& t = GetTransform();
        h.sink = &t;
        h.endY = t.Position().y - downHeight;
        h.Prepare(pause, pause, move);
    } else {
        h.Prepare(pause, pause + 1, 0);
        h.duration = pause;
    }
    h.onComplete = std::move(onHideOver);
    hideTween = tweens.Play(hide);
}

}  // namespace Game
