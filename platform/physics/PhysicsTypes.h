#pragma once

namespace engine {

// Registers the colliders and Rigidbody with their fields, so templates and scenes can hold them.
// Call once at start-up (and in tests that load templates); calling again is harmless.
void RegisterPhysicsTypes();

}  // namespace engine
