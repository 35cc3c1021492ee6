/*
 * Keeps tweens in two lists and steps them once per late update. New tweens enter through Adopt
 * into pending_, and OnLateUpdate moves them to active_ before its loop, so callbacks can add
 * tweens without touching the list being walked. Tweens that ended or joined a sequence are
 * skipped and then dropped by Release at the end of the pass; a sequence drives its own items.
 * held_ mirrors membership of the lists, and Play and Rewind rely on it.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace engine {

TweenManager& TweenManager::Instance() {
    Engine& engine = Engine::Get();
    if (auto* m = engine.GetSystem<TweenManager>()) return *m;
    return engine.AddSystem(std::make_unique<TweenManager>());
}

TweenManager::~TweenManager() {
    // Kept tweens outlive the manager; a later one may play them again.
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list) t->held_ = false;
}

void TweenManager::Adopt(std::shared_ptr<Tween> tween) {
    tween->held_ = true;
    pending_.push_back(std::move(tween));
}

// Clears held_ on each tween it drops, because the owner may still keep the pointer and can rewind
// or play the tween only once that flag is off.
void TweenManager::Release(std::vector<std::shared_ptr<Tween>>& list, bool (*drop)(const Tween&)) {
    std::erase_if(list, [drop](const std::shared_ptr<Tween>& t) {
        if (!drop(*t)) return false;
        t->held_ = false;
        return true;
    });
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween, float duration, Handle<Object> link) {
    tween->duration = duration < 0 ? 0 : duration;
    tween->ease = defaultEase_;
    // An empty handle adds no link, so such a tween does not depend on any object's life.
    if (link.RawUnchecked()) tween->Link(std::move(link));
    // The handle must be made first: the move in the next step leaves tween empty.
    TweenHandle handle(tween);
    Adopt(std::move(tween));
    return handle;
}

TweenHandle TweenManager::Move(Transform& target, Vector3 end, float duration) {
    // The handle is both captured and linked, so GotoTime checks that the target is alive before a
    // step reads or writes it.
    Handle<Transform> h(target);
    return Add(std::make_shared<ValueTween<Vector3>>([h] { return h->Position(); },
                                                     [h](Vector3 v) { h->SetPosition(v); }, end),
               duration, h);
}

TweenHandle TweenManager::MoveLocal(Transform& target, Vector3 end, float duration) {
    Handle<Transform> h(target);
    return Add(
        std::make_shared<ValueTween<Vector3>>([h] { return h->LocalPosition(); },
                                              [h](Vector3 v) { h->SetLocalPosition(v); }, end),
        duration, h);
}

TweenHandle TweenManager::MoveY(Transform& target, float endY, float duration) {
    Handle<Transform> h(target);
    return Add(std::make_shared<ValueTween<float>>([h] { return h->Position().y; },
                                                   [h](float y) {
                                                       // Reads the whole position again at each step, so x
                                                       // and z set elsewhere during the tween are kept.
                                                       Vector3 p = h->Position();
                                                       p.y = y;
                                                       h->SetPosition(p);
                                                   },
                                                   endY),
               duration, h);
}

TweenHandle TweenManager::Scale(Transform& target, Vector3 end, float duration) {
    Handle<Transform> h(target);
    return Add(std::make_shared<ValueTween<Vector3>>([h] { return h->LocalScale(); },
                                                     [h](Vector3 v) { h->SetLocalScale(v); }, end),
               duration, h);
}

TweenHandle TweenManager::Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                               float end, float duration, Handle<Object> link) {
    return To<float>(std::move(getAlpha), std::move(setAlpha), end, duration, std::move(link));
}

TweenHandle TweenManager::AnchorPos(std::function<Vector2()> get, std::function<void(Vector2)> set,
                                    Vector2 end, float duration, Handle<Object> link) {
    return To<Vector2>(std::move(get), std::move(set), end, duration, std::move(link));
}

TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> callback,
                                      Handle<Object> link) {
    auto t = std::make_shared<EmptyTween>();
    t->delay = delay < 0 ? 0 : delay;
    t->onComplete = std::move(callback);
    // With no duration the full length is just the delay: a call with delay 0.3 does nothing until
    // its position reaches 0.3, then starts and completes in the same step.
    return Add(std::move(t), 0, std::move(link));
}

bool TweenManager::Holds(const Tween& tween) const {
    return tween.held_;
}

TweenHandle TweenManager::Play(const std::shared_ptr<Tween>& tween) {
    if (!tween || tween->InSequence() || !tween->IsActive() || tween->IsStarted() ||
        tween->Position() > 0)
        return TweenHandle();
    // Twice in the lists it would step twice a frame.
    if (tween->held_) return TweenHandle();
    // Goes to Adopt and not Add, so the owner's duration, ease and links stay as they were set.
    Adopt(tween);
    return TweenHandle(tween);
}

SequenceHandle TweenManager::CreateSequence() {
    auto s = std::make_shared<Sequence>();
    SequenceHandle handle(s);
    // Skips Add as well: a sequence keeps its linear ease whatever the default is, and its
    // duration comes from its items.
    Adopt(std::move(s));
    return handle;
}

void TweenManager::OnLateUpdate() {
    if (!pending_.empty()) {
        for (auto& t : pending_) active_.push_back(std::move(t));
        pending_.clear();
    }
    updating_ = true;
    const float game = Time::DeltaTime();
    const float real = Time::UnscaledDeltaTime();
    // By index over the count at the start: callbacks add to pending_, never to active_.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = active_[i].get();
        // A tween placed in a sequence this frame may still be listed here; stepping it too would
        // advance it twice.
        if (t->InSequence() || !t->IsActive()) continue;
        if (t->paused) {
            // A paused tween does not step, but it still lets go of a destroyed target.
            if (!t->LinksAlive()) t->killed_ = true;
            continue;
        }
        t->Step(t->realTime ? real : game);
    }
    updating_ = false;
    Release(active_, [](const Tween& t) { return t.InSequence() || !t.IsActive(); });
}

void TweenManager::KillAll(bool complete) {
    // Copies: completion callbacks may start new tweens, which survive.
    std::vector<std::shared_ptr<Tween>> all = active_;
    all.insert(all.end(), pending_.begin(), pending_.end());
    // Items are left to their sequence, which plays them out in time order when it is completed.
    for (auto& t : all)
        if (!t->InSequence()) t->Kill(complete);
    // During a pass OnLateUpdate is indexing active_, so erasing here would shift the entries
    // under it. The killed tweens are skipped and go in a later Release.
    if (!updating_) {
        Release(active_, [](const Tween& t) { return !t.IsActive(); });
        Release(pending_, [](const Tween& t) { return !t.IsActive(); });
    }
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    // Matches are collected before any Kill, because a completion callback may add to pending_
    // while it would be walked. The shared pointers also keep each match alive until its turn.
    std::vector<std::shared_ptr<Tween>> hits;
    auto collect = [&](const std::vector<std::shared_ptr<Tween>>& list) {
        for (auto& t : list) {
            if (t->InSequence() || !t->IsActive()) continue;
            for (auto& link : t->links_)
                if (link.RawUnchecked() == &target) {
                    hits.push_back(t);
                    break;
                }
        }
    };
    collect(active_);
    collect(pending_);
    for (auto& t : hits) t->Kill(complete);
    return static_cast<int>(hits.size());
}

// Paused tweens count too, and so do those still waiting in pending_.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list)
            if (!t->InSequence() && t->IsActive()) ++n;
    return n;
}

}  // namespace engine
