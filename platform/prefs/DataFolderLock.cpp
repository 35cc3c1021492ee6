/*
 * Holds an exclusive flock on a file in the data folder for as long as the object lives.
 * TryAcquire opens the file, takes the lock and hands the descriptor to the returned object; moves
 * pass it on, and the destructor closes it. A descriptor of -1 marks an object that owns nothing.
 */
#include "platform/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) {
    // Without this, destroying the moved-from object would close the descriptor and release the
    // lock.
    other.fd_ = -1;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here is released before the other one is taken over.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    // Closing the last descriptor releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

std::optional<DataFolderLock> DataFolderLock::TryAcquire(const std::filesystem::path& folder,
                                                         Failure& failure, std::string& why) {
    failure = Failure::None;
    why.clear();
    const std::filesystem::path file = folder / FileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = Failure::Error;
        why = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // flock belongs to the open file, so a second open in the same process is refused too.
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            failure = Failure::Held;
            why = "another Stickfire is running with this data folder";
        } else {
            failure = Failure::Error;
            why = "cannot lock " + file.string() + ": " + std::strerror(err);
        }
        return std::nullopt;
    }
    return DataFolderLock(fd);
}

}  // namespace engine
