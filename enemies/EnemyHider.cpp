#include "enemies/EnemyHider.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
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

void EnemyHider::Show() {
    hideSequence.Kill();
    hideSequence.Reset();
    if (!UsesShader()) return;
    if (!collected) {
        CollectRenderers();
    }
    // Also after the first collection: that left the renderers on their show materials.
    for (auto& [renderer, material] : showMaterials)
        if (engine::Renderer* r = renderer.Get()) r->SetMaterial(material);
}

void EnemyHider::Hide(std::function<void()> onHideOver) {
    hideSequence.Kill();
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    engine::GameObject& go = GetGameObject();
    engine::SequenceHandle sequence = tweens.CreateSequence();
    sequence.SetLink(engine::Handle<engine::Object>(&go));
    sequence.AppendInterval(std::max(0.0f, hideDelay));
    if (UsesShader()) {
        if (!collected) CollectRenderers();
        for (auto& [renderer, material] : hideMaterials) {
            engine::Renderer* r = renderer.Get();
            if (!r || !material) continue;
            r->SetMaterial(material);
            engine::Material* m = material.get();
            m->SetFloat(kDissolve, 0);
            // The renderer owns the material; the sequence dies with this object, so the
            // pointer cannot outlive it.
            sequence.Join(tweens.Value<float>(
                0.0f, 1.0f, std::max(0.0f, hideTime), [m](float v) { m->SetFloat(kDissolve, v); },
                engine::Handle<engine::Object>(&go)));
        }
    } else if (hideType == HideType::Down) {
        engine::Transform& t = GetTransform();
        sequence.Append(tweens.MoveY(t, t.Position().y - downHeight, std::max(0.0f, hideTime)));
    }
    if (onHideOver) sequence.OnComplete(std::move(onHideOver));
    hideSequence = sequence;
}

}  // namespace Game
