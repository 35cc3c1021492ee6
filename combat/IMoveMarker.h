#pragma once
// The forward marker shown in front of the walking hero. Until the marker installs itself with
// SetCurrent, nothing is shown.

#include <functional>

#include "platform/core/Math.h"
#include "platform/scene/Transform.h"

namespace Game {

class IMoveMarker {
public:
    virtual ~IMoveMarker() = default;
    // Shows the marker at the unit, pointing where the direction function says.
    virtual void ShowForward(engine::Transform& /*unit*/,
                             const std::function<engine::Vector3()>& /*direction*/) {}
    virtual void HideForward() {}

    static IMoveMarker& Current() {
        static IMoveMarker none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IMoveMarker* marker) { current_ = marker; }

private:
    static inline IMoveMarker* current_ = nullptr;
};

}  // namespace Game
