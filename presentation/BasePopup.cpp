/*
 * Fades a panel by turning the time left on one timer into the alpha of its canvas group. Each
 * transition first makes sure the group exists and stops the timer, so a new one replaces the fade
 * in progress.
 */
#include "presentation/BasePopup.h"

namespace Tollvane {

void BasePopup::TakeGroup() {
    // Called from every entry point, so Show() also works without Init().
    if (mainWindowCanvasGroup) return;
    engine::GameObject* panel = mainWindow ? mainWindow.Get() : &GetGameObject();
    auto* group = panel->GetComponent<engine::ui::CanvasGroup>();
    mainWindowCanvasGroup = group ? group : &panel->AddComponent<engine::ui::CanvasGroup>();
}

void BasePopup::Init(bool callAfter) {
    callCallbackAfterAnimation = callAfter;
    TakeGroup();
    for (auto& a : additionAnimators)
        if (a) a->Init(callAfter);
    InstantHide();
}

void BasePopup::Show() {
    if (!IsAlive()) return;
    TakeGroup();
    showTimer.Stop();
    GetGameObject().SetActive(true);
    auto self = engine::Handle<BasePopup>(this);
    // Copied, so changing showTime during a fade does not bend it. With 0.4 in total and 0.1 left,
    // the alpha is 0.75.
    const float total = showTime;
    showTimer.Play(
        showTime,
        [self] {
            if (self && self->onShow_) self->onShow_();
        },
        true,
        [self, total](float left) {
            if (self) self->SetPanelAlpha(total > 0 ? 1 - left / total : 1);
        });
    for (auto& a : additionAnimators)
        if (a) a->Show();
}

void BasePopup::Hide(Action onHideCallback) {
    if (!IsAlive()) {
        // An already destroyed popup still answers, so a caller waiting for the hide can go on.
        if (onHideCallback) onHideCallback();
        return;
    }
    TakeGroup();
    showTimer.Stop();
    // Read once, before the callback can change it, so the callback runs either before or after
    // the fade, never both.
    const bool after = callCallbackAfterAnimation;
    if (!after && onHideCallback) onHideCallback();
    auto self = engine::Handle<BasePopup>(this);
    const float total = hideTime;
    showTimer.Play(
        hideTime,
        [self, cb = after ? std::move(onHideCallback) : Action()] {
            if (self) {
                self->SetPanelAlpha(0);
                self->GetGameObject().SetActive(false);
                if (self->onHide_) self->onHide_();
            }
            // Runs last, when the object is already inactive and onHide_ has been called.
            if (cb) cb();
        },
        true,
        [self, total](float left) {
            if (self) self->SetPanelAlpha(total > 0 ? left / total : 0);
        });
    for (auto& a : additionAnimators)
        if (a) a->Hide(nullptr);
}

void BasePopup::InstantShow() {
    TakeGroup();
    showTimer.Stop();
    // The instant versions do not call onShow_ or onHide_.
    SetPanelAlpha(1);
    GetGameObject().SetActive(true);
    for (auto& a : additionAnimators)
        if (a) a->InstantShow();
}

void BasePopup::InstantHide() {
    TakeGroup();
    showTimer.Stop();
    SetPanelAlpha(0);
    GetGameObject().SetActive(false);
    for (auto& a : additionAnimators)
        if (a) a->InstantHide();
}

void BasePopup::Register() {
    engine::Registry::Type<BasePopup>("BasePopup")
        .Field("mainWindow", &BasePopup::mainWindow)
        .Field("additionAnimators", &BasePopup::additionAnimators)
        .Field("showTime", &BasePopup::showTime)
        .Field("hideTime", &BasePopup::hideTime)
        .Field("callCallbackAfterAnimation", &BasePopup::callCallbackAfterAnimation);
}

}  // namespace Tollvane
