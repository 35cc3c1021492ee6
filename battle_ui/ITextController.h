#pragma once
// What combat asks of the floating texts. The battle's text controller installs itself with
// SetCurrent; until then (and in tests) the do-nothing default answers.

#include <string>

#include "combat/ElementType.h"
#include "platform/core/Math.h"
#include "platform/scene/Transform.h"
#include "services/Localizator.h"

namespace Game::UI {

class ITextController {
public:
    virtual ~ITextController() = default;

    // A damage number, queued.
    virtual void Show(engine::Transform& /*target*/, float /*value*/, ElementType /*element*/,
                      bool /*isCritical*/) {}
    // A heal number, queued.
    virtual void ShowHeal(engine::Transform& /*target*/, float /*value*/) {}
    // A text at once, in the element's look.
    virtual void Show(engine::Transform& /*target*/, const std::string& /*text*/,
                      ElementType /*element*/) {}
    // A text at once.
    virtual void Show(engine::Transform& /*target*/, const std::string& /*text*/,
                      engine::Color /*color*/, float /*scale*/, float /*offsetX*/,
                      float /*offsetY*/) {}
    // The player's text for a translation key.
    static std::string Localize(const std::string& key) {
        return Tollvane::Localizator::localized(key);
    }

    static ITextController& Current() {
        static ITextController none;
        return current_ ? *current_ : none;
    }
    // The installer clears it (SetCurrent(nullptr)) when it is destroyed.
    static void SetCurrent(ITextController* controller) { current_ = controller; }
    static bool IsInstalled() { return current_ != nullptr; }

private:
    static inline ITextController* current_ = nullptr;
};

}  // namespace Game::UI
