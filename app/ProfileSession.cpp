#include "app/ProfileSession.h"

#include "platform/core/Log.h"
#include "profile/SavePrefs.h"
#include "profile/User.h"

namespace app {

using Data::PlayerInfo::User;
using Tollvane::SavePrefs;

ProfileSession::Opened ProfileSession::Open(const std::filesystem::path& dataFolder) {
    Opened out;
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    if (ec) {
        out.exitCode = 1;
        out.message = "cannot use the data folder " + dataFolder.string() + ": " + ec.message();
        return out;
    }
    engine::DataFolderLock::Failure failure;
    auto lock = engine::DataFolderLock::TryAcquire(dataFolder, failure, out.message);
    if (!lock) {
        out.exitCode = failure == engine::DataFolderLock::Failure::Held ? 2 : 1;
        return out;
    }
    std::unique_ptr<ProfileSession> session(new ProfileSession(std::move(*lock)));
    try {
        // Malformed cipher or store settings stop the game before anything reads a save.
        auto check = SavePrefs::StoreCheck();
        session->store_ = std::make_unique<engine::PreferenceStore>(
            dataFolder / PreferenceFileName, std::move(check));
        // With the lock held, any write in progress belongs to a process that is gone.
        session->store_->RemoveStaleTempFiles();
        engine::PreferenceStore::SetCurrent(session->store_.get());
        SavePrefs::Reset();
        SavePrefs::Init();
    } catch (const std::exception& e) {
        engine::PreferenceStore::SetCurrent(nullptr);
        out.exitCode = 1;
        out.message = e.what();
        return out;
    }
    out.session = std::move(session);
    return out;
}

ProfileSession::~ProfileSession() {
    // A write the disk refused earlier gets one more try; the store stops being current when it
    // closes, and the lock goes last.
    if (store_ && store_->Dirty() && !store_->Save())
        engine::Log::Warning("the preference store could not be written at exit");
    store_.reset();
    SavePrefs::Reset();
}

void ProfileSession::LoadProfile() {
    Data::PlayerInfo::Initializer::Init(UserIndex);
}

bool ProfileSession::SaveProfile() {
    try {
        User::Save();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the profile could not be saved: ") + e.what());
        return false;
    }
    if (store_->Dirty()) {
        engine::Log::Warning("the profile is saved in memory but the disk refused it");
        return false;
    }
    return true;
}

}  // namespace app
