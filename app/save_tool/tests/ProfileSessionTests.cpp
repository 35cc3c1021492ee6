// The game's own load and save, checked through what the save tool exports.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/ProfileSession.h"
#include "app/save_tool/SaveTool.h"
#include "platform/core/Json.h"
#include "platform/testing/EngineFixture.h"
#include "profile/Crypto.h"
#include "profile/StatisticsInfo.h"
#include "profile/User.h"
#include "profile/WalletInfo.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Data::PlayerInfo::User;
using M = Data::PlayerInfo::WalletInfo::MoneyType;

constexpr const char* TestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* TestIv = "00112233445566778899aabbccddeeff";

// The base class supplies the running engine that the user object needs. On top of it, the fixture
// gives a test its own data folder and fixed cipher settings, so the export can decrypt what the
// session wrote.
class ProfileSessionTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("STICKFIRE_SAVE_KEY", TestKey, 1);
        setenv("STICKFIRE_SAVE_IV", TestIv, 1);
        Tollvane::Crypto::ResetSettings();
        // The process id and test name keep parallel runs apart. The folder is removed but not
        // created, so a first Open meets a path that does not exist yet.
        dir = fs::path(::testing::TempDir()) /
              ("session-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override {
        // Play destroys the user on its normal path. This catches one left behind by an early end,
        // while the engine is still up.
        if (User::Current) engine::DestroyImmediate(User::Current->GetGameObject());
        unsetenv("STICKFIRE_SAVE_KEY");
        unsetenv("STICKFIRE_SAVE_IV");
        Tollvane::Crypto::ResetSettings();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // One run of the game: start, let it change the profile, quit.
    void Play(const std::function<void(User&)>& change) {
        // The session lives until Play returns and holds the folder's lock that long, so two calls
        // in a row can open the same folder.
        auto opened = ProfileSession::Open(dir);
        ASSERT_TRUE(opened.session) << opened.message;
        opened.session->LoadProfile();
        ASSERT_TRUE(User::Current);
        change(*User::Current);
        EXPECT_TRUE(opened.session->SaveProfile());
        // Without this the next Play could find the balance in the object still in memory, and
        // prove nothing about the file.
        engine::DestroyImmediate(User::Current->GetGameObject());
    }
    engine::Json Export() {
        const std::string d = dir.string();
        const char* argv[] = {"stickfire-save", "--data-dir", d.c_str(), "export"};
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(Tollvane::RunSaveTool(4, argv, in, out, err), 0) << err.str();
        return engine::Json::parse(out.str());
    }

    fs::path dir;
};

TEST_F(ProfileSessionTest, AStartAChangeAndAQuitLeaveTheChangeInTheExport) {
    Play([](User& u) { u.UserInfo.Wallet->Add(M::Soft, 1234); });
    engine::Json doc = Export();
    // The folder starts empty, so the first amount goes from 0 to 1234, while the 50 beside it is
    // what a new wallet already holds.
    EXPECT_EQ(doc["records"]["wallet"]["values"][0], 1234);
    EXPECT_EQ(doc["records"]["wallet"]["values"][1], 50);

    // The next start loads it back, and a second change adds to it.
    Play([](User& u) {
        EXPECT_EQ(u.UserInfo.Wallet->Get(M::Soft), 1234);
        u.UserInfo.Statistics->Add(Data::PlayerInfo::StatisticsInfo::ParamType::GameStart, 1);
    });
    doc = Export();
    // The second run changed only the statistics, so the wallet has to come through a load and a
    // save unaltered.
    EXPECT_EQ(doc["records"]["wallet"]["values"][0], 1234);
    EXPECT_EQ(doc["records"]["stats"]["values"][1], 1);
}

// A second game on the same folder, as its own process, stops with the line and exit code the
// game prints; once the first is gone the folder is free again.
TEST_F(ProfileSessionTest, ASecondGameOnTheSameFolderIsRefused) {
    auto first = ProfileSession::Open(dir);
    ASSERT_TRUE(first.session) << first.message;
    auto second = [&] {
        int pipefd[2];
        EXPECT_EQ(::pipe(pipefd), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipefd[0]);
            // The child inherits the parent's memory, its open session included. It leaves through
            // _exit, so no destructor or test-framework cleanup runs twice.
            auto opened = ProfileSession::Open(dir);
            const std::string& m = opened.message;
            [[maybe_unused]] ssize_t n = ::write(pipefd[1], m.data(), m.size());
            ::_exit(opened.session ? 0 : opened.exitCode);
        }
        ::close(pipefd[1]);
        std::string message;
        char buf[256];
        // The read returns 0 once both write ends are closed: the parent's own above, and the
        // child's when it exits. Reading before waiting also means a full pipe cannot block the
        // child.
        for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) message.append(buf, size_t(n));
        ::close(pipefd[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by a signal gives -1, which matches neither expected code.
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, message);
    };
    const auto [code, message] = second();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(message, "another Stickfire is running with this data folder");
    first.session.reset();
    EXPECT_EQ(second().first, 0);
}

TEST_F(ProfileSessionTest, MalformedCipherSettingsStopTheStartWithExitOne) {
    setenv("STICKFIRE_SAVE_KEY", "short", 1);
    auto opened = ProfileSession::Open(dir);
    EXPECT_FALSE(opened.session);
    EXPECT_EQ(opened.exitCode, 1);
    EXPECT_NE(opened.message.find("STICKFIRE_SAVE_KEY"), std::string::npos) << opened.message;
    // The message names the setting but must not repeat its value, which could be a real key with
    // one wrong digit.
    EXPECT_EQ(opened.message.find("short"), std::string::npos);
    // The lock went with the failed start.
    setenv("STICKFIRE_SAVE_KEY", TestKey, 1);
    EXPECT_TRUE(ProfileSession::Open(dir).session);
}

}  // namespace
}  // namespace app
