/*
 * Looks perks up in the catalogue and checks the list once it is loaded. Both lookups scan Items
 * in order and skip empty entries, so they also work on a catalogue whose check has not run.
 * OnLoaded gathers every fault before it throws, so one load reports them all.
 */
#include "perks/Perks.h"

#include <set>

#include "platform/core/Resources.h"

namespace Data::Perks {

std::vector<PerkPtr> Perks::GetAllByRarity(Data::Items::Rarity::Type rarity) const {
    std::vector<PerkPtr> list;
    for (const PerkPtr& perk : Items)
        if (perk && perk->Rarity == rarity) list.push_back(perk);
    return list;
}

PerkPtr Perks::Find(const std::string& name) const {
    for (const PerkPtr& perk : Items)
        if (perk && perk->Name() == name) return perk;
    return nullptr;
}

void Perks::OnLoaded() {
    std::vector<std::string> faults;
    std::set<std::string> names;
    for (size_t i = 0; i < Items.size(); ++i) {
        const std::string at = "field \"Items[" + std::to_string(i) + "]\": ";
        if (!Items[i]) {
            faults.push_back(at + "names no perk");
            // An empty entry has no name to compare, so the duplicate test below must be skipped.
            continue;
        }
        // Perks are told apart by name: a second entry would double its chance in every roll.
        if (!names.insert(Items[i]->Name()).second)
            faults.push_back(at + "perk \"" + Items[i]->Name() + "\" is listed twice");
    }
    if (faults.empty()) return;
    std::string text;
    for (const auto& f : faults) text += (text.empty() ? "" : "; ") + f;
    throw engine::ContentError(text);
}

}  // namespace Data::Perks
