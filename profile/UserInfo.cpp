#include "profile/UserInfo.h"

#include "platform/core/Log.h"
#include "profile/KeysInfo.h"
#include "profile/MainInfo.h"
#include "profile/RecordFormatError.h"
#include "profile/StatisticsInfo.h"
#include "profile/WalletInfo.h"

namespace Data::PlayerInfo {

void UserInfo::StoredInfo::SetValues(const std::string& data) {
    TrySetValues(data);
}

bool UserInfo::StoredInfo::TrySetValues(const std::string& data) {
    std::unique_ptr<StoredInfo> fresh;
    try {
        fresh = FromJson(engine::Json::parse(data));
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
        (void)FromJson(engine::Json::parse(data));
    } catch (const engine::JsonError& e) {
        return e.what();
    } catch (const RecordFormatError& e) {
        return e.what();
    }
    return std::nullopt;
}

UserInfo::UserInfo()
    : Main(std::make_shared<MainInfo>()),
      Statistics(std::make_shared<StatisticsInfo>()),
      Wallet(std::make_shared<WalletInfo>()),
      Keys(std::make_shared<KeysInfo>()) {
    Infos = {Main.get(), Statistics.get(), Wallet.get(), Keys.get()};
}

UserInfo::~UserInfo() = default;

Tollvane::AnalyticsProperties UserInfo::AnaliticsProperties() const {
    using P = StatisticsInfo::ParamType;
    using M = WalletInfo::MoneyType;
    // Map progress and talents report 0 until their records are part of the profile.
    return {
        {"Level_max", 0},
        {"Talants_bought", 0},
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
