#pragma once
// What the move stick asks of the tutorial. Until the tutorial installs itself with SetCurrent,
// no tutorial runs.

namespace Game {

class ITutorialState {
public:
    virtual ~ITutorialState() = default;
    // The tutorial runs and its current step is the rooms tutorial.
    virtual bool IsRoomsTutorialStep() const { return false; }

    static ITutorialState& Current() {
        static ITutorialState none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(ITutorialState* state) { current_ = state; }

private:
    static inline ITutorialState* current_ = nullptr;
};

}  // namespace Game
