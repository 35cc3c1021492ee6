/*
 * Holds the player's resource amounts as a vector indexed by MoneyType. The Price overloads unpack
 * into the calls taking a type and a value, and Check goes through Get, so both forms share one
 * lookup.
 */
#pragma once
// Every countable resource of the profile in one array. Nothing here saves or clamps.

#include <array>
#include <vector>

#include "profile/UserInfo.h"

namespace Data::PlayerInfo {

class WalletInfo final : public UserInfo::StoredInfo {
public:
    enum class MoneyType : int32_t {
        Soft = 0,
        Hard = 1,
        Experience = 2,
        Energy = 3,
        GreenKey = 4,
        PurpleKey = 5,
    };
    // Must equal the number of MoneyType entries; it also sizes defaultValues.
    static constexpr size_t Count = 6;

    struct Price {
        MoneyType Type = MoneyType::Soft;
        int Value = 0;
        Price() = default;
        Price(MoneyType type, int value) : Type(type), Value(value) {}
        // Turns a cost into a change: after Check(price), Add(-price) takes the same amount away.
        Price operator-() const { return {Type, -Value}; }
        bool operator==(const Price&) const = default;
    };

    // In MoneyType order, so a new wallet has 50 Hard and 20 Energy.
    static constexpr std::array<int, Count> defaultValues{0, 50, 0, 20, 0, 0};

    WalletInfo();
    std::vector<int> values;

    int Get(MoneyType type) const;
    void Set(MoneyType type, int value);
    void Add(MoneyType type, int value);
    void Add(const Price& price) { Add(price.Type, price.Value); }
    bool Check(MoneyType type, int value) const { return Get(type) >= value; }
    bool Check(const Price& price) const { return Check(price.Type, price.Value); }

    std::string Key() const override { return "wallet"; }
    using StoredInfo::SetValues;
    void SetValues(const StoredInfo& other) override;
    std::string SerializedData() const override;
    void CheckFields() override;

    static const char* MoneyTypeName(MoneyType type);

protected:
    std::unique_ptr<StoredInfo> FromJson(const engine::Json& json) const override;
};

}  // namespace Data::PlayerInfo
