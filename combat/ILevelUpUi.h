#pragma once
// What the hero's level-up asks of the battle interface: the level bar and the perk choice
// window. The battle interface installs itself with SetCurrent; until then nothing is shown and
// no window is ever open.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "perks/BasePerk.h"

namespace Game {

class ILevelUpUi {
public:
    using PerkPtr = std::shared_ptr<Data::Perks::BasePerk>;

    virtual ~ILevelUpUi() = default;
    // The perk choice window is open.
    virtual bool IsActive() const { return false; }
    // Opens the window; onSelect runs once the chosen perk is taken and the window has closed.
    virtual void Show(const std::vector<PerkPtr>& /*perks*/, const std::string& /*title*/,
                      std::function<void()> /*onSelect*/) {}
    // The level bar: the new level, then the fill of that level already earned (0 to 1).
    virtual void ShowLevel(int /*level*/) {}
    virtual void ShowExp(float /*fillAmount*/) {}

    static ILevelUpUi& Current() {
        static ILevelUpUi none;
        return current_ ? *current_ : none;
    }
    // The installer clears it (SetCurrent(nullptr)) when it goes.
    static void SetCurrent(ILevelUpUi* ui) { current_ = ui; }

private:
    static inline ILevelUpUi* current_ = nullptr;
};

}  // namespace Game
