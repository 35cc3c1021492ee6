#include "profile/UserInfo.h"

#include "items/Talents.h"
#include "items/TalentsInfo.h"
#include "platform/core/Log.h"
#include "platform/core/JsonDepth.h"
#include "profile/Equipped.h"
#include "profile/Inventory.h"
#include "profile/KeysInfo.h"
#include "profile/MainInfo.h"
#include "profile/Maps.h"
#include "profile/MapProgress.h"
#include "profile/RecordFormatError.h"
#include "profile/StatisticsInfo.h"
#include "profile/WalletInfo.h"

namespace Data::PlayerInfo {

namespace {
// A record text nested past any real record is a record fault before the parser recurses on it.
engine::Json ParseRecord(const std::string& data) {
    if (!engine::JsonDepthWithin(data))
        throw RecordFormatError("the record is nested deeper than " +
                                std::to_string(engine::MaxJsonDepth) + " levels");
    return engine::Json::parse(data);
}
}  // namespace

void UserInfo::StoredInfo::SetValues(const std::string& data) {
    TrySetValues(data);
}

bool UserInfo::StoredInfo::TrySetValues(const std::string& data) {
    std::unique_ptr<StoredInfo> fresh;
    try {
        fresh = FromJson(ParseRecord(data));
    } catch (const engine::JsonError& e) {
        engine::Log::Error("record \"" + Key() + "\": " + e.what());
        return false;
    } catch (const RecordFormatError& e) {
        engine::Log::Error("record \"" + Key() + "\": " + e.what());
        return false;
    }
    SetValues(*fresh);
    return true;
}

std::optional<std::string> UserInfo::StoredInfo::ReadError(const std::string& data) const {
    try {
        (void)FromJson(ParseRecord(data));
    } catch (const engine::JsonError& e) {
        return e.what();
    } catch (const RecordFormatError& e) {
        return e.what();
    }
    return std::nullopt;
}

namespace {
// The records read their catalogues (maps, talents, skins, items) as they are made, so the types
// of those catalogues must be known by then, whichever program builds a profile.
void EnsureCatalogueTypes() {
    static const bool registered = [] {
        RegisterProgressionTypes();
        RegisterMapTypes();
        RegisterTalentTypes();
        return true;
    }();
    (void)registered;
}

template <class Record>
std::shared_ptr<Record> MakeRecord() {
    EnsureCatalogueTypes();
    return std::make_shared<Record>();
}
}  // namespace

UserInfo::UserInfo()
    : Main(MakeRecord<MainInfo>()),
      Statistics(MakeRecord<StatisticsInfo>()),
      Wallet(MakeRecord<WalletInfo>()),
      Talents(MakeRecord<TalentsInfo>()),
      Maps(MakeRecord<MapProgress>()),
      Inventory(MakeRecord<PlayerInfo::Inventory>()),
      Equipped(MakeRecord<PlayerInfo::Equipped>()),
      Keys(MakeRecord<KeysInfo>()) {
    // Items a slot gives up on load (a skin whose mount points changed) land in the inventory.
    Equipped->BindInventory(Inventory);
    Infos = {Main.get(),      Statistics.get(), Wallet.get(),   Talents.get(),
             Maps.get(),      Inventory.get(),  Equipped.get(), Keys.get()};
}

UserInfo::~UserInfo() = default;

Tollvane::AnalyticsProperties UserInfo::AnaliticsProperties() const {
    using P = StatisticsInfo::ParamType;
    using M = WalletInfo::MoneyType;
    return {
        {"Level_max", Maps->TotalProgress()},
        {"Talants_bought", Talents->TotalLevel()},
        {"Money_current", Wallet->Get(M::Soft)},
        {"Crystalls_current", Wallet->Get(M::Hard)},
        {"Ressurected", Statistics->Get(P::Ressurected)},
        {"Battle_started", Statistics->Get(P::GameStart)},
        {"Battle_end", Statistics->Get(P::GameOver)},
        {"InApps_bought", Statistics->Get(P::InAppsBought)},
    };
}

void UserInfo::SetAnaliticsProperties() const {
    Tollvane::IProductAnalytics::Current().SetUserProperties(AnaliticsProperties());
}

}  // namespace Data::PlayerInfo
