#pragma once
// How a dead enemy leaves the battle before it goes back to the pool: it sinks into the floor
// (Down) or dissolves (Shader). The hide runs in game time, so a frozen battle holds the bodies.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/tween/TweenHandle.h"

namespace Game {

enum class HideType : int32_t { Down = 0, Shader = 1 };

class EnemyHider : public engine::Behaviour {
public:
    const char* TypeName() const override { return "EnemyHider"; }

    HideType hideType = HideType::Down;
    // The dissolve material; each renderer gets its own copy carrying its main texture.
    std::shared_ptr<engine::Material> hideMaterial;
    float hideDelay = 2;
    float hideTime = 2;
    std::vector<engine::Handle<engine::Renderer>> exceptionRenderers;
    float downHeight = 3;

    // Stops a running hide and puts the bodies' own materials back.
    void Show();
    // Pause, then dissolve or sink; onHideOver runs when the whole hide has played.
    void Hide(std::function<void()> onHideOver);

    bool IsHiding() const { return hideTween.IsActive(); }
    // Seconds the hide takes from the call to its end.
    float HideDuration() const;

private:
    bool UsesShader() const { return hideType == HideType::Shader && hideMaterial != nullptr; }
    void CollectRenderers();

    // One hide per death: the tween is kept and played again, so a death allocates nothing.
    class HideTween;
    std::shared_ptr<HideTween> hide;
    engine::TweenHandle hideTween;
    // Renderer and material pairs, in the order the renderers were found.
    using MaterialMap =
        std::vector<std::pair<engine::Handle<engine::Renderer>, std::shared_ptr<engine::Material>>>;
    MaterialMap showMaterials;
    MaterialMap hideMaterials;
    bool collected = false;
};

}  // namespace Game
