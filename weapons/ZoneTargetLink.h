#pragma once
// Sits on a destroyable that has been in a zone and tells every zone it is in about its death.
// One listener on the target's death for all zones, made once: entering and leaving zones all
// battle long then costs no new listeners.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Game {

class Destroyable;
class Zone;

class ZoneTargetLink : public engine::Component {
public:
    const char* TypeName() const override { return "ZoneTargetLink"; }

    static ZoneTargetLink& Of(Destroyable& target);
    void Add(Zone& zone);
    void Remove(const Zone& zone);

private:
    void OnDie(Destroyable* victim, Destroyable* killer);
    std::vector<engine::Handle<Zone>> zones;
    std::vector<engine::Handle<Zone>> walk;
};

}  // namespace Game
