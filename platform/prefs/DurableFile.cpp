/*
 * Writes files so that their contents and their folder entries reach the disk, reporting failures
 * as errno values. WriteFileFlushed puts out the data through WriteAll and flushes it; FlushFolder
 * then makes the name itself durable. KeepTextAside uses both in that order to store damaged text
 * under a fresh, time-stamped name.
 */
#include "platform/prefs/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/core/Time.h"

namespace engine {

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the data, so the loop goes on from the first byte not yet
        // written.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int WriteFileFlushed(const std::filesystem::path& path, const std::string& text, bool exclusive) {
    // When exclusive, an existing file fails with EEXIST and stays untouched; otherwise its
    // contents are cut to nothing first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC),
                          0600);
    if (fd < 0) return errno;
    if (!WriteAll(fd, text.data(), text.size()) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    // Close reports errors that a delayed write may only show here.
    return ::close(fd) == 0 ? 0 : errno;
}

int FlushFolder(const std::filesystem::path& folder) {
    // An empty path, as the parent of a bare file name gives, means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
    ::close(fd);
    return err;
}

std::string DamagedStamp() {
    const DateTime::Civil c = Time::UtcNow().ToCivil();
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02dT%02d%02d%02dZ", c.year, c.month,
                  c.day, c.hour, c.minute, c.second);
    return stamp;
}

std::optional<std::filesystem::path> KeepTextAside(const std::filesystem::path& folder,
                                                   const std::string& stem, const std::string& ext,
                                                   const std::string& text) {
    std::error_code ec;
    // The error is not checked here: if the folder is missing, the write below fails and reports
    // it.
    std::filesystem::create_directories(folder, ec);
    const std::string base = stem + DamagedStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string name = base;
        if (n > 1) name += "-" + std::to_string(n);
        const std::filesystem::path file = folder / (name + ext);
        const int err = WriteFileFlushed(file, text, true);
        // Must come before the general error branch, whose unlink would delete the earlier copy.
        if (err == EEXIST) continue;
        if (err != 0) {
            ::unlink(file.c_str());
            return std::nullopt;
        }
        // Until its folder entry is flushed the copy could vanish in a crash, so it is not
        // reported as kept.
        if (FlushFolder(folder) != 0) return std::nullopt;
        return file;
    }
    return std::nullopt;
}

}  // namespace engine
