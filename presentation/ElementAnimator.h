#pragma once
// Slides an element in from a screen edge, scales it or fades it, on real time, so windows that
// freeze the game still animate. The show and the hide kind may differ: a panel can slide in
// and fade out.

#include <functional>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Registry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "presentation/IElementAnimator.h"

namespace Tollvane {

class ElementAnimator : public engine::Behaviour, public IElementAnimator {
public:
    SF_TYPE_NAME()

    enum class HideSideType : int32_t {
        None = 0,
        MoveTop = 1,
        MoveBottom = 2,
        MoveLeft = 3,
        MoveRight = 4,
        Scale = 5,
        Alpha = 6
    };

    HideSideType ShowType = HideSideType::MoveTop;
    float ShowTime = 0.5f;
    HideSideType HideType = HideSideType::MoveTop;
    float HideTime = 0.5f;
    bool ShowFromHide = false;
    bool Elastic = false;
    float ElasticJump = 2;

    Action OnStartShow;
    Action OnStartHide;

    const Action& OnShow() const override { return onShow_; }
    void SetOnShow(Action action) override { onShow_ = std::move(action); }
    const Action& OnHide() const override { return onHide_; }
    void SetOnHide(Action action) override { onHide_ = std::move(action); }

    void Init(bool showNextAfterAnim) override;
    void Show() override;
    void Hide(Action onHideCallback) override;
    void Hide() { Hide(nullptr); }
    void InstantShow() override;
    void InstantHide() override;
    void SetShowHidePosition(engine::Vector3 show, engine::Vector3 hide) override;
    void SetShowHidePosition(engine::Vector3 show, engine::Vector3 start, engine::Vector3 hide);

    bool IsShown() const { return _active; }
    bool IsAnimating() const { return show_[0].running || show_[1].running || hide_.running; }
    // The object that moves: the element, or the "MovingObject" made under an element that
    // carries its own canvas.
    engine::Transform* MovingTransform() const { return _screenMovingTransfrom.Get(); }

    static float Ease(float t, bool elastic, float jump, bool showing);
    static bool IsMove(HideSideType t) { return t >= HideSideType::MoveTop && t <= HideSideType::MoveRight; }
    static bool Differ(HideSideType a, HideSideType b) { return a != b && !(IsMove(a) && IsMove(b)); }
    static void Register();

protected:
    void Update() override;

private:
    enum class Track { Move, Scale, Alpha };
    struct Anim {
        bool running = false;
        Track track = Track::Move;
        bool showing = true;
        float t = 0;
        float duration = 0;
        engine::Vector3 from, to;
        float alphaTo = 0, alphaSpeed = 0;
        std::function<void()> onEnd;
    };

    void SetUp();
    void StopAll();
    void StopShow();
    void Begin(Anim& a, HideSideType kind, bool showing, bool toShown, std::function<void()> onEnd);
    void Step(Anim& a, float dt);
    engine::Vector3 OffScreen(HideSideType kind, engine::Vector3 p);
    engine::Vector3 Position() const;
    void SetPosition(engine::Vector3 p);
    void SetScale(engine::Vector3 s);
    void SetAlpha(float a);
    float Alpha() const;
    // The shown or hidden value of a kind.
    void Apply(HideSideType kind, bool shown, bool hiddenAtStart);
    bool Gone() const { return !IsAlive(); }

    Action onShow_, onHide_;
    Anim show_[2];  // the show kind, and the hide kind restored while showing
    Anim hide_;

    engine::Vector3 _showPosition, _hidePosition, _startPosition;
    engine::Vector3 _showSize{1, 1, 1};
    float _startAlpha = 1;
    engine::Handle<engine::ui::CanvasGroup> _canvasGroup;
    bool _active = false;
    bool _initialized = false;
    engine::Handle<engine::Transform> _screenMovingTransfrom;
    engine::Handle<engine::ui::RectTransform> _screenMovingRectTransfrom;
    bool _showNextAfterAnimation = false;
};

}  // namespace Tollvane
