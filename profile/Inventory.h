#pragma once
// The items the player owns but does not wear. Stored as one item text per entry; a text the item
// catalogue cannot read is kept exactly as stored and written back, so a damaged or future item
// is never lost by a save.

#include <memory>
#include <string>
#include <vector>

#include "items/Item.h"
#include "profile/UserInfo.h"

namespace Data::PlayerInfo {

class Inventory final : public UserInfo::StoredInfo {
public:
    using ItemPtr = std::shared_ptr<Items::Item>;

    // Readable items in list order.
    const std::vector<ItemPtr>& Items() const { return items_; }
    // Stored texts that could not be read, in list order. They are no items.
    std::vector<std::string> KeptTexts() const;

    // Appends unless the same item is already there; raises OnChanged.
    void Add(ItemPtr item);
    // Raises OnChanged whenever the list exists.
    void Remove(const Items::Item* item);
    bool Exist(const Items::Item* item) const;
    // Keeps a text that is not readable as an item (an equipped slot's, when the slot goes).
    void KeepText(std::string text);

    std::string Key() const override { return "inventory"; }
    using StoredInfo::SetValues;
    void SetValues(const StoredInfo& other) override;
    std::string SerializedData() const override;
    void CheckFields() override {}

protected:
    std::unique_ptr<StoredInfo> FromJson(const engine::Json& json) const override;

private:
    // One stored entry: an item, or the text of one that could not be read.
    struct Entry {
        ItemPtr item;
        std::string keptText;
    };
    void RebuildItems();

    bool listExists_ = false;
    std::vector<Entry> entries_;
    std::vector<ItemPtr> items_;
};

// Reads a stored item text through the item catalogue; none (with the reason) when it cannot be
// read or when there is no catalogue.
std::shared_ptr<Items::Item> ReadStoredItem(const std::string& text, std::string& reason);

}  // namespace Data::PlayerInfo
