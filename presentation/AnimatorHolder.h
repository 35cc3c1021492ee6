#pragma once
// Base of popup singletons that show and hide themselves through the animator on their element
// (or by switching it on and off when it has none).

#include "core/SingletonBehaviour.h"
#include "presentation/IElementAnimator.h"

namespace Tollvane {

template <class T>
class AnimatorHolder : public Default::SingletonBehaviour<T> {
public:
    virtual void Show() {
        if (IElementAnimator* a = this->GetGameObject().template GetComponent<IElementAnimator>()) {
            a->Init(true);
            a->InstantHide();
            a->Show();
        } else {
            this->GetGameObject().SetActive(true);
        }
    }
    virtual void Hide() {
        if (IElementAnimator* a = this->GetGameObject().template GetComponent<IElementAnimator>())
            a->Hide(nullptr);
        else
            this->GetGameObject().SetActive(false);
    }
};

}  // namespace Tollvane
