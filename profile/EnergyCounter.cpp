/*
 * Turns elapsed time into energy units. Init settles what is owed since the stored moment,
 * subscribes to the wallet and starts Check, which then looks once a second. Both pay out through
 * AddEnergy, which moves lastGain on and saves. The wallet listener covers the other direction:
 * when energy drops below the maximum, it restarts the interval.
 */
#include "profile/EnergyCounter.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "hangar/INotificationScheduler.h"
#include "profile/SavePrefs.h"
#include "profile/User.h"
#include "profile/WalletInfo.h"

namespace Data::PlayerInfo {

using Tollvane::SavePrefs;
using M = WalletInfo::MoneyType;

namespace {
int64_t SecondsToTicks(double s) {
    return static_cast<int64_t>(s * engine::DateTime::TicksPerSecond);
}
}  // namespace

WalletInfo* EnergyCounter::Wallet() const {
    User* user = User::Current.Get();
    return user ? user->UserInfo.Wallet.get() : nullptr;
}

bool EnergyCounter::EnergyIsFull() const {
    WalletInfo* w = Wallet();
    return w && w->Get(M::Energy) >= MaxEnergy;
}

int64_t EnergyCounter::NextEnergy() const {
    if (EnergyIsFull()) return SecondsToTicks(energyTime);
    // With energyTime 1800 and the last gain 2000 seconds ago, this is -200 seconds in ticks, so a
    // unit is owed.
    return lastGain.ticks + SecondsToTicks(energyTime) - engine::Time::UtcNow().ticks;
}

void EnergyCounter::StoreLastGain() {
    SavePrefs::Set<int64_t>(StoreKey, lastGain.ticks, true);
}

void EnergyCounter::Init() {
    if (routine.IsRunning()) return;
    // Ticks of the years 1 to 9999; anything else is an edited or damaged value.
    constexpr int64_t MaxTicks = 3155378975999999999;
    std::optional<int64_t> stored;
    if (SavePrefs::HasKey(StoreKey, true)) {
        try {
            stored = SavePrefs::Get<int64_t>(StoreKey, 0, true);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("energy: the stored time of the last gain does not "
                                             "read (") +
                                 e.what() + "); counting from now");
        }
        // A value near the int64_t limit would overflow when NextEnergy adds the interval, so the
        // range is checked before the value is used.
        if (stored && (*stored < 0 || *stored > MaxTicks)) {
            engine::Log::Warning("energy: the stored time of the last gain is out of range (" +
                                 std::to_string(*stored) + "); counting from now");
            stored.reset();
        }
    }
    if (stored) {
        lastGain = {*stored};
        if (NextEnergy() <= 0) {
            double elapsed = engine::Time::UtcNow().SecondsSince(lastGain);
            // 5000 seconds at 1800 per unit give 2.78, cut to 2. Below the maximum, AddEnergy then
            // moves lastGain by 3600 seconds, and the other 1400 count towards the next unit.
            AddEnergy(static_cast<int>(std::trunc(elapsed / energyTime)));
        }
    } else {
        lastGain = engine::Time::UtcNow();
        StoreLastGain();
        SavePrefs::Save();
    }
    if (WalletInfo* w = Wallet(); w && subscribed_ != w) {
        w->OnChanged.AddListener(engine::Delegate<void(UserInfo::StoredInfo&)>::Bind(
            this, &EnergyCounter::OnWalletChangedRecord));
        subscribed_ = w;
    }
    wasFull_ = EnergyIsFull();
    routine = StartRoutine(Check());
}

void EnergyCounter::OnWalletChangedRecord(UserInfo::StoredInfo&) {
    OnWalletChanged();
}

// Energy that drops below the maximum starts its interval now, also for a game closed right
// after: the moment is stored at once, since while full it only followed the clock in memory.
void EnergyCounter::OnWalletChanged() {
    bool full = EnergyIsFull();
    // Only the step from full to not full matters: 20 to 19 starts a new interval, while 12 to 11
    // leaves the running one alone.
    if (wasFull_ && !full) {
        lastGain = engine::Time::UtcNow();
        StoreLastGain();
        SavePrefs::Save();
    }
    wasFull_ = full;
}

engine::Routine EnergyCounter::Check() {
    while (true) {
        if (EnergyIsFull()) {
            lastGain = engine::Time::UtcNow();
        } else {
            WalletInfo* w = Wallet();
            int missing = MaxEnergy - (w ? w->Get(M::Energy) : 0);
            Menu::INotificationScheduler::Current().Schedule(
                "notif_full_energy", "notif_full_energy", "notif_full_energy_message",
                static_cast<double>(energyTime) * missing);
            // Pays one unit per pass. A larger debt is worked off in the following seconds, as
            // AddEnergy moves lastGain by one interval each time.
            if (NextEnergy() <= 0) AddEnergy(1);
        }
        co_await engine::Wait::Seconds(1.0f);
    }
}

void EnergyCounter::AddEnergy(int value) {
    WalletInfo* w = Wallet();
    if (!w) return;
    bool full = EnergyIsFull();
    engine::DateTime now = engine::Time::UtcNow();
    if (full) {
        lastGain = now;
    } else if (w->Get(M::Energy) + value > MaxEnergy) {
        // At 19 of 20, a value of 3 is cut to 1 and the interval restarts now, dropping the
        // surplus time. Reaching 20 exactly, as with 18 + 2, takes the branch below.
        value = MaxEnergy - w->Get(M::Energy);
        lastGain = now;
    } else {
        lastGain.ticks += SecondsToTicks(static_cast<double>(value) * energyTime);
    }
    if (!full) w->Add(M::Energy, value);
    StoreLastGain();
    User::Save();
}

void EnergyCounter::OnDestroy() {
    // subscribed_ does not own the wallet, so it is used only while it matches the current user's
    // wallet; the comparison itself does not dereference it.
    if (subscribed_ && User::Current && User::Current->UserInfo.Wallet.get() == subscribed_)
        subscribed_->OnChanged.RemoveListenersOf(this);
    subscribed_ = nullptr;
    SingletonBehaviour::OnDestroy();
}

}  // namespace Data::PlayerInfo
