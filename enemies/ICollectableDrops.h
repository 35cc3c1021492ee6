#pragma once
// The pick-ups that enemies leave behind. The collectables controller installs itself with
// SetCurrent; until then (and in tests) the default drops nothing.

#include <string_view>

#include "platform/core/Math.h"

namespace Game {

class ICollectableDrops {
public:
    virtual ~ICollectableDrops() = default;
    // Places one pick-up of the named kind ("HealthSphere") at the world position.
    virtual void Drop(std::string_view /*name*/, engine::Vector3 /*position*/) {}

    static ICollectableDrops& Current() {
        static ICollectableDrops none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(ICollectableDrops* drops) { current_ = drops; }

private:
    static inline ICollectableDrops* current_ = nullptr;
};

}  // namespace Game
