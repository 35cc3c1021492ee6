/*
 * Fills, repairs and stores the player's main record. A new object starts with usable defaults,
 * and FromJson overwrites only what the stored record supplies, so older or shorter records still
 * load. Values that are readable but unfit, such as a short name or a negative played time, pass
 * FromJson and are corrected by CheckFields, which SetValues runs before it raises the event.
 */
#include "profile/MainInfo.h"

#include "profile/PlayerNames.h"
#include "profile/RecordFormatError.h"
#include "profile/StoredArray.h"

namespace Data::PlayerInfo {

namespace {
// Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10: "é" is the bytes
// C3 A9 and counts as 1.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// A missing or null member gives the fallback, but a text that is present and malformed throws.
StoredDateTime ReadDate(const engine::Json& j, const char* member, StoredDateTime fallback) {
    auto it = j.find(member);
    if (it == j.end() || it->is_null()) return fallback;
    auto parsed = ParseDateTime(it->get<std::string>());
    if (!parsed) throw RecordFormatError(std::string("\"") + member + "\" is not a date-time");
    return *parsed;
}
}  // namespace

// PremiumExpires starts at the moment of creation, so a new record has no premium time left.
MainInfo::MainInfo()
    : Name(GeneratePlayerName()),
      PremiumExpires(StoredDateTime::NowLocal()),
      LastActivity(StoredDateTime::NowLocal()) {}

void MainInfo::SetValues(const StoredInfo& other) {
    const auto* o = dynamic_cast<const MainInfo*>(&other);
    if (!o) return;
    Name = o->Name;
    Rating = o->Rating;
    Level = o->Level;
    PremiumExpires = o->PremiumExpires;
    LastActivity = o->LastActivity;
    PlayedTime = o->PlayedTime;
    CheckFields();
    RaiseChanged();
}

std::string MainInfo::SerializedData() const {
    engine::Json j;
    j["Name"] = Name;
    j["Rating"] = Rating;
    j["Level"] = Level;
    j["PremiumExpires"] = FormatDateTime(PremiumExpires);
    j["LastActivity"] = FormatDateTime(LastActivity);
    j["PlayedTime"] = FormatTimeSpan(PlayedTime);
    return j.dump();
}

void MainInfo::CheckFields() {
    // The limit is in characters, not bytes: a name of two Cyrillic letters takes four bytes and
    // is still replaced.
    if (CodePoints(Name) <= 2) Name = GeneratePlayerName();
    if (PlayedTime < 0) PlayedTime = 0;
}

std::unique_ptr<UserInfo::StoredInfo> MainInfo::FromJson(const engine::Json& j) const {
    auto r = std::make_unique<MainInfo>();
    if (!j.is_object()) throw RecordFormatError("the main record is not a JSON object");
    // A missing Name keeps the generated one from the constructor; a null becomes empty, which
    // CheckFields later replaces.
    if (auto it = j.find("Name"); it != j.end())
        r->Name = it->is_null() ? "" : it->get<std::string>();
    r->Rating = ReadIntMember(j, "Rating", r->Rating);
    r->Level = ReadIntMember(j, "Level", r->Level);
    r->PremiumExpires = ReadDate(j, "PremiumExpires", r->PremiumExpires);
    r->LastActivity = ReadDate(j, "LastActivity", r->LastActivity);
    if (auto it = j.find("PlayedTime"); it != j.end() && !it->is_null()) {
        auto span = ParseTimeSpan(it->get<std::string>());
        if (!span) throw RecordFormatError("\"PlayedTime\" is not a time span");
        r->PlayedTime = *span;
    }
    return r;
}

}  // namespace Data::PlayerInfo
