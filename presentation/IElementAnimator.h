#pragma once
// The show/hide contract windows look for on their element.

#include <functional>

#include "platform/core/Math.h"

namespace Tollvane {

class IElementAnimator {
public:
    using Action = std::function<void()>;
    virtual ~IElementAnimator() = default;

    virtual const Action& OnShow() const = 0;
    virtual void SetOnShow(Action action) = 0;
    virtual const Action& OnHide() const = 0;
    virtual void SetOnHide(Action action) = 0;
    // showNextAfterAnim: Hide's callback waits for the end of the animation.
    virtual void Init(bool showNextAfterAnim) = 0;
    virtual void Show() = 0;
    virtual void Hide(Action onHideCallback) = 0;
    virtual void InstantShow() = 0;
    virtual void InstantHide() = 0;
    virtual void SetShowHidePosition(engine::Vector3 show, engine::Vector3 hide) = 0;
};

}  // namespace Tollvane
