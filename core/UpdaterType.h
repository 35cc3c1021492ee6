#pragma once

#include <cstdint>

namespace Default {

// When a dispatcher pass runs.
enum class UpdaterType : int32_t {
    Update = 0,                 // end of every frame
    FixedUpdate = 1,            // after every physics step
    Seconds100ms = 2,           // every 0.1 s of game time
    Seconds100msRealtime = 3,   // every 0.1 s of real time
    Seconds1000msRealtime = 4,  // every 1 s of real time
};

}  // namespace Default
