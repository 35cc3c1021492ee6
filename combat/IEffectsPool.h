#pragma once
// The pooled visual effects that combat shows. The effects pool installs
// itself with SetCurrent; until then the default shows nothing.

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

class IEffectsPool {
public:
    virtual ~IEffectsPool() = default;
    // Takes a free instance of the template, places it at the world position and shows it.
    // None when there is no such template (or no pool).
    virtual engine::GameObject* Show(const engine::TemplateRef& /*effectTemplate*/,
                                     engine::Vector3 /*position*/) {
        return nullptr;
    }
    // Hides an instance got from Show; it goes back to the pool.
    virtual void Hide(engine::GameObject& /*effect*/) {}

    static IEffectsPool& Current() {
        static IEffectsPool none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IEffectsPool* pool) { current_ = pool; }

private:
    static inline IEffectsPool* current_ = nullptr;
};

}  // namespace Game
