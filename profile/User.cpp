/*
 * Loads the player's records from the encrypted save store into one object that outlives scene
 * changes, and writes them back together. LoadCurrent fills that object before publishing it as
 * Current, and Save does nothing while Current is unset. Records pushed from outside take another
 * path: OnReceive only queues them, and Update applies them to the matching records.
 */
#include "profile/User.h"


#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/DurableFile.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "profile/SavePrefs.h"

namespace Data::PlayerInfo {

using Tollvane::SavePrefs;

void Initializer::Init(const std::string& userIndex) {
    User::LoadCurrent(userIndex);
}

void User::LoadCurrent(const std::string& userIndex) {
    if (Current) return;
    auto& go = engine::GameObject::Create("PlayerInfo.User");
    engine::DontDestroyOnLoad(go);
    User& user = go.AddComponent<User>();
    user.Load(userIndex);
    Current = &user;
}

void User::Load(const std::string& userIndex) {
    UserIndex = userIndex;
    // New records come first, because LoadLocal skips a record with no stored entry and that
    // record must then hold defaults, not values from an earlier Load.
    UserInfo = ::Data::PlayerInfo::UserInfo();
    LoadLocal();
    WaitingSaves.clear();
}

void User::LoadLocal() {
    for (UserInfo::StoredInfo* record : UserInfo.Infos) {
        const std::string key = "usersave_" + record->Key();
        if (!SavePrefs::HasKey(key, true)) continue;
        std::string text;
        try {
            text = SavePrefs::GetString(key, "", true);
        } catch (const std::exception& e) {
            engine::Log::Error("profile record \"" + record->Key() +
                               "\" cannot be read: " + e.what() + "; it starts from its defaults");
            // GetString has just thrown, so the dictionary is read directly and the bytes are kept
            // as hex, still encrypted. A value of another kind than bytes gives an empty text.
            const auto* raw = SavePrefs::Data().Find(SavePrefs::StoreKey(key, true));
            const auto* bytes = raw ? std::get_if<Tollvane::Bytes>(raw) : nullptr;
            KeepAside(key, bytes ? Tollvane::Crypto::ConvertToHex(*bytes) : std::string());
            continue;
        }
        // On false the record is unchanged and the reason is already logged. This text did
        // decrypt, so it is kept as it is, not as hex.
        if (!record->TrySetValues(text)) KeepAside(key, text);
    }
}

void User::KeepAside(const std::string& storeKey, const std::string& text) {
    std::filesystem::path folder;
    try {
        folder = engine::PreferenceStore::Current().File().parent_path();
    } catch (const std::logic_error&) {
        engine::Log::Warning("no data folder to keep the damaged record \"" + storeKey + "\" in");
        return;
    }
    if (auto file = engine::KeepTextAside(folder, storeKey, ".txt", text))
        engine::Log::Warning("damaged profile record kept aside in " + file->string());
    else
        engine::Log::Error("damaged profile record \"" + storeKey + "\" could not be kept aside in " +
                           folder.string());
}

void User::Save() {
    User* user = Current.Get();
    if (!user) return;
    for (UserInfo::StoredInfo* record : user->UserInfo.Infos)
        SavePrefs::SetString("usersave_" + record->Key(), record->SerializedData(), true);
    // SetString changes only the dictionary, so one write after the loop stores all the records
    // together.
    SavePrefs::Save();
}

void User::OnReceive(const std::vector<std::string>& data) {
    // The size test comes first because data[0] and data[1] are read right after it. Other
    // messages are ignored without a log line.
    if (data.size() < 2 || data[0] != "getsave") return;
    // A missing record text counts as an error answer.
    if (data[1].empty() || data[1] == "error" || data.size() < 3) {
        engine::Log::Error("User: server answer error");
        return;
    }
    // An error answer has returned by now, so its key stays in WaitingSaves.
    dataContainer.emplace_back(data[1], data[2]);
    std::erase(WaitingSaves, data[1]);
}

void User::Update() {
    if (dataContainer.empty()) return;
    // The queue is taken out before the loop, so a pair added by an OnChanged listener waits for
    // the next Update and does not disturb the iteration.
    auto queue = std::move(dataContainer);
    dataContainer.clear();
    for (const auto& [key, json] : queue) {
        for (UserInfo::StoredInfo* record : UserInfo.Infos) {
            if (record->Key() != key) continue;
            // A pair that fails is dropped with one log line, never retried.
            try {
                record->SetValues(json);
            } catch (const std::exception& e) {
                engine::Log::Error("received profile record \"" + key + "\" dropped: " + e.what());
            }
        }
    }
}

void User::OnDestroy() {
    // Current is cleared only if it refers to this object; LoadCurrent can then make a new
    // profile.
    if (Current.RawUnchecked() == this) Current.Reset();
}

}  // namespace Data::PlayerInfo
