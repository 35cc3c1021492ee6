#pragma once
// Checks the presentation helpers authored in templates and scenes: a transition mask whose
// two sizes are equal is a fault (it has nothing to animate); a blur mask whose filter or
// kernel sizes would be clamped is logged as a warning.

#include <string>
#include <vector>

namespace Tollvane {

std::vector<std::string> CheckPresentationContent();

}  // namespace Tollvane
