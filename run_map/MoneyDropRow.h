#pragma once

#include "profile/WalletInfo.h"

namespace Game {

// An amount of one currency drawn from MinValue .. MaxValue - 1.
struct MoneyDropRow {
    Data::PlayerInfo::WalletInfo::MoneyType Type = Data::PlayerInfo::WalletInfo::MoneyType::Soft;
    int MinValue = 0;
    int MaxValue = 0;
};

}  // namespace Game
