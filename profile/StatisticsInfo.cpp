/*
 * Keeps the player's counters in an int array indexed by ParamType and turns it into a JSON object
 * with a "values" list and back. A stored text becomes a fresh record in FromJson; SetValues then
 * copies its array, fits it to Count and raises OnChanged.
 */
#include "profile/StatisticsInfo.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "profile/RecordFormatError.h"
#include "profile/StoredArray.h"

namespace Data::PlayerInfo {

StatisticsInfo::StatisticsInfo() : values(Count, 0) {}

int StatisticsInfo::Get(ParamType type) const {
    // A negative type converts to a huge size_t, so one test covers both ends: it reads as 0 here,
    // while Add throws.
    size_t i = static_cast<size_t>(type);
    return i < values.size() ? values[i] : 0;
}

void StatisticsInfo::Add(ParamType type, int value) {
    const size_t i = static_cast<size_t>(type);
    if (i >= Count) throw std::out_of_range("statistics: unknown entry " + std::to_string(i));
    if (i >= values.size()) FitArray(values, Count, [](size_t) { return 0; });
    // Summed in 64 bits, then clamped: 2147483647 plus 1 stays 2147483647.
    const long long sum = static_cast<long long>(values[i]) + value;
    values[i] = static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
    RaiseChanged();
}

void StatisticsInfo::SetValues(const StoredInfo& other) {
    const auto* o = dynamic_cast<const StatisticsInfo*>(&other);
    if (!o) return;
    values = o->values;
    CheckFields();
    RaiseChanged();
}

std::string StatisticsInfo::SerializedData() const {
    return engine::Json{{"values", values}}.dump();
}

void StatisticsInfo::CheckFields() {
    FitArray(values, Count, [](size_t) { return 0; });
}

std::unique_ptr<UserInfo::StoredInfo> StatisticsInfo::FromJson(const engine::Json& j) const {
    if (!j.is_object()) throw RecordFormatError("the statistics record is not a JSON object");
    auto r = std::make_unique<StatisticsInfo>();
    auto v = ReadValues(j);
    // Left empty when "values" is missing or null; CheckFields in SetValues then makes it Count
    // zeros.
    r->values = v ? *v : std::vector<int>{};
    return r;
}

}  // namespace Data::PlayerInfo
