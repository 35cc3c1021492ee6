/*
 * Builds a run's UnitInfo by copying name, skin and slots out of the profile records, then
 * applying talents on top. The profile entry point gathers the records and hands them to the
 * general one.
 */
#include "combat/HeroUnitInfo.h"

#include <memory>

#include "items/Talents.h"
#include "items/TalentsInfo.h"
#include "profile/Equipped.h"
#include "profile/MainInfo.h"
#include "profile/User.h"

namespace Game {

UnitInfo MakeUnitInfo(const std::string& name, Data::PlayerInfo::Equipped& equipped,
                      const Data::PlayerInfo::TalentsInfo* talents,
                      const Data::Talents* catalogue) {
    const Data::Skin* skin = equipped.Skin();
    std::vector<UnitInfo::Slot> slots;
    slots.reserve(equipped.Slots().size());
    for (const auto& s : equipped.Slots()) {
        UnitInfo::Slot slot;
        slot.Name = s.Name;
        slot.Type = s.Type;
        slot.Item = s.Item;  // none for an empty slot or a kept text
        slots.push_back(std::move(slot));
    }
    UnitInfo info(name, skin ? *skin : Data::Skin{}, 0, std::move(slots));
    // Talents come last because they modify the finished info; if either pointer is null they are
    // skipped.
    if (talents && catalogue) Data::PlayerInfo::ApplyTalents(*talents, *catalogue, info);
    return info;
}

UnitInfo MakeUnitInfoFromProfile() {
    using Data::PlayerInfo::User;
    const Data::Talents* catalogue = Data::Talents::Instance();
    if (User* user = User::Current.Get()) {
        auto& records = user->UserInfo;
        if (records.Equipped) {
            const std::string name = records.Main ? records.Main->Name : std::string();
            return MakeUnitInfo(name, *records.Equipped, records.Talents.get(), catalogue);
        }
    }
    // Also reached when a user exists but has no Equipped record; that user's name and talents are
    // then not used.
    Data::PlayerInfo::Equipped fresh;
    return MakeUnitInfo("Player", fresh, nullptr, nullptr);
}

}  // namespace Game
