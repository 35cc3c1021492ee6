/*
 * Keeps the hero's worn items in slots laid out from the current skin, and reads and writes them
 * as a JSON record. SetSkin is the centre: it builds the new slots, carries over what the old ones
 * held and gives up the rest; Skin, CheckFields and SetValues go through it. Loading takes two
 * steps: FromJson builds a bare record with the skin as a name, then SetValues copies its slots
 * and applies that skin.
 */
#include "profile/Equipped.h"

#include "items/ItemCreator.h"
#include "platform/core/Log.h"
#include "profile/RecordFormatError.h"

namespace Data::PlayerInfo {

std::string Equipped::Slot::ItemData() const {
    if (Item) return Item->ToString();
    return KeptText;
}

Equipped::Equipped() {
    CheckFields();
    CheckDefaults();
}

const Data::Skin* Equipped::Skin() {
    if (!skin_) {
        if (const Data::Skins* skins = Data::Skins::Instance()) SetSkin(skins->DefaultSkin(), nullptr);
    }
    return skin_;
}

float Equipped::AvgItemLevel() const {
    int sum = 0;
    int count = 0;
    for (const auto& s : slots_) {
        // Empty slots and kept texts are left out: levels 3 and 6 in three slots give 9 / 2 = 4.5.
        if (!s.Item) continue;
        sum += s.Item->ItemLevel;
        ++count;
    }
    return count == 0 ? 1.0f : static_cast<float>(sum) / static_cast<float>(count);
}

Inventory* Equipped::KeepingInventory(Inventory* inventory) const {
    return inventory ? inventory : inventory_.get();
}

// Without an inventory the slot just lets go of the item, while a kept text still goes to the
// bound inventory, or ends in a warning if there is none.
void Equipped::GiveUp(Slot& slot, Inventory* inventory) {
    if (slot.Item) {
        slot.Item->Clear();
        if (inventory) inventory->Add(slot.Item);
        slot.Item.reset();
    }
    if (!slot.KeptText.empty()) {
        if (Inventory* keeper = KeepingInventory(inventory)) keeper->KeepText(slot.KeptText);
        else engine::Log::Warning("record \"equipped\": an unreadable slot text had nowhere to go");
        slot.KeptText.clear();
    }
}

void Equipped::Equip(const ItemPtr& item, Inventory* inventory, const std::string& slotName) {
    if (!item) return;
    CheckFields();
    Slot* target = nullptr;
    Slot* freeSlot = nullptr;
    Slot* anySlot = nullptr;
    for (auto& s : slots_) {
        if (s.Type != item->Type) continue;
        if (!target && s.Name == slotName) target = &s;
        if (!freeSlot && !s.Item) freeSlot = &s;
        if (!anySlot) anySlot = &s;
    }
    // A slot named by the caller wins even if occupied, then comes the first free one, then the
    // first of the kind. With "left" worn and "right" empty, an empty slotName picks "right".
    Slot* place = target ? target : (freeSlot ? freeSlot : anySlot);
    if (place) {
        // Putting on the item already worn here must not run GiveUp, which would clear it and add
        // it to the inventory.
        if (place->Item.get() != item.get()) GiveUp(*place, inventory);
        place->Item = item;
        if (inventory) inventory->Remove(item.get());
    }
    RaiseChanged();
}

void Equipped::Remove(const Items::Item* item, Inventory* inventory) {
    if (!item) return;
    for (auto& s : slots_) {
        if (s.Item.get() != item) continue;
        // The copy keeps the item alive once the slot lets go, since the slot may be its last
        // owner.
        ItemPtr held = s.Item;
        s.Item.reset();
        held->Clear();
        if (inventory) inventory->Add(held);
    }
}

Equipped::ItemPtr Equipped::Get(ItemType type, const std::string& slotName) const {
    if (!slotName.empty()) {
        // A matching name decides the result even when that slot is empty, giving null. The search
        // by kind alone follows only for an empty or unknown name.
        for (const auto& s : slots_)
            if (s.Type == type && s.Name == slotName) return s.Item;
    }
    for (const auto& s : slots_)
        if (s.Type == type && s.Item) return s.Item;
    return nullptr;
}

bool Equipped::Exist(const Items::Item* item) const {
    if (!item) return false;
    for (const auto& s : slots_)
        if (s.Item.get() == item) return true;
    return false;
}

void Equipped::SetSkin(const Data::Skin* skin, Inventory* inventory) {
    if (!skin) return;
    std::vector<Slot> old = std::move(slots_);
    skin_ = skin;
    slots_.clear();
    for (const auto& mount : skin->Slots) slots_.push_back({mount.Name, mount.Type, nullptr, {}});
    // Has to be set before the CheckFields call at the end, which would otherwise enter SetSkin
    // again without end.
    slotsExist_ = true;
    auto take = [](Slot& to, Slot& from) {
        to.Item = std::move(from.Item);
        to.KeptText = std::move(from.KeptText);
        from.Item.reset();
        // Cleared explicitly because a moved-from string has no guaranteed content, and holds must
        // see this slot as taken.
        from.KeptText.clear();
    };
    auto holds = [](const Slot& s) { return s.Item || !s.KeptText.empty(); };
    // Same kind and name first, then the first old slot of the kind that still holds something.
    for (auto& s : slots_)
        for (auto& o : old)
            if (o.Type == s.Type && o.Name == s.Name && holds(o)) {
                take(s, o);
                break;
            }
    // Runs after the whole name pass, so a slot without a namesake cannot take what another slot
    // would have matched by name.
    for (auto& s : slots_) {
        if (holds(s)) continue;
        for (auto& o : old)
            if (o.Type == s.Type && holds(o)) {
                take(s, o);
                break;
            }
    }
    // What no slot took goes to the inventory when one is given (on load, the profile's own).
    for (auto& o : old)
        if (holds(o)) GiveUp(o, inventory);
    CheckFields();
}

void Equipped::SetSkin(const std::string& skinName, Inventory* inventory) {
    const Data::Skins* skins = Data::Skins::Instance();
    if (!skins) return;
    SetSkin(skins->Get(skinName), inventory);
}

void Equipped::CheckFields() {
    if (slotsExist_) return;
    if (skin_) {
        SetSkin(skin_, nullptr);
    } else if (const Data::Skins* skins = Data::Skins::Instance()) {
        if (const Data::Skin* def = skins->DefaultSkin()) SetSkin(def, nullptr);
    }
}

void Equipped::CheckDefaults() {
    const Items::ItemCreator* catalogue = Items::ItemCreator::Instance();
    if (!catalogue) return;
    for (ItemType kind : {ItemType::Weapon, ItemType::Armor, ItemType::Backpack}) {
        bool hasSlot = false;
        bool worn = false;
        for (const auto& s : slots_) {
            if (s.Type != kind) continue;
            hasSlot = true;
            if (s.Item) worn = true;
        }
        // One worn item of a kind is enough, even with several slots. A slot with a kept text
        // counts as unworn; if Equip picks it, the text moves to the bound inventory before the
        // default goes in.
        if (hasSlot && !worn) Equip(catalogue->GetDefault(kind), nullptr, "");
    }
}

void Equipped::SetValues(const StoredInfo& other) {
    const auto* o = dynamic_cast<const Equipped*>(&other);
    if (!o) return;
    if (o->slotsExist_) {
        slots_ = o->slots_;
        slotsExist_ = true;
    }
    // The stored skin rebuilds the slots by kind and name; one the catalogue lacks changes
    // nothing.
    const Data::Skins* skins = Data::Skins::Instance();
    const Data::Skin* stored = skins && !o->storedSkinName_.empty() ? skins->Get(o->storedSkinName_)
                                                                  : nullptr;
    if (stored) {
        // Works on the slots just copied, so stored items are refitted to the skin's mounts in the
        // current catalogue, and leftovers go to the bound inventory.
        SetSkin(stored, inventory_.get());
    } else {
        if (!o->storedSkinName_.empty())
            engine::Log::Warning("record \"equipped\": the skin \"" + o->storedSkinName_ +
                                 "\" is not in the catalogue; slots kept as stored");
        CheckFields();
    }
    RaiseChanged();
}

std::string Equipped::SerializedData() const {
    engine::Json j;
    if (!slotsExist_) {
        // null means the slots were never laid out, and FromJson reads it back as that; an empty
        // array would count as existing slots.
        j["Slots"] = nullptr;
    } else {
        engine::Json arr = engine::Json::array();
        for (const auto& s : slots_)
            arr.push_back({{"Name", s.Name}, {"Type", static_cast<int>(s.Type)}, {"ItemData", s.ItemData()}});
        j["Slots"] = arr;
    }
    j["SkinName"] = skin_ ? engine::Json(skin_->Name) : engine::Json(nullptr);
    return j.dump();
}

std::unique_ptr<UserInfo::StoredInfo> Equipped::FromJson(const engine::Json& j) const {
    if (!j.is_object()) throw RecordFormatError("the equipped record is not a JSON object");
    // The bare constructor skips CheckFields and CheckDefaults, which could fill in slots and
    // items that the text never held.
    auto r = std::unique_ptr<Equipped>(new Equipped(Bare{}));
    auto slots = j.find("Slots");
    if (slots != j.end() && !slots->is_null()) {
        if (!slots->is_array()) throw RecordFormatError("\"Slots\" is not an array");
        r->slotsExist_ = true;
        size_t index = 0;
        for (const auto& e : *slots) {
            const std::string where = "\"Slots\"[" + std::to_string(index++) + "]";
            if (!e.is_object()) throw RecordFormatError(where + " is not an object");
            Slot s;
            auto name = e.find("Name");
            if (name != e.end() && !name->is_null()) {
                if (!name->is_string()) throw RecordFormatError(where + ".Name is not a text");
                s.Name = name->get<std::string>();
            }
            auto type = e.find("Type");
            if (type == e.end() || !type->is_number_integer())
                throw RecordFormatError(where + ".Type is not a whole number");
            const auto t = type->get<int64_t>();
            // Checked as int64_t before the cast, so a large number cannot wrap into a valid kind.
            if (t < 0 || t >= Items::Item::ItemTypeCount)
                throw RecordFormatError(where + ".Type " + std::to_string(t) + " is no item kind");
            s.Type = static_cast<ItemType>(t);
            auto data = e.find("ItemData");
            std::string text;
            if (data != e.end() && !data->is_null()) {
                if (!data->is_string()) throw RecordFormatError(where + ".ItemData is not a text");
                text = data->get<std::string>();
            }
            if (!text.empty()) {
                std::string reason;
                s.Item = ReadStoredItem(text, reason);
                // A malformed record throws, but an unreadable item costs only its own slot, and
                // ItemData writes the text back on the next save.
                if (!s.Item) {
                    engine::Log::Warning("record \"equipped\": slot \"" + s.Name + "\" not read (" +
                                         reason + "); kept as stored");
                    s.KeptText = text;
                }
            }
            r->slots_.push_back(std::move(s));
        }
    }
    auto skin = j.find("SkinName");
    // Stays a name until SetValues looks it up; a value that is not text is ignored.
    if (skin != j.end() && skin->is_string()) r->storedSkinName_ = skin->get<std::string>();
    return r;
}

}  // namespace Data::PlayerInfo
