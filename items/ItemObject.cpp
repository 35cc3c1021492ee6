/*
 * Holds an item's scene object as plain data: a template name and slots that parts can be put
 * into. Read builds it from content and reports templates or slot objects that do not exist, Add
 * fills the slots, and Item::MakeLiveObject later instantiates the result.
 */
#include "items/ItemObject.h"

#include "items/ContentFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Templates.h"

namespace Data::Items {

namespace {
// Every 3D template content names must exist: a missing one would show nothing in battle.
void CheckTemplate(const ContentFields& fields, const char* field, const std::string& name) {
    // An empty name passes, since a template may be optional; required ones are the reader's
    // concern.
    if (!name.empty() && !engine::Templates::Exists(name))
        fields.Report(field, "no template \"" + name + "\" (content/" +
                                 engine::Templates::ContentPath(name) + ".json)");
}

// Searches below the root only, as FindByName does when the item is built, so this check and the
// later lookup agree.
bool HasObjectNamed(const engine::Transform& root, const std::string& name) {
    for (const engine::Transform* child : root.Children())
        if (child->GetGameObject().Name() == name || HasObjectNamed(*child, name)) return true;
    return false;
}
}  // namespace

void ItemSlot::SetObject(const std::string& partTemplate) {
    Object = partTemplate;
    Empty = false;
}

// Every empty slot with this ID gets the part, so two slots sharing an ID are both filled. An
// occupied slot keeps its part, and an unknown ID changes nothing.
void ItemObject::Add(int32_t slot, const std::string& partTemplate) {
    if (partTemplate.empty()) return;
    for (auto& s : Slots)
        if (s.SlotID() == slot && s.Empty) s.SetObject(partTemplate);
}

// Looks only at the first slot with the ID; an empty slot and an unknown ID both give an empty
// string.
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
    const std::vector<ContentFields> slots = fields.Children("Slots");
    for (const auto& s : slots) {
        ItemSlot slot;
        slot.slotID = s.Int("SlotID");
        slot.Name = s.String("Name", "");
        o.Slots.push_back(std::move(slot));
    }
    // A part goes under the object its slot names; without one it is left off in battle.
    engine::TemplateRef source;
    try {
        // Looking up the template can throw when its file is broken; the slots read so far are
        // still returned.
        source = engine::Templates::TryGet(o.Template);
    } catch (const std::exception&) {
        return o;  // a broken template is a fault of its own file
    }
    // Without a prototype there is no hierarchy to check slot names against; a missing template
    // was already reported above.
    if (!source || !source.HasPrototype()) return o;
    // o.Slots was filled in the order of `slots`, so the same index leads to the content entry the
    // report belongs to.
    for (size_t i = 0; i < o.Slots.size() && i < slots.size(); ++i)
        if (!HasObjectNamed(source.Prototype().GetTransform(), o.Slots[i].Name))
            slots[i].Report("Name", "template \"" + o.Template + "\" has no object named \"" +
                                        o.Slots[i].Name + "\"");
    return o;
}

}  // namespace Data::Items
