#pragma once

#include <string>

namespace Game {

// Upper case of a UTF-8 text: Latin and Cyrillic letters (the game's languages); others stay.
std::string ToUpper(const std::string& text);

}  // namespace Game
