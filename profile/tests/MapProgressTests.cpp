// The map catalogue, the map progress record and its run-end and unlocking rules.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "platform/prefs/PreferenceStore.h"
#include "platform/testing/EngineFixture.h"
#include "profile/Crypto.h"
#include "profile/MapProgress.h"
#include "profile/SavePrefs.h"

namespace Data::PlayerInfo {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Tollvane::SavePrefs;

// Builds a new catalogue on each call, so no test sees another's changes. Both "b" and "side"
// require "a", and "c" requires "b". The order matters: "b" stands before "side", and the run-end
// test expects the first map that requires the finished one.
std::shared_ptr<Maps> Chain() {
    auto maps = std::make_shared<Maps>();
    maps->MapInfos = {{"a", "Game", 15, "", {}},
                      {"b", "Game", 10, "a", {}},
                      {"side", "Game", 5, "a", {}},
                      {"c", "Game", 8, "b", {}}};
    return maps;
}

class MapProgressTest : public engine::testing::EngineTest {};

TEST_F(MapProgressTest, CatalogueLooksUpByNameAndOneBasedIndex) {
    auto maps = Chain();
    const int n = static_cast<int>(maps->MapInfos.size());
    // With four maps the valid indexes are 1 to 4; 0, 5 and -3 must give null instead of reading
    // outside the vector.
    struct Case {
        int index;
        const char* name;  // null: none
    } cases[] = {{1, "a"}, {n, "c"}, {0, nullptr}, {n + 1, nullptr}, {-3, nullptr}};
    for (const auto& c : cases) {
        const auto* m = maps->Get(c.index);
        if (!c.name) {
            EXPECT_EQ(m, nullptr) << c.index;
            continue;
        }
        ASSERT_NE(m, nullptr) << c.index;
        EXPECT_EQ(m->Name, c.name);
    }
    // The result points into MapInfos itself, so it is valid only while that vector is not
    // resized.
    EXPECT_EQ(maps->Get("side"), &maps->MapInfos[2]);
    EXPECT_EQ(maps->Get("nowhere"), nullptr);
    EXPECT_EQ(maps->GetIndex("c"), 4);
    // An unknown name gives 1, the index of the first map, so the result cannot tell whether a
    // name exists; Get by name can.
    EXPECT_EQ(maps->GetIndex("nowhere"), 1);
}

TEST_F(MapProgressTest, ProgressNeverDecreasesNorGoesBelowZero) {
    MapProgress p(Chain());
    EXPECT_EQ(p.Get("a"), 0);  // never played
    // Even a refused negative value creates an entry, with 0 in it.
    p.Set("b", -1);            // the first entry of all
    EXPECT_EQ(p.Get("b"), 0);
    EXPECT_EQ(p.progress, std::vector<int>{0});
    p.Set("a", 3);
    p.Set("a", 2);
    EXPECT_EQ(p.Get("a"), 3);
    p.Set("c", -7);  // a later new entry
    EXPECT_EQ(p.Get("c"), 0);
    p.Set("a", 9);
    EXPECT_EQ(p.Get("a"), 9);
    // Entries stand in the order of their first Set, not in catalogue order, and progress[i]
    // belongs to names[i].
    EXPECT_EQ(p.names, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(p.progress, (std::vector<int>{0, 9, 0}));
}

TEST_F(MapProgressTest, ArraysOfUnequalLengthAreReadAsStoredAndRepairedByTheNextSet) {
    // The arrays are parallel, and Set first brings progress to the length of names. For "a","b"
    // with [4], setting "a" to 1 gives {4, 0}: the 4 is not lowered and the missing entry becomes
    // 0. For "a" with [4,7,9], setting "b" to 1 gives {4, 1}, as 7 and 9 are cut before "b" is
    // added. A null progress counts as empty.
    struct Case {
        const char* stored;
        const char* setMap;
        int setValue;
        std::vector<int> progress;
    } cases[] = {
        // progress shorter: "b" has no entry and reads 0; its Set appends a zero first
        {R"({"names":["a","b"],"progress":[4],"currentMap":"a","CurrentMap":"a"})", "b", 2,
         {4, 2}},
        {R"({"names":["a","b"],"progress":[4],"currentMap":"a","CurrentMap":"a"})", "a", 1,
         {4, 0}},
        // progress longer: the stale tail is cut, and a new map does not inherit it
        {R"({"names":["a"],"progress":[4,7,9],"currentMap":"a","CurrentMap":"a"})", "a", 5, {5}},
        {R"({"names":["a"],"progress":[4,7,9],"currentMap":"a","CurrentMap":"a"})", "b", 1,
         {4, 1}},
        {R"({"names":["a"],"progress":null,"currentMap":"a","CurrentMap":"a"})", "a", 3, {3}},
    };
    for (const auto& c : cases) {
        MapProgress p(Chain());
        ASSERT_TRUE(p.TrySetValues(c.stored)) << c.stored;
        // Loading alone repairs nothing, so a record that is only read and saved keeps its text.
        EXPECT_EQ(p.SerializedData(), c.stored);  // as stored until changed
        // Holds for all the cases: "b" is either not named or has no matching progress entry.
        EXPECT_EQ(p.Get("b"), 0);
        p.Set(c.setMap, c.setValue);
        EXPECT_EQ(p.progress, c.progress) << c.stored << " Set " << c.setMap;
        EXPECT_EQ(p.names->size(), p.progress->size());
    }
}

TEST_F(MapProgressTest, CurrentMapTakesOnlyCatalogueNamesButKeepsAStoredLostOne) {
    MapProgress p(Chain());
    EXPECT_EQ(p.CurrentMap(), "a");
    // An unknown name is ignored and the current map stays.
    p.CurrentMap("nowhere");
    EXPECT_EQ(p.CurrentMap(), "a");
    p.CurrentMap("c");
    EXPECT_EQ(p.CurrentMap(), "c");

    // A map removed from the catalogue since the save: the raw member keeps it, the checked
    // one cannot take it, and play falls back on the first map with one log line.
    const char* stored = R"({"names":["gone"],"progress":[3],"currentMap":"gone","CurrentMap":"gone"})";
    // Loading does not go through the name check of the setter, which is how the lost name gets
    // in.
    ASSERT_TRUE(p.TrySetValues(stored));
    EXPECT_EQ(p.CurrentMap(), "gone");
    EXPECT_EQ(p.SerializedData(), stored);
    ASSERT_NE(p.CurrentMapInfo(), nullptr);
    EXPECT_EQ(p.CurrentMapInfo()->Name, "a");
    // Called again only to show that the warning is not repeated.
    p.CurrentMapInfo();
    int warnings = 0;
    for (const auto& line : log->Lines())
        if (line.text.find("\"gone\" is not in the catalogue") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(MapProgressTest, RunEndRaisesProgressAndMovesOnAtRoomCount) {
    MapProgress p(Chain());
    // Rooms cleared are the room reached minus one. Reaching 15 on "a" counts 14 of its 15 rooms
    // and changes nothing; reaching 16 counts 15 and moves on to "b". In the same way 11 finishes
    // the 10 rooms of "b", and 9 the 8 of "c".
    struct Step {
        int roomReached;
        const char* currentAfter;
        int progressOfPlayed;
    } steps[] = {
        {7, "a", 6},    // died in room 7: six rooms cleared
        {3, "a", 6},    // a worse run keeps the best
        {15, "a", 14},  // one short
        {16, "b", 15},  // all 15 cleared: the first map requiring "a" is next, not "side"
        {11, "c", 10},
        {9, "c", 8},    // the last map: nothing requires it, it stays current
    };
    // Names the map the run was played on. It is updated after the checks, because ApplyRunEnd may
    // already have changed the current map by then.
    std::string played = "a";
    for (const auto& s : steps) {
        p.ApplyRunEnd(s.roomReached);
        EXPECT_EQ(p.Get(played), s.progressOfPlayed) << s.roomReached;
        EXPECT_EQ(p.CurrentMap(), s.currentAfter) << s.roomReached;
        played = p.CurrentMap();
    }
    p.ApplyRunEnd(0);  // a room id below 1 clears nothing and cannot overflow
    p.ApplyRunEnd(INT32_MIN);
    EXPECT_EQ(p.Get("c"), 8);
}

TEST_F(MapProgressTest, AMapOpensWhenTheMapItNeedsIsFinished) {
    auto maps = Chain();
    MapProgress p(maps);
    // Joins the names of the open maps in catalogue order, so one comparison checks the closed
    // maps too.
    auto open = [&] {
        std::string s;
        for (const auto& m : maps->MapInfos) s += p.IsOpen(m) ? m.Name + " " : "";
        return s;
    };
    EXPECT_EQ(open(), "a ");
    p.Set("a", 14);
    // 14 of 15 rooms is not enough; the 15th opens both maps that require "a".
    EXPECT_EQ(open(), "a ");
    p.Set("a", 15);
    EXPECT_EQ(open(), "a b side ");
    p.Set("b", 10);
    EXPECT_EQ(open(), "a b side c ");
    Maps::MapInfo orphan{"orphan", "Game", 3, "removed", {}};
    // A requirement that names no map keeps the map closed, unlike an empty one, which leaves it
    // open from the start.
    EXPECT_FALSE(p.IsOpen(orphan));
    // 15 from "a" plus 10 from "b".
    EXPECT_EQ(p.TotalProgress(), 25);
}

TEST_F(MapProgressTest, StoredTextRoundTripsExactlyAndDamageKeepsTheDefaults) {
    // A record never set writes null for both arrays. The third text below holds empty arrays,
    // which must stay empty arrays, so the two states are kept apart.
    const std::string fresh = R"({"names":null,"progress":null,"currentMap":"a","CurrentMap":"a"})";
    EXPECT_EQ(MapProgress(Chain()).SerializedData(), fresh);
    // The last text holds the largest int, which must not wrap, and a name outside ASCII, which
    // must be written back unescaped.
    const char* texts[] = {
        R"({"names":null,"progress":null,"currentMap":"a","CurrentMap":"a"})",
        R"({"names":["a","b"],"progress":[15,3],"currentMap":"b","CurrentMap":"b"})",
        R"({"names":[],"progress":[],"currentMap":"c","CurrentMap":"c"})",
        R"({"names":["Ёлка"],"progress":[2147483647],"currentMap":"a","CurrentMap":"a"})",
    };
    for (const char* text : texts) {
        MapProgress p(Chain());
        ASSERT_TRUE(p.TrySetValues(text)) << text;
        EXPECT_EQ(p.SerializedData(), text);
    }
    // Members out of order or missing are read, and written back in the record's order.
    MapProgress partial(Chain());
    // Only one of the two spellings of the current map is given here; both are written back with
    // its value.
    ASSERT_TRUE(partial.TrySetValues(R"({"CurrentMap":"b","progress":[1],"names":["b"]})"));
    EXPECT_EQ(partial.SerializedData(),
              R"({"names":["b"],"progress":[1],"currentMap":"b","CurrentMap":"b"})");

    // All but the first are valid JSON, so these also cover wrong shapes, wrong member types, a
    // fraction and a number too large for an int.
    const char* damaged[] = {
        "{broken",
        "[1,2]",
        R"({"names":"a"})",
        R"({"names":[1]})",
        R"({"progress":[1.5]})",
        R"({"progress":[99999999999]})",
        R"({"currentMap":7})",
    };
    for (const char* text : damaged) {
        MapProgress p(Chain());
        // Moves the record away from its defaults, so that a load which applied only some members
        // or reset the record would show.
        p.Set("b", 4);
        const std::string before = p.SerializedData();
        int changes = 0;
        p.OnChanged.AddListener([&](UserInfo::StoredInfo&) { ++changes; });
        EXPECT_FALSE(p.TrySetValues(text)) << text;
        EXPECT_EQ(p.SerializedData(), before) << text;
        // Listeners must hear nothing of a refused load.
        EXPECT_EQ(changes, 0);
    }
    EXPECT_TRUE(log->Contains(LogLevel::Error, "record \"maps\""));
}

TEST_F(MapProgressTest, WithoutAnyMapNothingCrashes) {
    // Covers both a missing catalogue and one that exists but has no maps.
    for (auto maps : {std::shared_ptr<Maps>(), std::make_shared<Maps>()}) {
        MapProgress p(maps);
        EXPECT_EQ(p.CurrentMap(), "");
        EXPECT_EQ(p.CurrentMapInfo(), nullptr);
        p.ApplyRunEnd(5);
        // With no maps there is no valid name, so this must leave the current map empty.
        p.CurrentMap("a");
        EXPECT_EQ(p.CurrentMap(), "");
        EXPECT_EQ(p.SerializedData(),
                  R"({"names":null,"progress":null,"currentMap":"","CurrentMap":""})");
    }
}

TEST_F(MapProgressTest, CatalogueFaultsAreNamed) {
    // A case lists text that must appear, not the full set of faults, so further messages do not
    // fail it. In the last case "b" and "c" require each other, and both must be named.
    struct Case {
        std::vector<Maps::MapInfo> maps;
        std::vector<std::string> parts;  // each must appear in some fault
    } cases[] = {
        {{}, {"at least one map"}},
        {{{"a", "Game", 15, "", {}}, {"a", "Game", 5, "", {}}}, {"MapInfos[1] (a)", "used twice"}},
        {{{"", "Game", 15, "", {}}}, {"Name is empty"}},
        {{{"a", "", 0, "", {}}}, {"Scene is empty", "RoomCount"}},
        {{{"a", "Game", 5, "", {}}, {"b", "Game", 5, "x", {}}}, {"\"x\" names no map"}},
        {{{"a", "Game", 5, "a", {}}}, {"names the map itself", "first map"}},
        {{{"a", "Game", 5, "", {{"r", 9, {}}, {"r", 2, {{WalletInfo::MoneyType(9), 1}}}}}},
         {"Rewards[0]: Level", "Rewards[1]: ID \"r\" is used twice", "Money[0]"}},
        {{{"a", "Game", 5, "", {}}, {"b", "Game", 5, "c", {}}, {"c", "Game", 5, "b", {}}},
         {"MapInfos[1] (b): its RequirementMap chain loops", "MapInfos[2] (c)"}},
    };
    for (const auto& c : cases) {
        Maps maps;
        maps.MapInfos = c.maps;
        auto faults = maps.Faults();
        // The faults are joined, so the parts of one case may come from different messages.
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        for (const auto& part : c.parts) EXPECT_NE(all.find(part), std::string::npos) << all;
    }
    // The sound catalogue must give no fault, or a check that complained about everything would
    // pass the cases above.
    EXPECT_TRUE(Chain()->Faults().empty());
}

TEST_F(MapProgressTest, ShippedCatalogueLoadsAndStartsOnItsFirstChapter) {
    // The types are registered before the shared catalogue is first asked for.
    RegisterMapTypes();
    const Maps* maps = Maps::Instance();
    ASSERT_NE(maps, nullptr);
    EXPECT_TRUE(maps->Faults().empty());
    // The second entry is read below and again in the restart test, so one map would not be
    // enough.
    ASSERT_GE(maps->MapInfos.size(), 2u);
    const auto& first = maps->MapInfos[0];
    EXPECT_EQ(first.Scene, "Game");
    EXPECT_EQ(first.RoomCount, 15);
    EXPECT_EQ(first.RequirementMap, "");
    EXPECT_EQ(maps->MapInfos[1].RequirementMap, first.Name);
    for (const auto& m : maps->MapInfos) EXPECT_FALSE(m.Rewards.empty()) << m.Name;
    MapProgress p;  // the shipped catalogue by default
    EXPECT_EQ(p.SerializedData(), R"({"names":null,"progress":null,"currentMap":")" + first.Name +
                                      R"(","CurrentMap":")" + first.Name + R"("})");
}

// The record in the encrypted save store, across a restart of the game.
class MapProgressStoreTest : public engine::testing::EngineTest {
protected:
    // The process id in the name keeps test programs running side by side apart, and the removal
    // clears files left by an earlier run.
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::path(::testing::TempDir()) / ("maps-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Open();
    }
    void TearDown() override {
        Close();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // The save store works on the current preference store and the Crypto settings, so both must
    // be in place before Init. Open serves both as the first start and as the restart.
    void Open() {
        store = std::make_unique<engine::PreferenceStore>(dir / "prefs.json");
        engine::PreferenceStore::SetCurrent(store.get());
        Tollvane::Crypto::UseSettings(
            "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
            "00112233445566778899aabbccddeeff");
        SavePrefs::Init();
    }
    // Undoes Open in reverse. The current pointer is cleared before the store is destroyed, so it
    // never points to a dead object.
    void Close() {
        SavePrefs::Reset();
        Tollvane::Crypto::ResetSettings();
        engine::PreferenceStore::SetCurrent(nullptr);
        store.reset();
    }
    fs::path dir;
    std::unique_ptr<engine::PreferenceStore> store;
};

TEST_F(MapProgressStoreTest, ProgressSurvivesARestartWithTheNextMapCurrent) {
    RegisterMapTypes();
    auto maps = Maps::SharedInstance();
    ASSERT_TRUE(maps);
    const auto& first = maps->MapInfos[0];
    {
        MapProgress p;
        // One more than the room count, since the room reached itself does not count as cleared.
        p.ApplyRunEnd(first.RoomCount + 1);  // the whole chapter cleared
        // The reads after the restart use the same name, "usersave_maps", and the same final flag.
        SavePrefs::SetString("usersave_" + p.Key(), p.SerializedData(), true);
        SavePrefs::Save();
    }
    // Closing drops what is held in memory, and the first record is already out of scope, so the
    // values below can come only from the file.
    Close();
    Open();
    MapProgress again;
    ASSERT_TRUE(SavePrefs::HasKey("usersave_maps", true));
    ASSERT_TRUE(again.TrySetValues(SavePrefs::GetString("usersave_maps", "", true)));
    EXPECT_EQ(again.Get(first.Name), first.RoomCount);
    // The current map was moved on by ApplyRunEnd before the save, so it is read back here and not
    // worked out again.
    EXPECT_EQ(again.CurrentMap(), maps->MapInfos[1].Name);
    EXPECT_TRUE(again.IsOpen(maps->MapInfos[1]));
}

}  // namespace
}  // namespace Data::PlayerInfo
