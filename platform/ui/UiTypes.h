#pragma once
// Registers every UI component with the template registry, so windows and screens can be
// authored as templates. Call once at start-up (and in tests that load UI templates); calling it
// again is harmless.

namespace engine::ui {

void RegisterUiTypes();

}  // namespace engine::ui
