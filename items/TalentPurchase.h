#pragma once
// Buying talents: the random draw and the one purchase step that both buy controls of the
// talents screen go through. Nothing is paid unless the purchase goes through.

#include <memory>

#include "items/TalentsInfo.h"
#include "platform/core/Random.h"

namespace Data {

// The talent a random purchase gives: "GloryTalent" first while not owned; otherwise a weighted
// draw over the talents below their MaxStack, favouring the rarer and those behind the average
// level. None when every talent is at its MaxStack.
std::shared_ptr<BaseTalent> ChooseTalent(const Talents& catalogue,
                                         const PlayerInfo::TalentsInfo& owned,
                                         engine::RandomSource& random = engine::Random::Source());

class TalentPurchase {
public:
    using Price = PlayerInfo::WalletInfo::Price;

    enum class Outcome {
        Bought,
        NotEnoughMoney,
        NothingToDraw,   // every talent at its MaxStack
        AtMaxStack,      // the chosen talent shows "MAX"
        NotInCatalogue,  // the chosen talent is not the catalogue's
        NoPrice,         // the catalogue's price table is unusable
    };

    Outcome outcome = Outcome::NothingToDraw;
    std::shared_ptr<BaseTalent> talent;  // the talent bought (or chosen)
    Price price;
    int level = 0;  // the talent's level after the purchase

    bool Bought() const { return outcome == Outcome::Bought; }

    // The price of a random talent: by the count of all purchases so far.
    static Price RandomPrice(const Talents& catalogue, const PlayerInfo::TalentsInfo& owned);
    // The price of the next level of one talent: by its own level.
    static Price FieldPrice(const Talents& catalogue, const PlayerInfo::TalentsInfo& owned,
                            const BaseTalent& talent);

    // With `chosen` none, a random talent at RandomPrice; otherwise that talent at FieldPrice.
    // Refuses (changing nothing, saving nothing) at MaxStack, with nothing to draw, or without
    // the money. Otherwise pays, adds the level and saves the profile (User::Save).
    static TalentPurchase Buy(PlayerInfo::WalletInfo& wallet, PlayerInfo::TalentsInfo& owned,
                              const Talents& catalogue, std::shared_ptr<BaseTalent> chosen,
                              engine::RandomSource& random = engine::Random::Source());
};

}  // namespace Data
