// The chapter played by the autopilot on a fresh profile, headless: the same seed plays the same
// run to the same hash, another seed another; each won room is banked and recorded, and a reward
// room is won once, its chest's items saved, before the portal takes the hero on.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/ProfileSession.h"
#include "app/bot/Autopilot.h"
#include "app/chapter/ChapterBattle.h"
#include "platform/navigation/Navigation.h"
#include "platform/testing/EngineFixture.h"
#include "profile/Inventory.h"
#include "profile/MapProgress.h"
#include "profile/SavePrefs.h"
#include "profile/User.h"
#include "profile/WalletInfo.h"

namespace {

class ChapterRunTest : public engine::testing::EngineTest {
protected:
    struct Result {
        std::vector<std::string> lines;
        uint64_t hash = 0;
        bool done = false;
        int exitCode = -1;
        int progress = 0;
        int soft = 0;
        size_t items = 0;
        // The saved inventory is the one in play.
        bool inventorySaved = false;
    };

    uint64_t seed = 7;
    engine::EngineOptions Options() const override {
        engine::EngineOptions o;
        o.seed = seed;
        return o;
    }

    // A fresh data folder, engine and profile recorded up to room `from`; `rooms` won rooms (or
    // the end of the run).
    Result Play(uint64_t runSeed, int rooms, int from = 0,
                const std::function<void(app::ChapterOptions&)>& configure = {},
                const std::function<void(app::ChapterBattle&)>& prepare = {}) {
        TearDown();
        seed = runSeed;
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() /
            ("stickfire-chapter-test-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
        std::filesystem::remove_all(data);
        auto opened = app::ProfileSession::Open(data);
        EXPECT_TRUE(opened.session) << opened.message;
        SetUp();
        engine::Navigation::ClearCache();
        app::RegisterContentTypes();
        app::AddSystems(*engine);
        opened.session->LoadProfile();
        if (from > 0) Data::PlayerInfo::User::Current->UserInfo.Maps->Set("map_outskirts", from);
        Result r;
        app::ChapterOptions options;
        options.bot = true;
        options.rooms = rooms;
        options.report = [&r](const std::string& line) { r.lines.push_back(line); };
        if (configure) configure(options);
        app::ChapterBattle& battle = app::ChapterBattle::Build(options);
        if (prepare) prepare(battle);
        // Far more than three rooms take: a stuck run fails here rather than hanging.
        for (int frame = 0; frame < 60 * 60 * 12 && !battle.Done(); ++frame) Frames(1);
        r.done = battle.Done();
        r.exitCode = battle.ExitCode();
        r.hash = battle.ReplayHash();
        const auto& user = Data::PlayerInfo::User::Current;
        if (user) {
            r.progress = user->UserInfo.Maps->Get("map_outskirts");
            r.soft = user->UserInfo.Wallet->Get(Data::PlayerInfo::WalletInfo::MoneyType::Soft);
            r.items = user->UserInfo.Inventory->Items().size();
            r.inventorySaved = Tollvane::SavePrefs::GetString("usersave_inventory", "", true) ==
                               user->UserInfo.Inventory->SerializedData();
        }
        TearDown();
        opened.session.reset();
        std::filesystem::remove_all(data);
        SetUp();
        return r;
    }

    int runs = 0;
};

TEST_F(ChapterRunTest, ThreeRoomsPlayTheSameRunForOneSeedAndAnotherForAnother) {
    const Result first = Play(7, 3);
    ASSERT_TRUE(first.done);
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.lines.size(), 4u) << "three battles and the hash";
    for (int room = 1; room <= 3; ++room) {
        const std::string& line = first.lines[static_cast<size_t>(room - 1)];
        EXPECT_EQ(line.rfind("{\"room\":" + std::to_string(room) + ",\"result\":\"success\"", 0), 0u)
            << line;
    }
    EXPECT_EQ(first.lines.back(), app::ChapterBattle::HashLine(first.hash));
    EXPECT_EQ(first.progress, 3) << "each won room is recorded";
    EXPECT_GT(first.soft, 0) << "the battles' money is banked";

    const Result again = Play(7, 3);
    EXPECT_EQ(again.lines, first.lines);
    EXPECT_EQ(again.hash, first.hash) << "the same seed, the same run";

    const Result other = Play(8, 3);
    ASSERT_TRUE(other.done);
    EXPECT_NE(other.hash, first.hash) << "another seed, another run";
}

TEST_F(ChapterRunTest, AChestRoomIsWonOnceAndItsChestsItemsAreSavedBeforeTheHeroMovesOn) {
    const size_t owned = Play(7, 1).items;  // room 1 has no chest
    const Result r = Play(7, 2, 6);         // rooms 7 and 8 of the second range
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 3u) << "two battles and the hash";
    EXPECT_EQ(r.lines[0].rfind("{\"room\":7,\"result\":\"success\"", 0), 0u) << r.lines[0];
    EXPECT_EQ(r.lines[1].rfind("{\"room\":8,\"result\":\"success\"", 0), 0u)
        << "not room 7 again: " << r.lines[1];
    EXPECT_EQ(r.progress, 8);
    EXPECT_GT(r.items, owned) << "the chests' items are in the inventory";
    EXPECT_TRUE(r.inventorySaved);
}

TEST_F(ChapterRunTest, AHeroThatNeverLeavesAWonChestRoomEndsTheRunAfterTheTimeLimit) {
    const Result r = Play(
        7, 0, 6, [](app::ChapterOptions& o) { o.battleTimeLimit = 60; },
        [](app::ChapterBattle& battle) {
            // The autopilot fights but has nowhere to walk after the battle.
            battle.GetGameObject().GetComponent<bot::Autopilot>()->Goals().Clear();
        });
    ASSERT_TRUE(r.done) << "the run ends rather than waiting for ever";
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.lines.size(), 2u) << "room 7 won once, then the hash";
    EXPECT_EQ(r.lines[0].rfind("{\"room\":7,\"result\":\"success\"", 0), 0u) << r.lines[0];
    EXPECT_EQ(r.progress, 7);
}

}  // namespace
