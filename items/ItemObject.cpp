#include "items/ItemObject.h"

#include "items/ContentFields.h"
#include "platform/templates/Templates.h"

namespace Data::Items {

namespace {
// Every 3D template content names must exist: a missing one would show nothing in battle.
void CheckTemplate(const ContentFields& fields, const char* field, const std::string& name) {
    if (!name.empty() && !engine::Templates::Exists(name))
        fields.Report(field, "no template \"" + name + "\" (content/" +
                                 engine::Templates::ContentPath(name) + ".json)");
}
}  // namespace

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
    CheckTemplate(fields, "PartTemplate", p.PartTemplate);
    return p;
}

ItemObject ItemObject::Read(const ContentFields& fields) {
    ItemObject o;
    o.Template = fields.String("Template");
    CheckTemplate(fields, "Template", o.Template);
    for (const auto& s : fields.Children("Slots")) {
        ItemSlot slot;
        slot.slotID = s.Int("SlotID");
        slot.Name = s.String("Name", "");
        o.Slots.push_back(std::move(slot));
    }
    return o;
}

}  // namespace Data::Items
