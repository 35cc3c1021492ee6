/*
 * Keeps stored items in two views: entries_ is the full ordered list that is saved, items_ the
 * readable items taken from it for callers. Changes go to entries_ first and items_ is then
 * extended or rebuilt, so both keep the same order. FromJson fills a separate Inventory, and
 * SetValues appends another Inventory's entries to the list already here. Entries that are only
 * text stay out of items_ but are written back in their place.
 */
#include "profile/Inventory.h"

#include <algorithm>

#include "items/ItemCreator.h"
#include "platform/core/Log.h"
#include "profile/RecordFormatError.h"

namespace Data::PlayerInfo {

std::shared_ptr<Items::Item> ReadStoredItem(const std::string& text, std::string& reason) {
    const Items::ItemCreator* catalogue = Items::ItemCreator::Instance();
    if (!catalogue) {
        reason = "the item catalogue is not loaded";
        return nullptr;
    }
    return Items::Item::TryFromString(text, *catalogue, &reason);
}

std::vector<std::string> Inventory::KeptTexts() const {
    std::vector<std::string> texts;
    for (const auto& e : entries_)
        if (!e.item) texts.push_back(e.keptText);
    return texts;
}

void Inventory::RebuildItems() {
    items_.clear();
    for (const auto& e : entries_)
        if (e.item) items_.push_back(e.item);
}

// Sameness is the object's address, not its content, so two equal items in separate objects are
// both kept. A repeated item adds nothing but still raises the event; a null one does neither.
void Inventory::Add(ItemPtr item) {
    if (!item) return;
    listExists_ = true;
    if (!Exist(item.get())) {
        entries_.push_back({item, {}});
        // The entry takes its copy first: moving the pointer earlier would leave an entry without
        // an item, which counts as a kept text.
        items_.push_back(std::move(item));
    }
    RaiseChanged();
}

void Inventory::Remove(const Items::Item* item) {
    if (!listExists_) return;
    // Kept texts have a null item, so testing e.item stops a null argument from erasing one.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [item](const Entry& e) { return e.item && e.item.get() == item; });
    if (it != entries_.end()) {
        entries_.erase(it);
        RebuildItems();
    }
    RaiseChanged();
}

bool Inventory::Exist(const Items::Item* item) const {
    if (!item) return false;
    return std::any_of(items_.begin(), items_.end(),
                       [item](const ItemPtr& p) { return p.get() == item; });
}

void Inventory::KeepText(std::string text) {
    listExists_ = true;
    entries_.push_back({nullptr, std::move(text)});
    RaiseChanged();
}

void Inventory::SetValues(const StoredInfo& other) {
    const auto* o = dynamic_cast<const Inventory*>(&other);
    if (!o) return;
    // An absent or empty stored array leaves the list as it was.
    if (!o->entries_.empty()) {
        listExists_ = true;
        entries_.insert(entries_.end(), o->entries_.begin(), o->entries_.end());
        RebuildItems();
    }
    CheckFields();
    RaiseChanged();
}

std::string Inventory::SerializedData() const {
    engine::Json j;
    if (entries_.empty()) {
        j["ItemsData"] = nullptr;
    } else {
        engine::Json arr = engine::Json::array();
        for (const auto& e : entries_) arr.push_back(e.item ? e.item->ToString() : e.keptText);
        j["ItemsData"] = arr;
    }
    return j.dump();
}

// A wrong shape throws and gives no record, but an item that fails to read costs only a warning:
// its text takes the same place in the list, so a save keeps the order.
std::unique_ptr<UserInfo::StoredInfo> Inventory::FromJson(const engine::Json& j) const {
    if (!j.is_object()) throw RecordFormatError("the inventory record is not a JSON object");
    auto r = std::make_unique<Inventory>();
    auto it = j.find("ItemsData");
    if (it == j.end() || it->is_null()) return r;
    if (!it->is_array()) throw RecordFormatError("\"ItemsData\" is not an array");
    size_t index = 0;
    for (const auto& e : *it) {
        if (!e.is_string())
            throw RecordFormatError("\"ItemsData\"[" + std::to_string(index) + "] is not a text");
        const std::string text = e.get<std::string>();
        std::string reason;
        if (auto item = ReadStoredItem(text, reason)) {
            r->entries_.push_back({std::move(item), {}});
        } else {
            engine::Log::Warning("record \"inventory\": item " + std::to_string(index) +
                                 " not read (" + reason + "); kept as stored");
            r->entries_.push_back({nullptr, text});
        }
        ++index;
    }
    r->RebuildItems();
    return r;
}

}  // namespace Data::PlayerInfo
