#pragma once

#include "combat/DestroyableObjectCollider.h"

namespace Game {

// Keeps its own physics layer although the owner's Init resets the whole tree's layer.
class DestroyableObjectColliderWithLayer : public DestroyableObjectCollider {
public:
    const char* TypeName() const override { return "DestroyableObjectColliderWithLayer"; }

    int layer = 0;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnOwnerInit(Destroyable* owner);

    bool enabledOnce = false;
    engine::Handle<Destroyable> subscribedTo;
};

}  // namespace Game
