/*
 * Declares the statistics record, a list of counters stored under the key "stats".
 */
#pragma once

#include <vector>

#include "profile/UserInfo.h"

namespace Data::PlayerInfo {

class StatisticsInfo final : public UserInfo::StoredInfo {
public:
    // The numbers are positions in the saved "values" list, so renumbering an entry would make old
    // saves load counts into the wrong one.
    enum class ParamType : int32_t {
        Session = 0,
        GameStart = 1,
        GameOver = 2,
        GameWon = 3,
        Kill = 4,
        Death = 5,
        Ressurected = 6,
        InAppsBought = 7,
    };
    // One more than the highest ParamType, now 7; an entry added without raising it makes Add
    // throw.
    static constexpr size_t Count = 8;

    StatisticsInfo();
    std::vector<int> values;

    int Get(ParamType type) const;
    void Add(ParamType type, int value);

    std::string Key() const override { return "stats"; }
    using StoredInfo::SetValues;
    void SetValues(const StoredInfo& other) override;
    std::string SerializedData() const override;
    void CheckFields() override;

protected:
    std::unique_ptr<StoredInfo> FromJson(const engine::Json& json) const override;
};

}  // namespace Data::PlayerInfo
