#pragma once
// The shared waits, so waiting routines do not build a new wait object on every wait:
//   co_await WaitFor::EndOfFrame;

#include "platform/scene/Routine.h"

namespace Default {

struct WaitFor {
    static inline const engine::WaitAwaiter FixedUpdate = engine::Wait::FixedStep();
    static inline const engine::WaitAwaiter EndOfFrame = engine::Wait::EndOfFrame();
    static inline const engine::WaitAwaiter Second = engine::Wait::Seconds(1.0f);
};

}  // namespace Default
