#pragma once
// Default names of new players. The name generator of the scene flow replaces the source when it
// exists; the default follows the same rule.

#include <functional>
#include <string>

namespace Data::PlayerInfo {

// "Player#" and a whole number in [2759, 98462).
std::string GeneratePlayerName();
void SetPlayerNameSource(std::function<std::string()> source);

}  // namespace Data::PlayerInfo
