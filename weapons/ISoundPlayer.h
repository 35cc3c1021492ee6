#pragma once
// Where the weapons' sounds go until the game's sound manager exists: a one-shot at a point.
// The default is silent.

#include <string>

#include "platform/core/Math.h"

namespace Game {

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // An empty name plays nothing.
    virtual void Play(const std::string& /*sound*/, engine::Vector3 /*position*/) {}

    static ISoundPlayer& Current() {
        static ISoundPlayer silent;
        return current_ ? *current_ : silent;
    }
    static void SetCurrent(ISoundPlayer* player) { current_ = player; }

private:
    static inline ISoundPlayer* current_ = nullptr;
};

}  // namespace Game
