/*
 * Keeps a counter and a last-use time per name in items_, in insertion order, with index_ mapping
 * each name to its position there. New entries go in through Put, which keeps names unique and the
 * two containers in step; code that drops entries must rebuild index_, because positions shift.
 * The saved form is a JSON array packed as text inside the record, so writing encodes twice and
 * reading parses twice.
 */
#include "profile/KeysInfo.h"

#include "platform/core/Log.h"
#include "platform/core/JsonDepth.h"
#include "profile/RecordFormatError.h"
#include "profile/StoredArray.h"

namespace Data::PlayerInfo {

bool KeysInfo::KeyExist(const std::string& name) const {
    return index_.count(name) > 0;
}

int KeysInfo::KeyCount(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? 0 : items_[it->second].Count;
}

// A known name gets one more count and a fresh time but keeps its place in the list; a new one
// starts with count 1 at the end.
void KeysInfo::AddKey(const std::string& name) {
    auto it = index_.find(name);
    if (it != index_.end()) {
        KeyInfo& k = items_[it->second];
        k.Count += 1;
        k.LastUpdate = StoredDateTime::NowUtc();
    } else {
        Put({name, StoredDateTime::NowUtc(), 1});
    }
    RaiseChanged();
}

// An absent name counts as infinitely old, so a test for a minimum age passes for it. The result
// is negative when the stored time lies ahead of the machine's clock.
int64_t KeysInfo::KeyOld(const std::string& name) const {
    auto it = index_.find(name);
    if (it == index_.end()) return MaxTimeSpan;
    return engine::Time::UtcNow().ticks - items_[it->second].LastUpdate.utc.ticks;
}

// A repeated name replaces the whole entry, count included, at its old position; counts are not
// added up.
void KeysInfo::Put(KeyInfo info) {
    auto it = index_.find(info.Key);
    if (it != index_.end()) {
        items_[it->second] = std::move(info);
        return;
    }
    // Must come before push_back: the size is still the new entry's position, and info.Key has not
    // been moved away yet.
    index_.emplace(info.Key, items_.size());
    items_.push_back(std::move(info));
}

void KeysInfo::SetValues(const StoredInfo& other) {
    const auto* o = dynamic_cast<const KeysInfo*>(&other);
    if (!o) return;
    items_ = o->items_;
    index_ = o->index_;
    CheckFields();
    RaiseChanged();
}

std::string KeysInfo::SerializedData() const {
    engine::Json j;
    if (items_.empty()) {
        j["ItemsData"] = nullptr;
    } else {
        engine::Json arr = engine::Json::array();
        for (const auto& k : items_)
            arr.push_back(
                {{"Key", k.Key}, {"LastUpdate", FormatDateTime(k.LastUpdate)}, {"Count", k.Count}});
        // ItemsData is stored as a string holding the array's JSON, not as the array itself;
        // FromJson expects that form.
        j["ItemsData"] = arr.dump();
    }
    return j.dump();
}

// Drops the entry with an empty name, which a null Key in a stored record produces. The rest is
// put back one by one so that index_ gets the new positions.
void KeysInfo::CheckFields() {
    if (!KeyExist("")) return;
    std::vector<KeyInfo> kept;
    for (auto& k : items_)
        if (!k.Key.empty()) kept.push_back(std::move(k));
    items_.clear();
    index_.clear();
    for (auto& k : kept) Put(std::move(k));
}

std::unique_ptr<UserInfo::StoredInfo> KeysInfo::FromJson(const engine::Json& j) const {
    if (!j.is_object()) throw RecordFormatError("the market record is not a JSON object");
    auto r = std::make_unique<KeysInfo>();
    auto it = j.find("ItemsData");
    if (it == j.end() || it->is_null()) return r;
    // This stands outside the try, so a value that is not a string fails the whole record instead
    // of giving an empty list.
    const std::string text = it->get<std::string>();
    if (text.empty()) return r;
    // The entries read before a fault stay.
    try {
        if (!engine::JsonDepthWithin(text))
            throw RecordFormatError("\"ItemsData\" is nested too deep");
        engine::Json arr = engine::Json::parse(text);
        if (!arr.is_array()) throw RecordFormatError("\"ItemsData\" is not a JSON array");
        for (const auto& e : arr) {
            KeyInfo k;
            k.Key = e.at("Key").is_null() ? "" : e.at("Key").get<std::string>();
            auto when = ParseDateTime(e.at("LastUpdate").get<std::string>());
            if (!when)
                throw RecordFormatError("\"LastUpdate\" of \"" + k.Key + "\" is not a date-time");
            k.LastUpdate = *when;
            k.Count = ReadInt(e.at("Count"), "\"Count\" of \"" + k.Key + "\"");
            // An entry is stored only after all three members were read, so a fault never leaves
            // half an entry; the ones after it are not read.
            r->Put(std::move(k));
        }
    } catch (const RecordRangeError&) {
        throw;  // a wrong number is a fault of the whole record, not a cut-off list
    } catch (const engine::JsonError& e) {
        engine::Log::Error(std::string("record \"market\": ItemsData: ") + e.what());
    } catch (const RecordFormatError& e) {
        engine::Log::Error(std::string("record \"market\": ItemsData: ") + e.what());
    }
    return r;
}

}  // namespace Data::PlayerInfo
