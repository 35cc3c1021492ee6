/*
 * Checks where the log goes, how its files rotate, that secrets are masked and that an impossible
 * folder is survived, all with real files. The fixture gives each test a new temporary folder; log
 * settings outlive a test, so TearDown sets them back. Tests that inspect the files first point
 * the log at /dev/null.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
        // and afterwards holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "log-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        // The log has to leave the folder before remove_all deletes it.
        Log::SetFile("/dev/null");
        Log::ClearSecrets();
        Log::SetConsoleEnabled(true);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(LogFolderTest, TheFolderFollowsXdgStateHome) {
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies are needed because the setenv calls below may invalidate the pointers from getenv.
    const std::string keepState = oldState ? oldState : "", keepHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(Log::DefaultFolder(), fs::path("/var/state/stickfire"));
    setenv("XDG_STATE_HOME", "relative/state", 1);  // relative paths are ignored
    EXPECT_EQ(Log::DefaultFolder(), fs::path("/home/player/.local/state/stickfire"));
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(Log::DefaultFolder(), fs::path("/home/player/.local/state/stickfire"));
    // XDG_STATE_HOME is unset at this point, so it is put back only if it had a value. The checks
    // above use EXPECT, so a failure still reaches this restore.
    if (oldState) setenv("XDG_STATE_HOME", keepState.c_str(), 1);
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

// The log never grows past a few files of a few MiB, however long the game runs.
TEST_F(LogFolderTest, TheLogIsRotatedAndBounded) {
    // Neither level exists yet, so SetFolder has to create the parent as well.
    const fs::path folder = dir / "state" / "stickfire";
    ASSERT_TRUE(Log::SetFolder(folder));
    const std::string line(1000, 'x');
    // Enough text for one file more than the current and the rotated ones can hold together, so
    // the oldest has to be dropped.
    const size_t lines = (Log::MaxFileBytes * (Log::RotatedFiles + 2)) / line.size();
    for (size_t i = 0; i < lines; ++i) Log::Warning(line);
    Log::SetFile("/dev/null");  // closes the folder's files
    uintmax_t total = 0;
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        ++files;
        // The slack leaves room for one more 1000-character line beyond the limit.
        EXPECT_LE(e.file_size(), Log::MaxFileBytes + 2048);
        total += e.file_size();
    }
    // The rotated files plus the one being written.
    EXPECT_EQ(files, Log::RotatedFiles + 1);
    EXPECT_TRUE(fs::exists(folder / "stickfire.1.log"));
    EXPECT_LE(total, (Log::RotatedFiles + 1) * (Log::MaxFileBytes + 2048));
}

TEST_F(LogFolderTest, ASecretNeverReachesTheLog) {
    ASSERT_TRUE(Log::SetFolder(dir));
    const std::string secret = "00112233445566778899aabbccddeeff";
    Log::AddSecret(secret);
    LogCapture capture;
    // The secret appears twice, so masking just the first occurrence would fail the test.
    Log::Error("a message that should not have held " + secret + " or " + secret + ".");
    Log::SetFile("/dev/null");
    const std::string written = ReadAll(dir / Log::FolderFileName);
    EXPECT_EQ(written.find(secret), std::string::npos) << written;
    // Proves that the message itself was written, since an empty file would also pass the check
    // above.
    EXPECT_NE(written.find("should not have held *** or ***."), std::string::npos) << written;
    EXPECT_FALSE(capture.Contains(secret));
}

TEST_F(LogFolderTest, AFolderThatCannotBeMadeIsAWarningNotACrash) {
    // A regular file where a parent folder is needed makes the creation fail whatever rights the
    // user has.
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(Log::SetFolder(dir / "file" / "below"));
    Log::Info("still logging");
}

}  // namespace
}  // namespace engine
