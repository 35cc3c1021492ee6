#pragma once
// The game's narrow door to local notifications of the operating system. The hangar's
// notification manager installs the real one; until then scheduling goes nowhere.

#include <string>

namespace Menu {

class INotificationScheduler {
public:
    virtual ~INotificationScheduler() = default;
    // Replaces an earlier notification of the same id.
    virtual void Schedule(const std::string& id, const std::string& titleKey,
                          const std::string& messageKey, double secondsFromNow) = 0;

    static INotificationScheduler& Current();
    static void Install(INotificationScheduler* scheduler) { installed_ = scheduler; }

private:
    class None;
    static inline INotificationScheduler* installed_ = nullptr;
};

class INotificationScheduler::None final : public INotificationScheduler {
public:
    void Schedule(const std::string&, const std::string&, const std::string&, double) override {}
};

inline INotificationScheduler& INotificationScheduler::Current() {
    static None none;
    return installed_ ? *installed_ : none;
}

}  // namespace Menu
