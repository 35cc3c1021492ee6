#pragma once
// Energy refills one unit per energyTime seconds up to MaxEnergy, also while the game is closed:
// lastGain, stored under "lastEnergyGain", is the moment the next unit is counted from.

#include "core/SingletonBehaviour.h"
#include "platform/core/Time.h"
#include "platform/scene/Routine.h"
#include "profile/UserInfo.h"

namespace Data::PlayerInfo {

class WalletInfo;

class EnergyCounter final : public Default::SingletonBehaviour<EnergyCounter> {
public:
    int MaxEnergy = 20;
    int energyTime = 1800;
    engine::DateTime lastGain;

    bool EnergyIsFull() const;
    // Ticks until the next unit (energyTime when full); negative when a unit is owed.
    int64_t NextEnergy() const;
    // Once per hangar start; does nothing while the check routine runs.
    void Init();
    void AddEnergy(int value);

    static constexpr const char* StoreKey = "lastEnergyGain";

protected:
    void OnDestroy() override;

private:
    engine::Routine Check();
    void StoreLastGain();
    void OnWalletChanged();
    void OnWalletChangedRecord(UserInfo::StoredInfo& record);
    WalletInfo* Wallet() const;

    engine::RoutineHandle routine;
    bool wasFull_ = false;
    WalletInfo* subscribed_ = nullptr;
};

}  // namespace Data::PlayerInfo
