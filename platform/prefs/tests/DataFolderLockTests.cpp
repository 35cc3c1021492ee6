#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/prefs/DataFolderLock.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

fs::path TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "lock-test-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// What a second process gets for the same folder: 0 locked, 1 held, 2 another failure.
int TryInChild(const fs::path& folder) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        DataFolderLock::Failure f;
        std::string why;
        auto lock = DataFolderLock::TryAcquire(folder, f, why);
        ::_exit(lock ? 0 : f == DataFolderLock::Failure::Held ? 1 : 2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DataFolderLock, OneProcessAtATimeAndReleasedWhenItEnds) {
    const fs::path folder = TempFolder();
    EXPECT_EQ(TryInChild(folder), 0);  // the child's lock went with it
    {
        DataFolderLock::Failure f;
        std::string why;
        auto lock = DataFolderLock::TryAcquire(folder, f, why);
        ASSERT_TRUE(lock) << why;
        EXPECT_EQ(TryInChild(folder), 1);
        // Within one process a second hold is refused too, with the line the game prints.
        auto second = DataFolderLock::TryAcquire(folder, f, why);
        EXPECT_FALSE(second);
        EXPECT_EQ(f, DataFolderLock::Failure::Held);
        EXPECT_EQ(why, "another Stickfire is running with this data folder");
        DataFolderLock moved = std::move(*lock);
        EXPECT_EQ(TryInChild(folder), 1);
    }
    EXPECT_EQ(TryInChild(folder), 0);
    DataFolderLock::Failure f;
    std::string why;
    EXPECT_FALSE(DataFolderLock::TryAcquire(folder / "absent" / "deeper", f, why));
    EXPECT_EQ(f, DataFolderLock::Failure::Error);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
