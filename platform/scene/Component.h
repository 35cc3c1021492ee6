#pragma once

#include <string>

#include "platform/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Behaviour;

// A part of a game object. The engine calls the moments below; Behaviour adds the per-frame ones.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // Components other than Transform can be switched off; a switched-off component gets no
    // moments. Enable and disable moments follow IsActiveAndEnabled.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return live_; }

    // This component as a Behaviour, or null; set once when it is attached, so it costs no cast.
    Behaviour* AsBehaviour() const { return asBehaviour_; }

    // The component's type name as registered for templates ("" when unregistered).
    virtual const char* TypeName() const { return ""; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend void Destroy(Component&);
    GameObject* gameObject_ = nullptr;
    Behaviour* asBehaviour_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroyRequested_ = false;
};

}  // namespace engine
