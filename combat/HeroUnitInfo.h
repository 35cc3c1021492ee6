#pragma once
// The run's UnitInfo made from the profile's records: the player's name, the current skin, the
// worn items (a slot holding only the kept text of an unreadable item is empty), team 0, and
// every owned talent added in record order. A fresh record for every run.

#include <string>

#include "combat/UnitInfo.h"

namespace Data {
class Talents;
namespace PlayerInfo {
class Equipped;
class TalentsInfo;
}  // namespace PlayerInfo
}  // namespace Data

namespace Game {

UnitInfo MakeUnitInfo(const std::string& name, Data::PlayerInfo::Equipped& equipped,
                      const Data::PlayerInfo::TalentsInfo* talents,
                      const Data::Talents* catalogue);
// From User::Current's records with the shipped talent catalogue. Without a profile: the
// defaults of a new one (default skin and items, no talents).
UnitInfo MakeUnitInfoFromProfile();

}  // namespace Game
