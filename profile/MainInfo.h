/*
 * Declares the main record with public data fields: writing to them directly neither corrects the
 * values nor raises the change event, whereas SetValues copies all six from another record and
 * then does both.
 */
#pragma once

#include "profile/JsonTime.h"
#include "profile/UserInfo.h"

namespace Data::PlayerInfo {

class MainInfo final : public UserInfo::StoredInfo {
public:
    MainInfo();

    std::string Name;
    int Rating = 0;
    int Level = 1;
    StoredDateTime PremiumExpires;
    StoredDateTime LastActivity;
    int64_t PlayedTime = 0;  // ticks of 100 ns

    std::string Key() const override { return "main"; }
    using StoredInfo::SetValues;
    void SetValues(const StoredInfo& other) override;
    std::string SerializedData() const override;
    void CheckFields() override;

protected:
    std::unique_ptr<StoredInfo> FromJson(const engine::Json& json) const override;
};

}  // namespace Data::PlayerInfo
