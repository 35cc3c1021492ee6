#pragma once
// The rooms step of the tutorial, as the map sees it: whether it runs and the range it plays in.
// Until the tutorial exists no step runs and no range is supplied.

#include "combat/ITutorialState.h"

namespace Game {

struct RoomInfo;

class IRoomsTutorial {
public:
    virtual ~IRoomsTutorial() = default;
    virtual bool IsRoomsTutorialStep() const { return ITutorialState::Current().IsRoomsTutorialStep(); }
    // The range the rooms step plays in; none to use the map's own.
    virtual const RoomInfo* RoomsTutorialRange() const { return nullptr; }

    static IRoomsTutorial& Current() {
        static IRoomsTutorial none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IRoomsTutorial* tutorial) { current_ = tutorial; }

private:
    static inline IRoomsTutorial* current_ = nullptr;
};

}  // namespace Game
