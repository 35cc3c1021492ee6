/*
 * Animates the position, scale or alpha of one element. SetUp runs once on first use, picks the
 * transform to move and records the shown, hidden and starting values. Show and Hide fill Anim
 * slots through Begin, and Update advances the running ones with Step. When the main animation
 * ends, its callback calls InstantShow or InstantHide to set the exact final state before the
 * listeners hear of it.
 */
#include "presentation/ElementAnimator.h"

#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Tollvane {

using engine::Vector3;
using Kind = ElementAnimator::HideSideType;

// Maps progress 0..1 to the fraction of the way covered. The elastic show equals 1 + (t - 1)² *
// (jump * t - 1), so it starts at 0 and ends at 1 for any jump and overshoots when jump is above
// 1: with jump 2 it reaches 1 at t = 0.5 and peaks near 1.04 at t = 2/3. An elastic hide only
// accelerates.
float ElementAnimator::Ease(float t, bool elastic, float jump, bool showing) {
    if (!elastic) return t;
    if (!showing) return t * t;
    return t * t * t * jump + (jump + 2) * t - t * t * (2 * jump + 1);
}

void ElementAnimator::Init(bool showNextAfterAnim) {
    _showNextAfterAnimation = showNextAfterAnim;
    SetUp();
}

void ElementAnimator::SetUp() {
    if (_initialized || Gone()) return;
    // Set before the work starts, so the values recorded below are taken once and not again from
    // an element in the middle of an animation.
    _initialized = true;
    engine::GameObject& go = GetGameObject();
    go.SetActive(true);
    _screenMovingTransfrom = &GetTransform();
    if (go.GetComponent<engine::ui::Canvas>()) {
        // A canvas of its own cannot be moved inside itself: its content moves instead.
        std::vector<engine::Transform*> children = GetTransform().Children();
        // Created after the child list was copied, so the loop below does not try to parent it to
        // itself.
        engine::GameObject& moving = engine::GameObject::Create("MovingObject", &GetTransform());
        auto& rect = moving.AddComponent<engine::ui::RectTransform>();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta({0, 0});
        rect.SetAnchoredPosition({0, 0});
        moving.GetTransform().SetLocalScale({1, 1, 1});
        for (engine::Transform* child : children) child->SetParent(&moving.GetTransform(), false);
        _screenMovingTransfrom = &moving.GetTransform();
    }
    _screenMovingRectTransfrom =
        _screenMovingTransfrom->GetGameObject().GetComponent<engine::ui::RectTransform>();
    const Vector3 p = Position();
    // Kinds that do not move keep this place in all three. For moves, _hidePosition follows
    // HideType and _startPosition follows ShowType, so an element can enter from the left and
    // leave by the top.
    _showPosition = _hidePosition = _startPosition = p;
    _showSize = _screenMovingTransfrom->LocalScale();
    _hidePosition = OffScreen(HideType, p);
    _startPosition = OffScreen(ShowType, p);
}

Vector3 ElementAnimator::OffScreen(Kind kind, Vector3 p) {
    // Fading has no position of its own; this branch finds or adds the group once and records its
    // alpha as the value a show restores.
    if (kind == Kind::Alpha) {
        if (!_canvasGroup) {
            auto* group = GetGameObject().GetComponent<engine::ui::CanvasGroup>();
            _canvasGroup = group ? group : &GetGameObject().AddComponent<engine::ui::CanvasGroup>();
            _startAlpha = _canvasGroup->Alpha();
        }
        return p;
    }
    if (!IsMove(kind)) return p;
    engine::ui::RectTransform* r = _screenMovingRectTransfrom.Get();
    engine::ui::Canvas* canvas = r ? r->RootCanvas() : nullptr;
    if (r && canvas) {
        // Right and top add the element's own size to the canvas size: a canvas 1080 wide and an
        // element 300 wide give x = 1380 for MoveRight and -300 for MoveLeft.
        const engine::Vector2 c = canvas->Size();
        const float w = r->Width(), h = r->Height();
        switch (kind) {
            case Kind::MoveTop: return {p.x, c.y + h, p.z};
            case Kind::MoveBottom: return {p.x, -h, p.z};
            case Kind::MoveLeft: return {-w, p.y, p.z};
            default: return {c.x + w, p.y, p.z};
        }
    }
    // Without a root canvas the distance is 1.2 times the camera's pixel size, or the screen's if
    // there is no camera: a width of 1920 gives 2304 or -2304.
    engine::Camera* cam = engine::Camera::Main();
    const float pw = static_cast<float>(cam ? cam->PixelWidth() : engine::Screen::Width());
    const float ph = static_cast<float>(cam ? cam->PixelHeight() : engine::Screen::Height());
    switch (kind) {
        case Kind::MoveTop: return {p.x, 1.2f * ph, p.z};
        case Kind::MoveBottom: return {p.x, -1.2f * ph, p.z};
        case Kind::MoveLeft: return {-1.2f * pw, p.y, p.z};
        default: return {1.2f * pw, p.y, p.z};
    }
}

Vector3 ElementAnimator::Position() const {
    if (auto* r = _screenMovingRectTransfrom.Get()) {
        const engine::Vector2 a = r->AnchoredPosition();
        return {a.x, a.y, _screenMovingTransfrom->LocalPosition().z};
    }
    // World space here and in SetPosition, anchored space when there is a rectangle; the two
    // methods must keep using the same one.
    return _screenMovingTransfrom->Position();
}

void ElementAnimator::SetPosition(Vector3 p) {
    if (auto* r = _screenMovingRectTransfrom.Get()) {
        r->SetAnchoredPosition({p.x, p.y});
        return;
    }
    if (_screenMovingTransfrom) _screenMovingTransfrom->SetPosition(p);
}

void ElementAnimator::SetScale(Vector3 s) {
    if (_screenMovingTransfrom) _screenMovingTransfrom->SetLocalScale(s);
}

void ElementAnimator::SetAlpha(float a) {
    if (_canvasGroup) _canvasGroup->SetAlpha(a);
}

float ElementAnimator::Alpha() const {
    return _canvasGroup ? _canvasGroup->Alpha() : 1.0f;
}

void ElementAnimator::StopShow() {
    // A fresh Anim also drops the end callback, so a show that is stopped does not report its end.
    show_[0] = Anim{};
    show_[1] = Anim{};
}

void ElementAnimator::StopAll() {
    StopShow();
    hide_ = Anim{};
}

void ElementAnimator::Apply(Kind kind, bool shown, bool hiddenAtStart) {
    switch (kind) {
        case Kind::Scale: SetScale(shown ? _showSize : Vector3{0, 0, 0}); break;
        case Kind::Alpha: SetAlpha(shown ? _startAlpha : 0.0f); break;
        default:
            // The start position is where the next show begins; the hide position is where a hide
            // ends.
            SetPosition(shown ? _showPosition : (hiddenAtStart ? _startPosition : _hidePosition));
    }
}

void ElementAnimator::Begin(Anim& a, Kind kind, bool showing, bool toShown,
                            std::function<void()> onEnd) {
    a = Anim{};
    a.running = true;
    a.showing = showing;
    a.duration = showing ? ShowTime : HideTime;
    a.onEnd = std::move(onEnd);
    if (kind == Kind::Alpha) {
        a.track = Track::Alpha;
        // The speed below is signed and measured from the present alpha: going from 1 to 0 with a
        // ShowTime of 0.5 gives -2 per second.
        a.alphaTo = toShown ? _startAlpha : 0.0f;
        // Constant speed over ShowTime, hiding too.
        a.alphaSpeed = ShowTime > 0 ? (a.alphaTo - Alpha()) / ShowTime : 0.0f;
    } else if (kind == Kind::Scale) {
        a.track = Track::Scale;
        a.from = _screenMovingTransfrom->LocalScale();
        a.to = toShown ? _showSize : Vector3{0, 0, 0};
    } else {
        a.track = Track::Move;
        // Moves and scales start from the present value, so a hide that interrupts a show
        // continues from where the element is.
        a.from = Position();
        a.to = toShown ? _showPosition : _hidePosition;
    }
    // With nothing to animate the end callback runs inside Begin, without waiting for a frame.
    if (a.duration <= 0 || (a.track == Track::Alpha && a.alphaSpeed == 0)) Step(a, 0);
}

void ElementAnimator::Step(Anim& a, float dt) {
    bool done = false;
    if (a.track == Track::Alpha) {
        const float current = Alpha();
        const float remaining = a.alphaTo - current;
        const float move = a.alphaSpeed * dt;
        // Comparing sizes clamps the last step in both directions: at alpha 0.9 with target 1,
        // speed 2 and dt 0.1, the move of 0.2 exceeds the remaining 0.1, so alpha is set to 1.
        if (a.alphaSpeed == 0 || a.duration <= 0 || std::abs(move) >= std::abs(remaining)) {
            SetAlpha(a.alphaTo);
            done = true;
        } else {
            SetAlpha(current + move);
        }
    } else {
        a.t = a.duration > 0 ? a.t + dt / a.duration : 1.0f;
        if (a.t >= 1) {
            done = true;
            a.track == Track::Move ? SetPosition(a.to) : SetScale(a.to);
        } else {
            const float e = Ease(a.t, Elastic, ElasticJump, a.showing);
            const Vector3 v = a.from + (a.to - a.from) * e;
            a.track == Track::Move ? SetPosition(v) : SetScale(v);
        }
    }
    if (done) {
        // The slot is marked finished and its callback moved out before the call, because the
        // callback resets the slots through StopAll and may start a new animation in this one.
        a.running = false;
        if (auto end = std::move(a.onEnd)) end();
    }
}

void ElementAnimator::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    // Each slot's flag is read just before its step, so one stopped by an earlier callback in this
    // loop is skipped.
    for (Anim* a : {&show_[0], &show_[1], &hide_})
        if (a->running) Step(*a, dt);
}

void ElementAnimator::Show() {
    if (Gone()) return;
    SetUp();
    GetGameObject().SetActive(true);
    _active = true;
    StopAll();
    if (OnStartShow) OnStartShow();
    // If the last hide changed another property, that one is brought back beside the main show. It
    // has no callback; the main show's finish stops it and sets its final value.
    if (Differ(ShowType, HideType) && HideType != Kind::None) Begin(show_[1], HideType, true, true, nullptr);
    // Captures a handle instead of a bare pointer, so the callback can tell that the element is
    // gone.
    auto finish = [self = engine::Handle<ElementAnimator>(this)] {
        if (!self) return;
        self->InstantShow();
        if (self->onShow_) self->onShow_();
    };
    if (ShowType == Kind::None)
        finish();
    else
        Begin(show_[0], ShowType, true, true, finish);
}

void ElementAnimator::Hide(Action onHideCallback) {
    // The callback runs even for a destroyed element, so a caller waiting on it can go on.
    if (Gone()) {
        if (onHideCallback) onHideCallback();
        return;
    }
    SetUp();
    _active = false;
    // A show working on the same property would fight the hide for it; moves in different
    // directions count as the same.
    if (!Differ(ShowType, HideType)) StopShow();
    hide_ = Anim{};
    if (OnStartHide) OnStartHide();
    // A local copy keeps the choice fixed while callbacks run: onHideCallback is called either
    // from finish or at the end of this method, not both.
    const bool after = _showNextAfterAnimation;
    auto finish = [self = engine::Handle<ElementAnimator>(this), cb = after ? onHideCallback : nullptr] {
        if (!self) {
            if (cb) cb();
            return;
        }
        if (IsMove(self->HideType)) {
            // Swapping makes the element return from the side it left by, and the next hide then
            // goes to the former start side.
            if (self->ShowFromHide)
                std::swap(self->_hidePosition, self->_startPosition);
            else
                self->SetPosition(self->_startPosition);
        }
        self->InstantHide();
        if (self->onHide_) self->onHide_();
        if (cb) cb();
    };
    if (HideType == Kind::None)
        finish();
    else
        Begin(hide_, HideType, false, false, finish);
    if (!after && onHideCallback) onHideCallback();
}

void ElementAnimator::InstantShow() {
    if (Gone()) return;
    SetUp();
    StopAll();
    _active = true;
    GetGameObject().SetActive(true);
    Apply(ShowType, true, false);
    if (Differ(ShowType, HideType)) Apply(HideType, true, false);
}

void ElementAnimator::InstantHide() {
    if (Gone()) return;
    SetUp();
    StopAll();
    _active = false;
    if (ShowType == Kind::None) {
        // Nothing of its own to hide.
    } else {
        Apply(ShowType, false, true);
    }
    // A hide kind of another sort goes back to its shown value: after a fade out, alpha is
    // restored while the object itself becomes inactive.
    if (Differ(ShowType, HideType)) Apply(HideType, true, false);
    GetGameObject().SetActive(false);
}

// Call after Init, since the first SetUp overwrites these positions.
void ElementAnimator::SetShowHidePosition(Vector3 show, Vector3 hide) {
    _showPosition = show;
    _hidePosition = _startPosition = hide;
}

void ElementAnimator::SetShowHidePosition(Vector3 show, Vector3 start, Vector3 hide) {
    _showPosition = show;
    _startPosition = start;
    _hidePosition = hide;
}

void ElementAnimator::Register() {
    engine::Registry::Type<ElementAnimator>("ElementAnimator")
        .Field("ShowType", &ElementAnimator::ShowType)
        .Field("ShowTime", &ElementAnimator::ShowTime)
        .Field("HideType", &ElementAnimator::HideType)
        .Field("HideTime", &ElementAnimator::HideTime)
        .Field("ShowFromHide", &ElementAnimator::ShowFromHide)
        .Field("Elastic", &ElementAnimator::Elastic)
        .Field("ElasticJump", &ElementAnimator::ElasticJump);
}

}  // namespace Tollvane
