// The chapter played by the autopilot on a fresh profile, headless: the same seed plays the same
// run to the same hash, another seed another; each won room is banked and recorded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/ProfileSession.h"
#include "app/chapter/ChapterBattle.h"
#include "platform/navigation/Navigation.h"
#include "platform/testing/EngineFixture.h"
#include "profile/MapProgress.h"
#include "profile/User.h"
#include "profile/WalletInfo.h"

namespace {

class ChapterRunTest : public engine::testing::EngineTest {
protected:
    // The starting values are those of a run that produced nothing: not done, exit code -1, no
    // progress and no money. Anything Play fails to fill in therefore fails the checks.
    struct Result {
        std::vector<std::string> lines;
        uint64_t hash = 0;
        bool done = false;
        int exitCode = -1;
        int progress = 0;
        int soft = 0;
    };

    uint64_t seed = 7;
    engine::EngineOptions Options() const override {
        engine::EngineOptions o;
        o.seed = seed;
        return o;
    }

    // A fresh data folder, engine and profile; `rooms` won rooms (or the end of the run).
    Result Play(uint64_t runSeed, int rooms) {
        // The fixture's engine goes down first and comes back once the new seed is stored and the
        // profile session is open, so Options hands the new engine this run's seed.
        TearDown();
        seed = runSeed;
        // The process id keeps parallel test processes apart, and the counter keeps several Play
        // calls in one process apart.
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
        Result r;
        app::ChapterOptions options;
        options.bot = true;
        options.rooms = rooms;
        options.report = [&r](const std::string& line) { r.lines.push_back(line); };
        app::ChapterBattle& battle = app::ChapterBattle::Build(options);
        // Far more than three rooms take: a stuck run fails here rather than hanging.
        for (int frame = 0; frame < 60 * 60 * 12 && !battle.Done(); ++frame) Frames(1);
        // The loop can also end at its cap of 43,200 frames, so Done is asked again here instead
        // of being assumed.
        r.done = battle.Done();
        r.exitCode = battle.ExitCode();
        r.hash = battle.ReplayHash();
        const auto& user = Data::PlayerInfo::User::Current;
        if (user) {
            r.progress = user->UserInfo.Maps->Get("map_outskirts");
            r.soft = user->UserInfo.Wallet->Get(Data::PlayerInfo::WalletInfo::MoneyType::Soft);
        }
        // The results are copied out before this point. The engine goes down before the session
        // closes, and the folder is deleted last.
        TearDown();
        opened.session.reset();
        std::filesystem::remove_all(data);
        // Leaves an engine standing, because the fixture tears one down itself after the test
        // body.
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
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the line is free.
        EXPECT_EQ(line.rfind("{\"room\":" + std::to_string(room) + ",\"result\":\"success\"", 0), 0u)
            << line;
    }
    EXPECT_EQ(first.lines.back(), app::ChapterBattle::HashLine(first.hash));
    EXPECT_EQ(first.progress, 3) << "each won room is recorded";
    EXPECT_GT(first.soft, 0) << "the battles' money is banked";

    const Result again = Play(7, 3);
    EXPECT_EQ(again.lines, first.lines);
    EXPECT_EQ(again.hash, first.hash) << "the same seed, the same run";

    // Seed 8 must finish, but its exit code isn't checked: only its hash matters.
    const Result other = Play(8, 3);
    ASSERT_TRUE(other.done);
    EXPECT_NE(other.hash, first.hash) << "another seed, another run";
}

}  // namespace
