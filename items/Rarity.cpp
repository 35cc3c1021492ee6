/*
 * Maps a rarity to its fixed name.
 */
#include "items/Rarity.h"

namespace Data::Items {

const char* Rarity::Name(Type type) {
    switch (type) {
        case Type::Common:
            return "Common";
        case Type::Uncommon:
            return "Uncommon";
        case Type::Rare:
            return "Rare";
        case Type::Epic:
            return "Epic";
        case Type::Legendary:
            return "Legendary";
    }
    // Reached only by a number cast to Type that matches none of the five values.
    return "Unknown";
}

}  // namespace Data::Items
