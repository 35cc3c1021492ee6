/*
 * Holds one int balance per money kind in an array indexed by MoneyType, and reads and writes it
 * as a JSON "values" list. Add works through Get and Set, so the kind check and the single
 * OnChanged call come from there. Loading builds a fresh record in FromJson, and SetValues copies
 * its array and fits it to Count.
 */
#include "profile/WalletInfo.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "profile/RecordFormatError.h"
#include "profile/StoredArray.h"

namespace Data::PlayerInfo {

WalletInfo::WalletInfo() : values(defaultValues.begin(), defaultValues.end()) {}

int WalletInfo::Get(MoneyType type) const {
    const size_t i = static_cast<size_t>(type);
    if (i >= Count) throw std::out_of_range("wallet: unknown money kind " + std::to_string(i));
    return i < values.size() ? values[i] : 0;
}

void WalletInfo::Set(MoneyType type, int value) {
    const size_t i = static_cast<size_t>(type);
    // A kind from a bad price or reward must not write past the array.
    if (i >= Count) throw std::out_of_range("wallet: unknown money kind " + std::to_string(i));
    // A short array is fitted first, so the other missing kinds get their defaults and the write
    // below stays inside it.
    if (i >= values.size()) CheckFields();
    values[i] = value;
    RaiseChanged();
}

void WalletInfo::Add(MoneyType type, int value) {
    // A hand-edited save may hold the largest int already; the sum stops at the range.
    const long long sum = static_cast<long long>(Get(type)) + value;
    // Only the int range limits the sum: adding -30 to 10 stores -20, so a caller that must not
    // overdraw has to check Get first.
    Set(type, static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX)));
}

void WalletInfo::SetValues(const StoredInfo& other) {
    const auto* o = dynamic_cast<const WalletInfo*>(&other);
    if (!o) return;
    values = o->values;
    CheckFields();
    RaiseChanged();
}

std::string WalletInfo::SerializedData() const {
    return engine::Json{{"values", values}}.dump();
}

void WalletInfo::CheckFields() {
    // A stored [50, 3] keeps 50 and 3 at indices 0 and 1 and takes defaultValues from index 2 on;
    // entries at Count and beyond are dropped.
    FitArray(values, Count, [](size_t i) { return defaultValues[i]; });
}

const char* WalletInfo::MoneyTypeName(MoneyType type) {
    switch (type) {
        case MoneyType::Soft:
            return "Soft";
        case MoneyType::Hard:
            return "Hard";
        case MoneyType::Experience:
            return "Experience";
        case MoneyType::Energy:
            return "Energy";
        case MoneyType::GreenKey:
            return "GreenKey";
        case MoneyType::PurpleKey:
            return "PurpleKey";
    }
    // Reached by a value that has no case above.
    return "";
}

std::unique_ptr<UserInfo::StoredInfo> WalletInfo::FromJson(const engine::Json& j) const {
    if (!j.is_object()) throw RecordFormatError("the wallet record is not a JSON object");
    auto r = std::make_unique<WalletInfo>();
    auto v = ReadValues(j);
    // Without "values" the array is emptied here, and CheckFields in SetValues then fills it from
    // defaultValues.
    r->values = v ? *v : std::vector<int>{};
    return r;
}

}  // namespace Data::PlayerInfo
