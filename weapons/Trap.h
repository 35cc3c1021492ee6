#pragma once
// A destroyable object of the room that carries a zone (among its children) which never runs out
// and outlasts room changes. Any hit destroys it, and its zone with it.

#include "combat/Destroyable.h"
#include "platform/scene/Object.h"
#include "weapons/Zone.h"

namespace Game {

class Trap : public Destroyable {
public:
    SF_TYPE_NAME()

    engine::Handle<Zone> zone;

    void Init() override;
    virtual void ZoneInit();

protected:
    void Awake() override;
    void Start() override;
    // The trap's zone as the kind its ZoneInit sets up; none (logged) for another kind.
    template <class Z>
    Z* ZoneAs() {
        auto* kind = dynamic_cast<Z*>(zone.Get());
        if (zone && !kind) WrongZone(engine::Registry::NameOf(typeid(Z)));
        return kind;
    }

private:
    void WrongZone(const char* wanted) const;
};

}  // namespace Game
