#pragma once

namespace engine {

// Registers Animator, ParticleSystem, LineRenderer and TrailRenderer with their authored fields,
// so templates can hold them and live copies keep them. Call once at start-up (again is
// harmless).
void RegisterAnimationTypes();

}  // namespace engine
