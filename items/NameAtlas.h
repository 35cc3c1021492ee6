#pragma once

#include <string>
#include <vector>

namespace Data::Items {

class ContentFields;

// Words a bonus lends to item names: one word key per item noun, with a fallback word.
class NameAtlas {
public:
    struct NameAtlasPair {
        std::string Key;    // an item preset's ItemNameKey
        std::string Value;  // translation key of the word
    };

    std::string defaultKey;
    std::vector<NameAtlasPair> bonusKeyNameArray;

    bool IsEmpty() const { return defaultKey.empty() && bonusKeyNameArray.empty(); }
    const std::string& GetValueOrDefault(const std::string& key) const;

    static NameAtlas Read(const ContentFields& fields);
};

}  // namespace Data::Items
