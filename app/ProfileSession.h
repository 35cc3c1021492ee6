#pragma once
// The game's hold on its saves for the life of the process: the data folder's lock, the
// preference store (checked as deeply as the game reads it), the save store and the profile.
//
//   auto opened = app::ProfileSession::Open(dataFolder);   // before the engine
//   if (!opened.session) { print opened.message; return opened.exitCode; }
//   ... engine and systems ...
//   opened.session->LoadProfile();                          // before the first frame
//   ... frames ...
//   opened.session->SaveProfile();                          // at quit, before the engine goes

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PreferenceStore.h"

namespace app {

class ProfileSession {
public:
    struct Opened {
        std::unique_ptr<ProfileSession> session;
        int exitCode = 0;     // when there is no session: 2 the folder is in use, 1 otherwise
        std::string message;  // one line, when there is no session
    };
    // Locks the folder, opens its preference store as the current one and loads the save store.
    static Opened Open(const std::filesystem::path& dataFolder);
    ~ProfileSession();
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    // Loads the profile (User::Current) from the save store; needs a running engine.
    void LoadProfile();
    // Writes the profile and the store; false (logged) when the disk refused it. The values stay
    // in memory, so a later save can still succeed.
    bool SaveProfile();

    engine::PreferenceStore& Store() { return *store_; }
    static constexpr const char* PreferenceFileName = "prefs.json";
    static constexpr const char* UserIndex = "123";

private:
    explicit ProfileSession(engine::DataFolderLock lock) : lock_(std::move(lock)) {}
    engine::DataFolderLock lock_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

}  // namespace app
