#pragma once
// One process at a time writes a data folder: the game holds this lock for its whole life, and
// the save tool holds it for anything that writes. The lock is advisory (flock on a file in the
// folder) and goes away with the process, so a crash never leaves the folder locked.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolderLock {
public:
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    enum class Failure { None, Held, Error };
    // Takes the lock without waiting. On failure, why says what went wrong in one line and
    // failure whether another process holds it.
    static std::optional<DataFolderLock> TryAcquire(const std::filesystem::path& folder,
                                                    Failure& failure, std::string& why);

    static constexpr const char* FileName = "stickfire.lock";

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
