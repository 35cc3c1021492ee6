#pragma once
// The check of the drop tables wherever content holds one: an item drop with rows but no rarity
// chance would roll every item Common without anyone having chosen that; a perk offer naming a
// perk the catalogue lacks would silently offer one fewer.

#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "items/PerksDropParams.h"
#include "run_map/ItemDropParams.h"

namespace Game {

// The faults of one item drop; `where` names the file and the entry, `field` the field holding it.
void CheckItemDropParams(const ItemDropParams& params, const std::string& where,
                         const std::string& field, std::vector<std::string>& faults);
// The faults of one perk offer: a required perk the catalogue does not know, a negative count or
// chance.
void CheckPerksDropParams(const Data::PerksDropParams& params, const std::string& where,
                          const std::string& field, std::vector<std::string>& faults);
// Every field of type ItemDropParams or PerksDropParams in the components of a template or scene tree, and at the
// top of an asset with a registered "$type".
void CheckLootJson(const engine::Json& root, const std::string& file,
                   std::vector<std::string>& faults);
// Every template, scene and asset of the content folder; empty when all is sound.
std::vector<std::string> CheckLootContent();

}  // namespace Game
