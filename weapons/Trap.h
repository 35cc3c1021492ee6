#pragma once
// A destroyable object of the room that carries a zone (among its children) which never runs out
// and outlasts room changes. Any hit destroys it, and its zone with it.

#include <string>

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
    // Why this trap's zone could never work (none among its children, or of a kind its ZoneInit
    // cannot set up); empty when it can. Asked of templates by the content check.
    std::string ZoneFault() const;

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

    // The zone kind ZoneInit sets up.
    virtual bool FitsZone(const Zone&) const { return true; }
    virtual const char* ZoneKindName() const { return "Zone"; }

private:
    void WrongZone(const char* wanted) const;
};

}  // namespace Game
