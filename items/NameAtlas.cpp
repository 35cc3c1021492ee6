/*
 * Reads a bonus's table of name words and looks up the word for an item noun.
 */
#include "items/NameAtlas.h"

#include "items/ContentFields.h"
#include "items/ItemTexts.h"

namespace Data::Items {

// The first row with the key decides: if its Value is empty, defaultKey is used and later rows are
// not tried. The result refers into this atlas.
const std::string& NameAtlas::GetValueOrDefault(const std::string& key) const {
    for (const auto& pair : bonusKeyNameArray) {
        if (pair.Key == key) return pair.Value.empty() ? defaultKey : pair.Value;
    }
    return defaultKey;
}

NameAtlas NameAtlas::Read(const ContentFields& fields) {
    NameAtlas atlas;
    atlas.defaultKey = fields.String("defaultKey", "");
    CheckTextKey(fields, "defaultKey", atlas.defaultKey);
    for (const auto& pair : fields.Children("bonusKeyNameArray")) {
        atlas.bonusKeyNameArray.push_back({pair.String("Key"), pair.String("Value")});
        CheckTextKey(pair, "Value", atlas.bonusKeyNameArray.back().Value);
    }
    return atlas;
}

}  // namespace Data::Items
