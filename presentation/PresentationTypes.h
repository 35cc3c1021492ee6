#pragma once
// Registers the presentation helpers with the template registry; harmless to call twice.

namespace Tollvane {

void RegisterPresentationTypes();

}  // namespace Tollvane
