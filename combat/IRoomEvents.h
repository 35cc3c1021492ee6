#pragma once
// The map's room change, as the pieces that vanish with a room (zones, shields) hear it. Until the
// map raises it, nothing does (tests raise it by hand).

#include "platform/core/Event.h"

namespace Game {

class IRoomEvents {
public:
    // Raised when the hero has arrived in a new room.
    static engine::Event<>& OnRoomChange() {
        static engine::Event<> roomChange;
        return roomChange;
    }
};

}  // namespace Game
