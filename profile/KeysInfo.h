#pragma once
// The market register: counts of named one-off events (bought offers, claimed rewards) with the
// time of the last one.

#include <optional>
#include <unordered_map>
#include <vector>

#include "profile/JsonTime.h"
#include "profile/UserInfo.h"

namespace Data::PlayerInfo {

class KeysInfo final : public UserInfo::StoredInfo {
public:
    struct KeyInfo {
        std::string Key;
        StoredDateTime LastUpdate;
        int Count = 0;
        bool operator==(const KeyInfo&) const = default;
    };

    // The largest time span, for names never added.
    static constexpr int64_t MaxTimeSpan = INT64_MAX;

    bool KeyExist(const std::string& name) const;
    int KeyCount(const std::string& name) const;
    void AddKey(const std::string& name);
    // Ticks since the last AddKey of the name; MaxTimeSpan when absent.
    int64_t KeyOld(const std::string& name) const;
    // In insertion order.
    const std::vector<KeyInfo>& Items() const { return items_; }

    std::string Key() const override { return "market"; }
    using StoredInfo::SetValues;
    void SetValues(const StoredInfo& other) override;
    std::string SerializedData() const override;
    void CheckFields() override;

protected:
    std::unique_ptr<StoredInfo> FromJson(const engine::Json& json) const override;

private:
    void Put(KeyInfo info);
    std::vector<KeyInfo> items_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace Data::PlayerInfo
