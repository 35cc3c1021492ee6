#pragma once
// Writes that survive a crash or power cut: the data is flushed to disk before the call returns,
// and so is the folder entry that names it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Writes all of data to an open file, going on after interrupted writes; false on an error
// (errno says which).
bool WriteAll(int fd, const char* data, size_t size);
// Writes a file with its data flushed (O_EXCL when exclusive); 0 or an errno.
int WriteFileFlushed(const std::filesystem::path& path, const std::string& text, bool exclusive);
// Flushes a folder's entries; 0 or an errno. File systems that cannot flush a folder count as
// done.
int FlushFolder(const std::filesystem::path& folder);

// Keeps a copy of damaged text beside the store, as folder/<stem>.damaged-<UTC time><ext>
// (with -2, -3 ... when that name is taken), never replacing an earlier copy. The copy and its
// folder entry are flushed. The copy's path, or none when it could not be written.
std::optional<std::filesystem::path> KeepTextAside(const std::filesystem::path& folder,
                                                   const std::string& stem, const std::string& ext,
                                                   const std::string& text);

// The "<stem>.damaged-YYYYMMDDTHHMMSSZ" part of such names, for the current UTC time.
std::string DamagedStamp();

}  // namespace engine
