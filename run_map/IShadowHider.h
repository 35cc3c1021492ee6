#pragma once
// The screen shade over a teleport. Until it exists nothing is shaded.

namespace Game {

class IShadowHider {
public:
    virtual ~IShadowHider() = default;
    // Clear at once, then shaded over the time (leaving a room).
    virtual void HideThenShow(float /*seconds*/) {}
    // Shaded at once, then clear over the time (arriving).
    virtual void ShowThenHide(float /*seconds*/) {}

    static IShadowHider& Current() {
        static IShadowHider none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IShadowHider* hider) { current_ = hider; }

private:
    static inline IShadowHider* current_ = nullptr;
};

}  // namespace Game
