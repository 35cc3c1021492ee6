#pragma once
// The camera shakes that combat starts. The battle's camera shaker installs itself with
// SetCurrent; until then (and in tests) the do-nothing default answers.

namespace Game {

class ICameraShaker {
public:
    virtual ~ICameraShaker() = default;
    virtual void ShowCriticalHit() {}
    virtual void ShowKill() {}

    static ICameraShaker& Current() {
        static ICameraShaker none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(ICameraShaker* shaker) { current_ = shaker; }

private:
    static inline ICameraShaker* current_ = nullptr;
};

}  // namespace Game
