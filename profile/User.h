#pragma once
// The player's profile: one persistent object, reachable as User::Current. Its records load
// from the save store at start and are written back as a whole by Save.

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "profile/UserInfo.h"

namespace Data::PlayerInfo {

class User final : public engine::Behaviour {
public:
    static inline engine::Handle<User> Current;

    ::Data::PlayerInfo::UserInfo UserInfo;
    std::string UserIndex;
    std::vector<std::string> WaitingSaves;
    std::vector<std::pair<std::string, std::string>> dataContainer;

    // Makes the profile once per process; later calls do nothing.
    static void LoadCurrent(const std::string& userIndex);
    void Load(const std::string& userIndex);
    // A record whose stored text cannot be decrypted or read keeps its defaults; the text is kept
    // aside in the data folder and the other records load normally.
    void LoadLocal();
    // Writes every record, then the save store.
    static void Save();

    // Profile data pushed by an outside save service: ["getsave", key, json].
    void OnReceive(const std::vector<std::string>& data);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static void KeepAside(const std::string& storeKey, const std::string& text);
};

// Loads the profile once per process.
class Initializer {
public:
    static void Init(const std::string& userIndex);
};

}  // namespace Data::PlayerInfo
