#pragma once
// The check of every chapter's map data: what would crash or stall a run is refused before play.

#include <string>
#include <vector>

namespace Game {

class MapLayout;

// One line per fault of every chapter under content/Map/Chapters and of the visual sets; empty
// when all is sound.
std::vector<std::string> CheckMapContent();
// The faults of one chapter; file names the chapter in each line.
std::vector<std::string> CheckMapLayout(const MapLayout& layout, const std::string& file);

}  // namespace Game
