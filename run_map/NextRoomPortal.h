#pragma once
// The way out of a cleared room: a wall that shuts the exit until the portal opens, and a trigger
// that takes the hero on.

#include <string>

#include "platform/core/Event.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Behaviour.h"
#include "platform/templates/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace Game {

class NextRoomPortal : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    static constexpr int kHeroLayer = 8;

    engine::Handle<engine::Collider> wall;
    engine::Handle<engine::ui::Text> textMesh;
    engine::Handle<engine::GameObject> normalPortal;
    engine::Handle<engine::GameObject> bossPortal;

    void Show(engine::Delegate<void()> onEnter, const std::string& text, bool isBoss);
    void Hide();
    bool IsOpen() const { return GetGameObject().ActiveSelf(); }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Delegate<void()> onEnter;
};

}  // namespace Game
