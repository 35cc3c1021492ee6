// Talents: the level rule, prices, the random draw, the stored record and the purchase step.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>

#include "combat/ParamsManager.h"
#include "items/AdditionParamTalent.h"
#include "items/GloryTalent.h"
#include "items/ParamTalent.h"
#include "items/TalentPurchase.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Assets.h"
#include "platform/testing/EngineFixture.h"
#include "profile/Crypto.h"
#include "profile/SavePrefs.h"
#include "profile/User.h"

namespace Data {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Game::ParamTypes;
using Game::UnitInfo;
using PlayerInfo::TalentsInfo;
using PlayerInfo::User;
using PlayerInfo::WalletInfo;
using Tollvane::SavePrefs;
using AType = UnitInfo::AdditionParamsType;
using M = WalletInfo::MoneyType;
using Outcome = TalentPurchase::Outcome;
using R = Items::Rarity::Type;

// Talents are assets named by their files, so each test writes its own into a scratch content
// folder; the profile lives in a scratch save store.
class TalentTest : public engine::testing::EngineTest {
protected:
    // The talent types are registered and the content root is moved before any test loads a
    // talent. The folder name holds the process id and the test name, so tests running side by
    // side don't share files.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTalentTypes();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) /
              ("talents-" + std::to_string(::getpid()) + "-" + info->name());
        // Process ids are reused, so a folder left by an aborted run could otherwise bring old
        // talents or an old save into this one.
        fs::remove_all(dir);
        fs::create_directories(dir / "content" / "T");
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(dir / "content");
        // Tests reuse names such as "T/A", and a cached asset would hide the file that the new
        // test writes.
        engine::Assets::ClearCache();
        OpenStore();
    }
    // Undoes the set-up in reverse: the store closes while the engine fixture is still alive, and
    // the scratch folder goes only after nothing points to it.
    void TearDown() override {
        CloseStore();
        engine::Resources::SetRoot(previousRoot);
        engine::Assets::ClearCache();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // May be called again after CloseStore to imitate a restart. The settings are the same on each
    // call, so text written before the restart can be read after it. The store and the settings
    // must be in place before SavePrefs starts.
    void OpenStore() {
        store = std::make_unique<engine::PreferenceStore>(dir / "prefs.json");
        engine::PreferenceStore::SetCurrent(store.get());
        Tollvane::Crypto::UseSettings(
            "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
            "00112233445566778899aabbccddeeff");
        SavePrefs::Init();
    }
    // As when the game is closed: the profile object gone, the file kept.
    void CloseStore() {
        // Destroyed at once rather than later, so the profile is gone before the store beneath it.
        // There may be no profile, as most tests never load one.
        if (User::Current) engine::DestroyImmediate(User::Current->GetGameObject());
        SavePrefs::Reset();
        Tollvane::Crypto::ResetSettings();
        // The current store is a plain pointer to an object that the fixture owns, so it is
        // cleared before that object is deleted.
        engine::PreferenceStore::SetCurrent(nullptr);
        store.reset();
    }

    // Writes the fields as a content file and loads it by path, so the file name becomes the
    // talent's name. The stream is a temporary that closes at the end of its statement, which puts
    // the text on disk before Load reads it.
    std::shared_ptr<BaseTalent> Talent(const std::string& name, engine::Json fields) {
        std::ofstream(dir / "content" / "T" / (name + ".json")) << fields.dump();
        auto t = engine::Assets::Load<BaseTalent>("T/" + name);
        EXPECT_TRUE(t) << name;
        return t;
    }
    // Raises parameter type 2, Damage, by 0.1 for the first level and by 0.05 for each further
    // one, so level 3 is worth 0.1 + 2 * 0.05 = 0.2.
    std::shared_ptr<BaseTalent> Param(const std::string& name, R rarity = R::Common,
                                      int maxStack = 5) {
        return Talent(name, {{"$type", "ParamTalent"},
                             {"Rarity", static_cast<int>(rarity)},
                             {"MaxStack", maxStack},
                             {"firstLevel", {{{"Type", 2}, {"Value", 0.1}}}},
                             {"otherLevels", {{{"Type", 2}, {"Value", 0.05}}}}});
    }
    // The file gives no MaxStack, yet the tests below rely on a single level being this talent's
    // cap.
    std::shared_ptr<BaseTalent> Glory() {
        return Talent("GloryTalent", {{"$type", "GloryTalent"}, {"Rarity", 3}});
    }
    // Prices depend on how many levels were bought before: 100, 200 and 400 from the table, then
    // growth by 150. Many amounts below rest on these numbers.
    static Talents Catalogue(std::vector<std::shared_ptr<BaseTalent>> items) {
        Talents c;
        c.Items = std::move(items);
        c.prices = {{M::Soft, 100}, {M::Soft, 200}, {M::Soft, 400}};
        c.deltaInfinityPrice = 150;
        return c;
    }
    // Fills the two parallel arrays directly, so no cap is applied and no change is announced.
    // Both arrays are created first because a default record holds null in place of them.
    static TalentsInfo Owning(std::vector<std::pair<std::string, int>> levels) {
        TalentsInfo info;
        info.names.emplace();
        info.counts.emplace();
        for (auto& [name, level] : levels) {
            info.names->push_back(name);
            info.counts->push_back(level);
        }
        return info;
    }

    // previousRoot keeps the content folder that was active before the test. TearDown restores it,
    // and the restart test uses it to reach the shipped catalogue.
    fs::path dir, previousRoot;
    std::unique_ptr<engine::PreferenceStore> store;
};

TEST_F(TalentTest, PriceTableThenGrowthPastItsEnd) {
    Talents c = Catalogue({});
    // The first price past the table repeats the last entry and growth starts after that: with 3
    // bought it is 400 + 0 * 150, with 5 bought 400 + 2 * 150 = 700.
    const int expected[] = {100, 200, 400, 400, 550, 700};
    for (int bought = 0; bought < 6; ++bought)
        EXPECT_EQ(c.GetPrice(bought), WalletInfo::Price(M::Soft, expected[bought])) << bought;
    // Absurd counts from a damaged save neither index out of the table nor overflow.
    EXPECT_EQ(c.GetPrice(-4).Value, 100);
    // The formula would give over 300 billion here, so the price is held at the largest 32-bit
    // value.
    EXPECT_EQ(c.GetPrice(INT32_MAX).Value, INT32_MAX);
    // Prices past the table take their currency from its last entry, not just their base amount.
    c.prices[2].Type = M::Hard;
    EXPECT_EQ(c.GetPrice(5), WalletInfo::Price(M::Hard, 700));
    EXPECT_EQ(Catalogue({}).GetPrice(0).Value, 100);
}

TEST_F(TalentTest, LevelsAddFirstThenFurtherBonusesAndRemoveTouchesOnlyExistingEntries) {
    // The returned pointer is dropped at the end of this statement, so the reference relies on the
    // asset cache to keep the talent. Don't clear the cache within this test.
    auto& damage = dynamic_cast<ParamTalent&>(*Param("Damage"));
    UnitInfo unit;
    unit.ParamValues = {{ParamTypes::Armor, 1.0f}};
    // There is an Armor entry but none for Damage, so Add appends one holding 0.1 + 2 * 0.05 =
    // 0.2.
    damage.Add(unit, 3);
    ASSERT_EQ(unit.ParamValues.size(), 2u);
    EXPECT_EQ(unit.ParamValues[1].Type, ParamTypes::Damage);
    EXPECT_FLOAT_EQ(unit.ParamValues[1].Value, 0.2f);
    // Add knows nothing of levels added earlier: one level is again a first level worth 0.1, which
    // makes 0.3 and not 0.25.
    damage.Add(unit, 1);
    EXPECT_FLOAT_EQ(unit.ParamValues[1].Value, 0.3f);  // onto the same entry
    // Zero and negative levels must change nothing, not even by the first-level bonus.
    damage.Add(unit, 0);
    damage.Add(unit, -2);
    EXPECT_FLOAT_EQ(unit.ParamValues[1].Value, 0.3f);
    // Takes away what three levels are worth, 0.2, and leaves 0.1 of the 0.3.
    damage.Remove(unit, 3);
    EXPECT_FLOAT_EQ(unit.ParamValues[1].Value, 0.1f);

    UnitInfo bare;
    bare.ParamValues.clear();
    damage.Remove(bare, 2);  // nothing to take from: no entry appears
    EXPECT_TRUE(bare.ParamValues.empty());

    const struct {
        int count;
        float value;
    } summary[] = {{-1, 0}, {0, 0}, {1, 0.1f}, {2, 0.15f}, {5, 0.3f}};
    // The summary uses the same rule as Add: five levels give 0.1 + 4 * 0.05 = 0.3. Counts below 1
    // give 0, and so does a parameter that the talent doesn't raise.
    for (const auto& s : summary) {
        EXPECT_FLOAT_EQ(damage.GetSummaryValue(s.count, ParamTypes::Damage), s.value) << s.count;
        EXPECT_FLOAT_EQ(damage.GetSummaryValue(s.count, ParamTypes::Armor), 0) << s.count;
    }

    // The two lists needn't name the same parameters. Type 5, Shield, appears only in the first
    // level and so counts once, while Health grows on each level: 10 + 3 * 5 = 25 at level 4.
    auto& health = dynamic_cast<AdditionParamTalent&>(*Talent(
        "Health", {{"$type", "AdditionParamTalent"},
                   {"firstLevel", {{{"Type", 0}, {"Value", 10}}, {{"Type", 5}, {"Value", 4}}}},
                   {"otherLevels", {{{"Type", 0}, {"Value", 5}}}}}));
    UnitInfo hero;  // one zero entry per additional parameter to start with
    ASSERT_EQ(hero.AdditionParamValues.size(), 7u);
    health.Add(hero, 4);
    EXPECT_FLOAT_EQ(hero.GetAdditionParam(AType::Health)->Value, 25);
    EXPECT_FLOAT_EQ(hero.GetAdditionParam(AType::Shield)->Value, 4);
    // The amounts went into the entries already there, so the count stays at seven.
    EXPECT_EQ(hero.AdditionParamValues.size(), 7u);
    EXPECT_FLOAT_EQ(health.GetSummaryValue(4, AType::Health), 25);
    health.Remove(hero, 4);
    EXPECT_FLOAT_EQ(hero.GetAdditionParam(AType::Health)->Value, 0);

    // The glory talent has levels but raises no parameter, so a unit passes through Add unchanged.
    UnitInfo untouched;
    dynamic_cast<GloryTalent&>(*Glory()).Add(untouched, 3);
    EXPECT_TRUE(untouched.ParamValues.empty());
    EXPECT_EQ(untouched.AdditionParamValues, UnitInfo().AdditionParamValues);
}

TEST_F(TalentTest, TheFirstRandomTalentOfANewProfileIsGlory) {
    Talents c = Catalogue({Param("A"), Param("B", R::Rare), Glory()});
    // Twenty seeds show that the result is a rule and not a lucky draw. The default record owns
    // nothing, which is what marks the profile as new.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::RandomSource random(seed);
        auto t = ChooseTalent(c, TalentsInfo(), random);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Name(), "GloryTalent");
    }
}

// A talent's cap takes it out of the draw altogether, and once each talent is at its cap the draw
// gives null.
TEST_F(TalentTest, TalentsAtTheirMaxStackAreNeverDrawn) {
    Talents c = Catalogue({Glory(), Param("Once", R::Common, 1), Param("Thrice", R::Common, 3)});
    auto commons = c.GetAllByRarity(R::Common);
    ASSERT_EQ(commons.size(), 2u);
    // Joining the names checks both the content and the order, which follows the catalogue.
    EXPECT_EQ(commons[0]->Name() + commons[1]->Name(), "OnceThrice");
    EXPECT_TRUE(c.GetAllByRarity(R::Legendary).empty());
    engine::RandomSource random(7);
    TalentsInfo owned = Owning({{"GloryTalent", 1}, {"Once", 1}});
    // The record isn't updated between draws, so Thrice stays unowned and remains the only
    // candidate throughout.
    for (int i = 0; i < 300; ++i) EXPECT_EQ(ChooseTalent(c, owned, random)->Name(), "Thrice");
    owned = Owning({{"GloryTalent", 1}, {"Once", 1}, {"Thrice", 3}});
    EXPECT_EQ(ChooseTalent(c, owned, random), nullptr);
}

TEST_F(TalentTest, DrawFavoursRarityAndTalentsBehindTheAverage) {
    // Levels 4, 1, 0 over three candidates: average 5/3. Weights: rare 0.66^2 = 0.4356 for the
    // unowned one; 1 + (5/3 - 4)/4 and 1 + (5/3 - 1)/4 for the owned commons.
    Talents c = Catalogue({Param("Ahead", R::Common, 10), Param("Behind"), Param("RareNew", R::Rare)});
    // This catalogue has no glory talent, so the rule for new profiles doesn't interfere and the
    // weights alone decide.
    TalentsInfo owned = Owning({{"Ahead", 4}, {"Behind", 1}});
    const float average = 5.0f / 3.0f;
    std::map<std::string, float> weight{{"Ahead", 1 + (average - 4) * 0.25f},
                                        {"Behind", 1 + (average - 1) * 0.25f},
                                        {"RareNew", 0.4356f}};
    float total = 0;
    // The weights are about 0.417, 1.167 and 0.436, together 2.019, which makes the expected
    // shares about 0.21 for Ahead, 0.58 for Behind and 0.22 for RareNew.
    for (auto& [name, w] : weight) total += w;
    engine::RandomSource random(2026);
    std::map<std::string, int> drawn;
    const int draws = 20000;
    // Each draw sees the same record, so the shares stay fixed. With 20000 draws the random spread
    // of a share is at most about 0.0035, well inside the tolerance of 0.015.
    for (int i = 0; i < draws; ++i) ++drawn[ChooseTalent(c, owned, random)->Name()];
    for (auto& [name, w] : weight)
        EXPECT_NEAR(static_cast<double>(drawn[name]) / draws, w / total, 0.015) << name;

    // Far enough ahead, the weight is cut at 0 and the talent is not drawn at all.
    owned = Owning({{"Ahead", 9}});  // average 9/3: 1 + (3 - 9)/4 < 0
    // Ahead has a cap of 10, so at level 9 it is still a candidate and only its weight keeps it
    // out. Behind is now unowned and has the plain weight 1, for a share of 1 / 1.4356, about
    // 0.70.
    drawn.clear();
    for (int i = 0; i < 2000; ++i) ++drawn[ChooseTalent(c, owned, random)->Name()];
    EXPECT_EQ(drawn["Ahead"], 0);
    EXPECT_NEAR(drawn["Behind"] / 2000.0, 1 / (1 + 0.4356), 0.03);  // the cut weight counts 0
}

TEST_F(TalentTest, RecordKeepsLevelsByNameAndRepairsUnequalArrays) {
    auto a = Param("A");
    auto b = Param("B");
    Talents c = Catalogue({a, b});
    TalentsInfo info;
    // A record whose arrays are still null reads as owning nothing.
    EXPECT_TRUE(info.GetTalents(c).empty());
    EXPECT_EQ(info.GetTalent(*a), 0);
    int changes = 0;
    // Each AddTalent must announce exactly one change, whether it appends a name or raises a level
    // already there.
    info.OnChanged.AddListener([&](PlayerInfo::UserInfo::StoredInfo&) { ++changes; });
    info.AddTalent(*a);
    info.AddTalent(*b);
    info.AddTalent(*a);
    EXPECT_EQ(changes, 3);
    // The second purchase of A raises its count in place, so names stay in the order of first
    // purchase.
    EXPECT_EQ(info.SerializedData(), R"({"names":["A","B"],"counts":[2,1]})");

    // Reading pairs names with counts as far as both reach. An unknown name is skipped but stays
    // stored, the first of two equal names wins, and a negative level reads as 0. Adding a talent
    // levels the arrays: a missing count becomes 0 before the step, and a count without a name is
    // dropped.
    struct Case {
        const char* stored;
        std::vector<std::pair<std::string, int>> talents;  // GetTalents as read
        const char* afterAddingB;
    } cases[] = {
        {R"({"names":["A","B"],"counts":[3]})", {{"A", 3}}, R"({"names":["A","B"],"counts":[3,1]})"},
        {R"({"names":["A"],"counts":[3,9]})", {{"A", 3}}, R"({"names":["A","B"],"counts":[3,1]})"},
        {R"({"names":["Gone","A"],"counts":[2,1]})", {{"A", 1}},
         R"({"names":["Gone","A","B"],"counts":[2,1,1]})"},
        {R"({"names":["A","A"],"counts":[2,5]})", {{"A", 2}},
         R"({"names":["A","A","B"],"counts":[2,5,1]})"},
        {R"({"names":["B"],"counts":[-3]})", {{"B", 0}}, R"({"names":["B"],"counts":[1]})"},
        {R"({"names":null,"counts":[4]})", {}, R"({"names":["B"],"counts":[1]})"},
        {R"({"names":[],"counts":[]})", {}, R"({"names":["B"],"counts":[1]})"},
    };
    for (const auto& cs : cases) {
        TalentsInfo r;
        ASSERT_TRUE(r.TrySetValues(cs.stored)) << cs.stored;
        // Loading alone repairs nothing: the text comes back as it was stored, and the arrays are
        // evened out only by the next AddTalent.
        EXPECT_EQ(r.SerializedData(), cs.stored);
        std::vector<std::pair<std::string, int>> got;
        for (const auto& [talent, level] : r.GetTalents(c)) got.emplace_back(talent->Name(), level);
        EXPECT_EQ(got, cs.talents) << cs.stored;
        r.AddTalent(*b);
        EXPECT_EQ(r.SerializedData(), cs.afterAddingB) << cs.stored;
    }
}

TEST_F(TalentTest, RecordTextRoundTripsExactlyAndDamageKeepsTheDefaults) {
    EXPECT_EQ(TalentsInfo().SerializedData(), R"({"names":null,"counts":null})");
    for (const char* text : {R"({"names":null,"counts":null})",
                             R"({"names":["GloryTalent","Firepower"],"counts":[1,7]})"}) {
        TalentsInfo r;
        ASSERT_TRUE(r.TrySetValues(text));
        EXPECT_EQ(r.SerializedData(), text);
    }
    // These include values of the wrong kind inside the arrays, 1e3, which is written as a
    // floating-point number, and a count below the 32-bit range.
    for (const char* text : {"nope", "7", R"({"names":{"a":1}})", R"({"names":[null]})",
                             R"({"counts":["1"]})", R"({"counts":[1e3]})",
                             R"({"counts":[-9999999999]})"}) {
        TalentsInfo r;
        // The record is filled first, so that a refused text which wiped it or changed just one
        // array would show.
        r.AddTalent("A");
        EXPECT_FALSE(r.TrySetValues(text)) << text;
        EXPECT_EQ(r.SerializedData(), R"({"names":["A"],"counts":[1]})") << text;
    }
    EXPECT_TRUE(log->Contains(LogLevel::Error, "record \"talents\""));
    TalentsInfo odd;
    // The byte 0xff can't occur in UTF-8, so a strict JSON writer would throw on this name and
    // take the whole save with it.
    odd.AddTalent("bad\xff");  // not UTF-8: the save still writes the record
    EXPECT_NO_THROW(odd.SerializedData());
}

TEST_F(TalentTest, APurchaseStopsAtMaxStackWithoutTakingMoney) {
    auto capped = Param("Capped", R::Common, 3);
    Talents c = Catalogue({capped});
    WalletInfo wallet;
    // The three levels cost 100 + 200 + 400 = 700. The remaining 4300 would easily pay for a
    // fourth at 400, so it is the cap and not the wallet that ends the loop.
    wallet.Set(M::Soft, 5000);
    TalentsInfo owned;
    int bought = 0;
    while (TalentPurchase::Buy(wallet, owned, c, capped).Bought()) ++bought;
    EXPECT_EQ(bought, 3);
    EXPECT_EQ(owned.GetTalent(*capped), 3);
    EXPECT_EQ(wallet.Get(M::Soft), 5000 - 100 - 200 - 400);
}

TEST_F(TalentTest, RefusedPurchasesChangeAndSaveNothing) {
    // A loaded profile is needed so that a save could really happen, which gives the check for the
    // stored key below its meaning.
    User::LoadCurrent("123");
    WalletInfo& wallet = *User::Current->UserInfo.Wallet;
    wallet.Set(M::Soft, 1000);
    auto full = Param("Full", R::Common, 2);
    // Loads as a proper talent but is never put into the catalogue, so only the membership check
    // can refuse it.
    auto foreign = Param("Foreign");
    Talents c = Catalogue({Glory(), full});
    Talents unpriced = c;
    unpriced.prices.clear();
    const TalentsInfo allAtMax = Owning({{"GloryTalent", 1}, {"Full", 2}});
    // The catalogue is held by reference, so c and unpriced must outlive the table. The two cases
    // short of money miss by exactly 1: 99 for a first price of 100, and 199 for a second price of
    // 200.
    struct Case {
        const char* what;
        const Talents& catalogue;
        TalentsInfo owned;
        std::shared_ptr<BaseTalent> chosen;
        int soft;
        Outcome outcome;
    } cases[] = {
        {"nothing to draw", c, allAtMax, nullptr, 1000, Outcome::NothingToDraw},
        {"field at MaxStack", c, allAtMax, full, 1000, Outcome::AtMaxStack},
        {"not the catalogue's", c, TalentsInfo(), foreign, 1000, Outcome::NotInCatalogue},
        {"no price table", unpriced, TalentsInfo(), full, 1000, Outcome::NoPrice},
        {"random, short of money", c, TalentsInfo(), nullptr, 99, Outcome::NotEnoughMoney},
        {"field, short of money", c, Owning({{"Full", 1}}), full, 199, Outcome::NotEnoughMoney},
    };
    for (auto& cs : cases) {
        wallet.Set(M::Soft, cs.soft);
        const auto walletBefore = wallet.values;
        const std::string recordBefore = cs.owned.SerializedData();
        engine::RandomSource random(3);
        // A second generator with the same seed tells which number comes first. If Buy had drawn
        // anything, the generator passed to it would already be past that number.
        const uint32_t nextDraw = engine::RandomSource(3).NextU32();
        TalentPurchase p = TalentPurchase::Buy(wallet, cs.owned, cs.catalogue, cs.chosen, random);
        EXPECT_EQ(p.outcome, cs.outcome) << cs.what;
        EXPECT_EQ(wallet.values, walletBefore) << cs.what;
        EXPECT_EQ(cs.owned.SerializedData(), recordBefore) << cs.what;
        EXPECT_EQ(random.NextU32(), nextDraw) << cs.what << ": a refusal draws nothing";
        EXPECT_FALSE(SavePrefs::HasKey("usersave_main", true)) << cs.what;
    }

    // The counterpart to the refusals: exactly 100 is enough and leaves 0, and a successful
    // purchase does create the key that was absent so far.
    wallet.Set(M::Soft, 100);
    TalentsInfo owned;
    TalentPurchase p = TalentPurchase::Buy(wallet, owned, c, nullptr);
    ASSERT_TRUE(p.Bought());
    EXPECT_EQ(p.talent->Name(), "GloryTalent");
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(wallet.Get(M::Soft), 0);
    EXPECT_TRUE(SavePrefs::HasKey("usersave_main", true));  // the profile was saved
}

TEST_F(TalentTest, CatalogueFaultsAreNamed) {
    // Numbers outside their enumerations never load: the content reader refuses them.
    for (auto fields : {engine::Json{{"$type", "ParamTalent"}, {"Rarity", 9}},
                        engine::Json{{"$type", "ParamTalent"},
                                     {"firstLevel", {{{"Type", 12}, {"Value", 1}}}}}}) {
        std::ofstream(dir / "content" / "T" / "OutOfRange.json") << fields.dump();
        engine::LogCapture log;
        EXPECT_FALSE(engine::Assets::Load<BaseTalent>("T/OutOfRange")) << fields.dump();
        // Both rounds write the same file name, so the cache is emptied for the next load to look
        // at the new text.
        engine::Assets::ClearCache();
    }
    // Unlike an unknown rarity, these three mistakes do load, so only Faults can report them: a
    // cap of 0, an ordinary talent under the glory talent's name, and a glory talent under another
    // name.
    auto bad = Talent("Bad", {{"$type", "ParamTalent"}, {"MaxStack", 0}});
    auto fake = Talent("GloryTalent", {{"$type", "ParamTalent"}});
    auto misnamed = Talent("Glorious", {{"$type", "GloryTalent"}});
    Talents c;
    // The repeated entry is reported at its second place, index 1, next to its own MaxStack fault.
    // A null entry must be reported without being followed.
    c.Items = {bad, bad, fake, misnamed, nullptr};
    c.prices = {{M::Soft, -1}, {M(40), 5}};
    c.deltaInfinityPrice = -3;
    std::string all;
    // The faults are joined into one text, so the checks below don't depend on their order.
    for (const auto& f : c.Faults()) all += f + "\n";
    for (const char* part :
         {"Items[0] (Bad): MaxStack",
          "Items[1] (Bad): the talent \"Bad\" is listed twice", "Items[2] (GloryTalent): \"GloryTalent\" must be of kind",
          "Items[3] (Glorious): a GloryTalent must be named", "Items[4]: no talent", "prices[0]",
          "prices[1]", "deltaInfinityPrice"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    // An empty table has no entries to find fault with, so it is a fault of its own and needs a
    // second run.
    c.prices.clear();
    all.clear();
    for (const auto& f : c.Faults()) all += f + "\n";
    EXPECT_NE(all.find("prices is empty"), std::string::npos);
}

// Bought talents survive a restart and reach the hero's parameters.
TEST_F(TalentTest, BoughtTalentsReachTheHeroAfterARestart) {
    // Only the content changes to the shipped files. The profile stays in the scratch store.
    engine::Resources::SetRoot(previousRoot);  // the shipped catalogue
    engine::Assets::ClearCache();
    const Talents* shipped = Talents::Instance();
    ASSERT_NE(shipped, nullptr);
    EXPECT_TRUE(shipped->Faults().empty());
    auto firepower = shipped->Get("Firepower");
    auto toughness = shipped->Get("Toughness");
    ASSERT_TRUE(firepower && toughness && shipped->Get("GloryTalent"));

    User::LoadCurrent("123");
    User::Current->UserInfo.Wallet->Set(M::Soft, 100000);
    // This record stands apart from the profile, whose wallet pays. It starts empty, so the first
    // random purchase has to give the glory talent.
    TalentsInfo owned;
    engine::RandomSource random(11);
    auto first = TalentPurchase::Buy(*User::Current->UserInfo.Wallet, owned, *shipped, nullptr, random);
    EXPECT_EQ(first.talent->Name(), "GloryTalent");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(TalentPurchase::Buy(*User::Current->UserInfo.Wallet, owned, *shipped, firepower).Bought());
    ASSERT_TRUE(TalentPurchase::Buy(*User::Current->UserInfo.Wallet, owned, *shipped, toughness).Bought());
    // Stored as the profile's save does once the record is one of its records.
    SavePrefs::SetString("usersave_talents", owned.SerializedData(), true);
    // What is in memory goes away with CloseStore, so the record must be written to the file
    // before that.
    SavePrefs::Save();
    CloseStore();

    OpenStore();
    TalentsInfo loaded;
    // The last argument must match the one given to SetString, as both calls have to address the
    // same stored entry.
    ASSERT_TRUE(loaded.TrySetValues(SavePrefs::GetString("usersave_talents", "", true)));
    EXPECT_EQ(loaded.SerializedData(), R"({"names":["GloryTalent","Firepower","Toughness"],"counts":[1,3,1]})");
    // One level of glory, three of Firepower and one of Toughness make 5.
    EXPECT_EQ(loaded.TotalLevel(*shipped), 5);

    UnitInfo unitInfo;
    PlayerInfo::ApplyTalents(loaded, *shipped, unitInfo);
    auto& params = engine::GameObject::Create("Hero").AddComponent<Game::ParamsManager>();
    params.Init(nullptr);
    // Init may leave a base value in place, so the test measures the difference that the talents
    // make and not the final number.
    const float before = params[ParamTypes::Damage];
    params.AddParams(unitInfo.ParamValues);
    // The expected gain is asked of the talent itself, so the shipped amounts can be rebalanced
    // without touching this test.
    EXPECT_NEAR(params[ParamTypes::Damage] - before,
                dynamic_cast<const ParamTalent&>(*firepower).GetSummaryValue(3, ParamTypes::Damage),
                1e-6);
    EXPECT_GT(params[ParamTypes::Damage], before);
    // Additional parameters start at zero, so a positive Health shows that talents reach this
    // second list as well.
    EXPECT_GT(unitInfo.GetAdditionParam(AType::Health)->Value, 0);
}

}  // namespace
}  // namespace Data
