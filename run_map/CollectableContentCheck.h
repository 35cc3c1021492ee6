#pragma once
// The check of the pick-ups and of a chapter's falling spawn and chest stand: what would drop
// nothing, fall for ever or never open is refused before play.

#include <string>
#include <vector>

#include "platform/templates/TemplateRef.h"

namespace Game {

class CollectableController;

// The pick-up controller's template and every pick-up it lists.
std::vector<std::string> CheckCollectableContent();
// The faults of one controller; file names its template in each line.
std::vector<std::string> CheckCollectables(const CollectableController& controller,
                                           const std::string& file);
// A chapter's spawn animator and chest stand (either may be none).
std::vector<std::string> CheckChapterLoot(const engine::TemplateRef& spawnAnimator,
                                          const engine::TemplateRef& rewardChestSpawner,
                                          const std::string& file);

}  // namespace Game
