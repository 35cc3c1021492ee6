/*
 * Keeps the player's bought talents as two parallel arrays and turns them into levels, totals and
 * hero bonuses. Readers look only at the part both arrays cover, take the first of repeated names
 * and read a negative level as 0. AddTalent brings the arrays back to equal length, and both it
 * and SetValues announce a change only once the fields are settled.
 */
#include "items/TalentsInfo.h"

#include <algorithm>
#include <limits>
#include <set>

#include "profile/RecordFormatError.h"
#include "profile/StoredLists.h"

namespace Data::PlayerInfo {

TalentsInfo::Owned TalentsInfo::GetTalents(const Talents& catalogue) const {
    Owned out;
    if (!names || !counts) return out;
    const size_t n = std::min(names->size(), counts->size());
    std::set<std::string> seen;
    for (size_t i = 0; i < n; ++i) {
        const std::string& name = (*names)[i];
        if (!seen.insert(name).second) continue;
        // A level of 0 is still listed; a name the catalogue lacks is left out of the result but
        // stays in the record.
        if (auto talent = catalogue.Get(name)) out.emplace_back(talent, std::max((*counts)[i], 0));
    }
    return out;
}

TalentsInfo::Owned TalentsInfo::GetTalents() const {
    const Talents* catalogue = Talents::Instance();
    return catalogue ? GetTalents(*catalogue) : Owned{};
}

int TalentsInfo::GetTalent(const std::string& name) const {
    if (!names || !counts) return 0;
    const size_t n = std::min(names->size(), counts->size());
    for (size_t i = 0; i < n; ++i)
        if ((*names)[i] == name) return std::max((*counts)[i], 0);
    return 0;
}

void TalentsInfo::AddTalent(const BaseTalent& talent) {
    AddTalent(talent.Name());
}

void TalentsInfo::AddTalent(const std::string& name) {
    if (!names) names.emplace();
    if (!counts) counts.emplace();
    auto it = std::find(names->begin(), names->end(), name);
    const bool fresh = it == names->end();
    // With names A and counts 3, 7, adding B gives index 1: the stray 7 is cut, the array grows
    // back with a 0 and B ends at level 1, not 8.
    const size_t i = fresh ? names->size() : static_cast<size_t>(it - names->begin());
    if (fresh) names->push_back(name);
    // Arrays of unequal length are repaired here: a stale count past the names is no level.
    if (fresh && counts->size() > i) counts->resize(i);
    counts->resize(names->size(), 0);
    int& level = (*counts)[i];
    // A negative level counts as 0 and becomes 1; at the int maximum the level stays put, since
    // one more would overflow.
    level = level < std::numeric_limits<int>::max() ? std::max(level, 0) + 1 : level;
    RaiseChanged();
}

int TalentsInfo::TotalLevel(const Talents& catalogue) const {
    // Summed in 64 bits and capped, because a total wrapped to a negative number would be priced
    // by GetPrice as the first purchase.
    long long sum = 0;
    for (const auto& [talent, level] : GetTalents(catalogue)) sum += level;
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

int TalentsInfo::TotalLevel() const {
    const Talents* catalogue = Talents::Instance();
    return catalogue ? TotalLevel(*catalogue) : 0;
}

void TalentsInfo::SetValues(const StoredInfo& other) {
    // A record of another kind is ignored and raises no event.
    const auto* o = dynamic_cast<const TalentsInfo*>(&other);
    if (!o) return;
    names = o->names;
    counts = o->counts;
    CheckFields();
    RaiseChanged();
}

std::string TalentsInfo::SerializedData() const {
    engine::Json j;
    j["names"] = OrNull(names);
    j["counts"] = OrNull(counts);
    // A name that is not UTF-8 can only come from code; it must not stop the save.
    return j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::unique_ptr<UserInfo::StoredInfo> TalentsInfo::FromJson(const engine::Json& j) const {
    // Fills a new record, so a throw leaves this one as it was. The two lengths are not compared
    // here; the readers cope with unequal arrays.
    if (!j.is_object()) throw RecordFormatError("the talents record is not a JSON object");
    auto r = std::make_unique<TalentsInfo>();
    r->names = ReadNames(j, "names");
    r->counts = ReadInts(j, "counts");
    return r;
}

void ApplyTalents(const TalentsInfo& talents, const Talents& catalogue,
                  Game::UnitInfo& unitInfo) {
    // Entries at level 0 are passed on as well, so each talent's Add has to accept a count of 0.
    for (const auto& [talent, level] : talents.GetTalents(catalogue)) talent->Add(unitInfo, level);
}

}  // namespace Data::PlayerInfo
