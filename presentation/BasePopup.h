/*
 * Declares a popup that is both a scene component and an element animator, so code that knows only
 * the animator interface can show and hide it. Templates fill in the panel, the extra animators
 * and the durations, while the canvas group is found or added on first use.
 */
#pragma once
// A window that fades its main panel with one real-time timer and drives extra element
// animators alongside.

#include <vector>

#include "core/Timer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "platform/ui/CanvasGroup.h"
#include "presentation/ElementAnimator.h"
#include "presentation/IElementAnimator.h"

namespace Tollvane {

class BasePopup : public engine::Behaviour, public IElementAnimator {
public:
    SF_TYPE_NAME()

    engine::Handle<engine::GameObject> mainWindow;
    // Empty handles are allowed and skipped.
    std::vector<engine::Handle<ElementAnimator>> additionAnimators;
    float showTime = 0.4f;
    float hideTime = 0.4f;
    // While this is empty, PanelAlpha() reports 1.
    engine::Handle<engine::ui::CanvasGroup> mainWindowCanvasGroup;
    // Shared by showing and hiding, so the two cannot run together.
    Default::Timer showTimer;
    // Init() overwrites the value set by the template.
    bool callCallbackAfterAnimation = false;

    const Action& OnShow() const override { return onShow_; }
    void SetOnShow(Action action) override { onShow_ = std::move(action); }
    const Action& OnHide() const override { return onHide_; }
    void SetOnHide(Action action) override { onHide_ = std::move(action); }

    void Init(bool callCallbackAfterAnimation) override;
    void Show() override;
    void Hide(Action onHideCallback) override;
    void InstantShow() override;
    void InstantHide() override;
    // This popup only fades, so positions are ignored.
    void SetShowHidePosition(engine::Vector3, engine::Vector3) override {}

    float PanelAlpha() const { return mainWindowCanvasGroup ? mainWindowCanvasGroup->Alpha() : 1.0f; }

    static void Register();

protected:
    void OnDestroy() override { showTimer.Stop(); }

private:
    void TakeGroup();
    void SetPanelAlpha(float a) {
        if (mainWindowCanvasGroup) mainWindowCanvasGroup->SetAlpha(a);
    }
    Action onShow_, onHide_;
};

}  // namespace Tollvane
