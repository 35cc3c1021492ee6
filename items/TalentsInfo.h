#pragma once
// The talents the player bought: names with their levels, at the same positions. Both arrays
// stay absent until the first purchase; names the catalogue no longer holds are kept.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "items/Talents.h"
#include "profile/UserInfo.h"

namespace Data::PlayerInfo {

class TalentsInfo final : public UserInfo::StoredInfo {
public:
    using Owned = std::vector<std::pair<std::shared_ptr<BaseTalent>, int>>;

    std::optional<std::vector<std::string>> names;
    std::optional<std::vector<int>> counts;

    // Every recorded talent that the catalogue holds, with its level, in record order (a name
    // recorded twice counts once, at its first place). Empty when either array is absent.
    Owned GetTalents(const Talents& catalogue) const;
    // Against the shipped catalogue; empty when it cannot be loaded.
    Owned GetTalents() const;
    // The level; 0 when not recorded (and never below 0).
    int GetTalent(const std::string& name) const;
    int GetTalent(const BaseTalent& talent) const { return GetTalent(talent.Name()); }
    // One level more, appending the talent at level 1 when absent; raises OnChanged and saves
    // nothing. No cap here: the purchase step keeps levels within MaxStack.
    void AddTalent(const BaseTalent& talent);
    void AddTalent(const std::string& name);
    // The sum of the levels of the owned catalogue talents: the count of purchases.
    int TotalLevel(const Talents& catalogue) const;
    // Against the shipped catalogue; 0 when it cannot be loaded.
    int TotalLevel() const;

    std::string Key() const override { return "talents"; }
    using StoredInfo::SetValues;
    void SetValues(const StoredInfo& other) override;
    std::string SerializedData() const override;
    void CheckFields() override {}

protected:
    std::unique_ptr<StoredInfo> FromJson(const engine::Json& json) const override;
};

// Building the hero: every owned talent adds its bonuses, in record order.
void ApplyTalents(const TalentsInfo& talents, const Talents& catalogue,
                  Game::UnitInfo& unitInfo);

}  // namespace Data::PlayerInfo
