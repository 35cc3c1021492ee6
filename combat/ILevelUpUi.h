#pragma once
// What the battle asks of the level bar and the perk choice window. The battle interface installs
// itself with SetCurrent; until then (headless runs, tests) no window ever opens: an offer is
// answered at once with its first perk, which the hero takes, and the level bar's notices go to
// the log.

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
    // Empty entries (the catalogue ran dry) are skipped. Without a window: the first perk is
    // taken by the run's hero and onSelect runs at once; an offer without a perk takes nothing
    // and still calls back.
    virtual void Show(const std::vector<PerkPtr>& perks, const std::string& title,
                      std::function<void()> onSelect);
    // The level bar: the new level, then the fill of that level already earned (0 to 1).
    virtual void ShowLevel(int /*level*/) {}
    virtual void ShowExp(float /*fillAmount*/) {}
    // A notice on the level bar (a chosen perk, an item put into the inventory).
    virtual void ShowPerkInfo(const std::string& text);

    // The first perk of an offer that is not empty; none when there is none.
    static PerkPtr FirstPerk(const std::vector<PerkPtr>& perks);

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
