#pragma once
// The profile's stored records. Each record writes itself as a JSON text kept encrypted in the
// save store under "usersave_" + its key; Infos is the load and save order.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Json.h"
#include "services/IProductAnalytics.h"

namespace Data::PlayerInfo {

class MainInfo;
class StatisticsInfo;
class WalletInfo;
class KeysInfo;
class TalentsInfo;
class MapProgress;
class Inventory;
class Equipped;

class UserInfo {
public:
    class StoredInfo {
    public:
        virtual ~StoredInfo() = default;
        virtual std::string Key() const = 0;
        // Copies the stored fields of a record of the same class (others are ignored), then
        // CheckFields and OnChanged.
        virtual void SetValues(const StoredInfo& other) = 0;
        // Parses data into a fresh record and copies it in. A JSON error is logged and leaves
        // the record as it was.
        virtual void SetValues(const std::string& data);
        // As SetValues, but says whether the text was read (false: a JSON error, logged).
        bool TrySetValues(const std::string& data);
        // Why data would not load into this record (as TrySetValues reads it), or none.
        std::optional<std::string> ReadError(const std::string& data) const;
        virtual std::string SerializedData() const = 0;
        virtual void CheckFields() = 0;

        engine::Event<StoredInfo&> OnChanged;

    protected:
        // Builds a record of the same class from its JSON; throws engine::JsonError on a member
        // of the wrong type.
        virtual std::unique_ptr<StoredInfo> FromJson(const engine::Json& json) const = 0;
        void RaiseChanged() { OnChanged.Invoke(*this); }
    };

    UserInfo();
    ~UserInfo();
    UserInfo(UserInfo&&) = default;
    UserInfo& operator=(UserInfo&&) = default;

    std::shared_ptr<MainInfo> Main;
    std::shared_ptr<StatisticsInfo> Statistics;
    std::shared_ptr<WalletInfo> Wallet;
    std::shared_ptr<TalentsInfo> Talents;
    std::shared_ptr<MapProgress> Maps;
    std::shared_ptr<PlayerInfo::Inventory> Inventory;
    std::shared_ptr<PlayerInfo::Equipped> Equipped;
    std::shared_ptr<KeysInfo> Keys;
    // The load and save order: main, stats, wallet, talents, maps, inventory, equipped, market.
    std::vector<StoredInfo*> Infos;

    Tollvane::AnalyticsProperties AnaliticsProperties() const;
    void SetAnaliticsProperties() const;
};

}  // namespace Data::PlayerInfo
