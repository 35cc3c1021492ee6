#include "items/ItemObject.h"

#include "items/ContentFields.h"

namespace Data::Items {

void ItemSlot::SetObject(const std::string& partTemplate) {
    Object = partTemplate;
    Empty = false;
}

void ItemObject::Add(int32_t slot, const std::string& partTemplate) {
    if (partTemplate.empty()) return;
    for (auto& s : Slots)
        if (s.SlotID() == slot && s.Empty) s.SetObject(partTemplate);
}

std::string ItemObject::PartIn(int32_t slot) const {
    for (const auto& s : Slots)
        if (s.SlotID() == slot) return s.Empty ? std::string() : s.Object;
    return {};
}

ItemObject::Part ItemObject::Part::Read(const ContentFields& fields) {
    Part p;
    p.Slot = fields.Int("Slot");
    p.PartTemplate = fields.String("PartTemplate", "");
    return p;
}

ItemObject ItemObject::Read(const ContentFields& fields) {
    ItemObject o;
    o.Template = fields.String("Template");
    for (const auto& s : fields.Children("Slots")) {
        ItemSlot slot;
        slot.slotID = s.Int("SlotID");
        slot.Name = s.String("Name", "");
        o.Slots.push_back(std::move(slot));
    }
    return o;
}

}  // namespace Data::Items
