#pragma once
// The 3D object that shows an item, kept as data until items are drawn: the template it is
// made from and its add-on slots, with the part template mounted in each.

#include <cstdint>
#include <string>
#include <vector>

namespace Data::Items {

class ContentFields;

class ItemSlot {
public:
    int32_t slotID = 0;
    std::string Name;
    bool Empty = true;
    std::string Object;  // template of the part placed here

    int32_t SlotID() const { return slotID; }
    // Replaces whatever the slot held.
    void SetObject(const std::string& partTemplate);
};

class ItemObject {
public:
    // An add-on part for one slot id.
    struct Part {
        int32_t Slot = 0;
        std::string PartTemplate;
        bool IsEmpty() const { return PartTemplate.empty(); }
        static Part Read(const ContentFields& fields);
    };

    std::string Template;
    std::vector<ItemSlot> Slots;

    // Fills every still-empty slot with that id; a slot already filled keeps its part, so
    // default parts win over bonus parts and earlier bonuses over later ones.
    void Add(int32_t slot, const std::string& partTemplate);
    void Add(const Part& part) { Add(part.Slot, part.PartTemplate); }
    // The part mounted in the first slot with that id, or empty.
    std::string PartIn(int32_t slot) const;

    static ItemObject Read(const ContentFields& fields);
};

}  // namespace Data::Items
