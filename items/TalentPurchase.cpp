/*
 * Sells talents, either one the player picked or one drawn at random. Buy works out the price and
 * runs its refusals first, and only then draws, pays, adds the level and saves. Both price rules
 * use the same catalogue table and differ only in the count they look up.
 */
#include "items/TalentPurchase.h"

#include <cmath>

#include "items/GloryTalent.h"
#include "profile/User.h"

namespace Data {

using PlayerInfo::TalentsInfo;
using PlayerInfo::WalletInfo;

std::shared_ptr<BaseTalent> ChooseTalent(const Talents& catalogue, const TalentsInfo& owned,
                                         engine::RandomSource& random) {
    // Returns ahead of the draw, so this case uses no random number.
    if (auto glory = catalogue.Get(GloryTalent::Id); glory && owned.GetTalent(*glory) <= 0)
        return glory;
    std::vector<std::shared_ptr<BaseTalent>> candidates;
    for (const auto& t : catalogue.Items)
        if (t && owned.GetTalent(*t) < t->MaxStack) candidates.push_back(t);
    if (candidates.empty()) return nullptr;

    // Levels of maxed talents count in the sum but not in the divisor. With candidates at levels
    // 4, 2 and 0 and nothing else owned, the average is 6 / 3 = 2.
    const float average = static_cast<float>(owned.TotalLevel(catalogue)) /
                          static_cast<float>(candidates.size());
    std::vector<float> weights;
    weights.reserve(candidates.size());
    float total = 0;
    for (const auto& t : candidates) {
        // Rarity number 0 weighs 1, and each step up multiplies that by 0.66. An owned talent then
        // shifts by a quarter per level of distance from the average: at average 2, level 4 gives
        // 1 + (2 - 4) * 0.25 = 0.5. The floor of 0 keeps a weight from going negative.
        float w = std::pow(0.66f, static_cast<float>(static_cast<int32_t>(t->Rarity)));
        const int level = owned.GetTalent(*t);
        if (level > 0) w = std::max(0.0f, w + (average - static_cast<float>(level)) * 0.25f);
        weights.push_back(w);
        total += w;
    }
    // Each weight is a slice of the total. For weights 0.5, 1 and 1, a draw of 1.2 passes the
    // first, leaves 0.7 and lands on the second.
    float r = random.Range(0.0f, total);
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (weights[i] >= r) return candidates[i];
        r -= weights[i];
    }
    // Rounding can walk off the end.
    return candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

namespace {
// Has to use the same test as ChooseTalent: were it looser, Buy would go on with a null talent and
// dereference it.
bool HasCandidate(const Talents& catalogue, const TalentsInfo& owned) {
    for (const auto& t : catalogue.Items)
        if (t && owned.GetTalent(*t) < t->MaxStack) return true;
    return false;
}
}  // namespace

TalentPurchase::Price TalentPurchase::RandomPrice(const Talents& catalogue,
                                                  const TalentsInfo& owned) {
    return catalogue.GetPrice(owned.TotalLevel(catalogue));
}

TalentPurchase::Price TalentPurchase::FieldPrice(const Talents& catalogue,
                                                 const TalentsInfo& owned,
                                                 const BaseTalent& talent) {
    return catalogue.GetPrice(owned.GetTalent(talent));
}

TalentPurchase TalentPurchase::Buy(WalletInfo& wallet, TalentsInfo& owned,
                                   const Talents& catalogue, std::shared_ptr<BaseTalent> chosen,
                                   engine::RandomSource& random) {
    TalentPurchase p;
    if (chosen) {
        p.talent = chosen;
        // Compares the objects, not just the names, so a namesake that is not the catalogue's own
        // is refused.
        if (catalogue.Get(chosen->Name()) != chosen) {
            p.outcome = Outcome::NotInCatalogue;
            return p;
        }
        p.level = owned.GetTalent(*chosen);
        p.price = FieldPrice(catalogue, owned, *chosen);
        if (p.level >= chosen->MaxStack) {
            p.outcome = Outcome::AtMaxStack;
            return p;
        }
    } else {
        p.price = RandomPrice(catalogue, owned);
        if (!HasCandidate(catalogue, owned)) {
            p.outcome = Outcome::NothingToDraw;
            return p;
        }
    }
    // A negative type turns into a huge size_t, so one comparison covers both ends. The empty
    // table is tested by itself because GetPrice then returns a default price that would pass as
    // free.
    const auto type = static_cast<size_t>(p.price.Type);
    if (catalogue.prices.empty() || type >= WalletInfo::Count || p.price.Value < 0) {
        p.outcome = Outcome::NoPrice;
        return p;
    }
    if (!wallet.Check(p.price)) {
        p.outcome = Outcome::NotEnoughMoney;
        return p;
    }
    // Drawn only once the purchase is sure, so a refusal leaves the random sequence alone.
    if (!p.talent) p.talent = ChooseTalent(catalogue, owned, random);
    // Saving comes after both the payment and the new level, so the stored profile gets the two
    // changes together.
    wallet.Add(-p.price);
    owned.AddTalent(*p.talent);
    p.level = owned.GetTalent(*p.talent);
    p.outcome = Outcome::Bought;
    PlayerInfo::User::Save();
    return p;
}

}  // namespace Data
