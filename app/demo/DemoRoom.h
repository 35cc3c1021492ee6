#pragma once
// The demo room: one room of the dungeon (floor, walls, pillars, a pool), the hero and a few
// enemies walking and shooting, a health bar over each, and a panel with a button, seen from the
// tilted follow camera. The hero walks by the move keys, or by itself when none is held.
//
// The numbers of units and bullets are options so the render benchmark can load the same room
// with a crowd.

#include "platform/scene/Engine.h"

namespace demo {

struct DemoOptions {
    int enemies = 6;
    // Bullets in the pool; with keepBulletsFlying every free one is fired at once, so the count
    // in flight stays at the pool size (benchmarks).
    int bullets = 48;
    bool keepBulletsFlying = false;
    // Music and shot sounds (needs the audio system).
    bool sound = true;
    bool trails = true;
};

// Installs what the demo needs (input, UI events, the renderer's content) and builds the room
// in the active scene. Throws ContentError when the demo's content is bad.
void BuildDemoRoom(engine::Engine& engine, const DemoOptions& options = {});

}  // namespace demo
