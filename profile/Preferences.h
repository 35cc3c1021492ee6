#pragma once
// Settings of the save store, read from the content file "Tollvane/SavePreferences" (one record
// in its field "Preferences") when it exists.

#include <string>

namespace Tollvane {

struct Preferences {
    std::string StorageKey = "SavePrefsData";
    std::string VersionKey = "version";
    std::string GlobalVersionKey = "globalversion";
    bool UseCryptoToKeys = true;

    // The file's record, or the defaults when there is no file. Throws engine::ContentError
    // naming the file and the field when the file is malformed.
    static Preferences Load();
};

}  // namespace Tollvane
