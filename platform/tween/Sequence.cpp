#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

bool Sequence::Place(float at, const std::shared_ptr<Tween>& tween) {
    const char* why = nullptr;
    if (!tween)
        why = "no tween";
    else if (tween.get() == this)
        why = "a sequence cannot hold itself";
    else if (IsStarted() || !IsActive())
        why = "the sequence is already running";
    else if (tween->parent_)
        why = "the tween already belongs to a sequence";
    else if (tween->IsStarted() || !tween->IsActive() || tween->Position() > 0)
        why = "the tween has already run";
    else if (tween->loops < 0)
        why = "a tween that loops forever has no end";
    if (why) {
        Log::Warning(std::string("tween not added to sequence: ") + why);
        return false;
    }
    tween->parent_ = this;
    items_.push_back({at < 0 ? 0 : at, tween});
    // Room for every point Apply may cross, so a running sequence allocates nothing per frame.
    points_.reserve(3 * items_.size());
    lastAt_ = items_.back().at;
    Recompute();
    return true;
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
    return Place(length_, tween);
}
bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
    return Place(lastAt_, tween);
}
bool Sequence::Insert(float at, const std::shared_ptr<Tween>& tween) {
    return Place(at, tween);
}

void Sequence::AppendInterval(float seconds) {
    if (IsStarted() || seconds <= 0) return;
    length_ += seconds;
    duration = std::max(duration, length_);
}

void Sequence::AppendCallback(std::function<void()> callback) {
    InsertCallback(length_, std::move(callback));
}

void Sequence::InsertCallback(float at, std::function<void()> callback) {
    auto call = std::make_shared<EmptyTween>();
    call->onComplete = std::move(callback);
    // A callback does not move the point where the next Join starts.
    float keep = lastAt_;
    if (Place(at, call)) lastAt_ = keep;
}

void Sequence::Recompute() {
    for (const auto& item : items_)
        length_ = std::max(length_, item.at + item.tween->FullDuration());
    duration = length_;
}

void Sequence::Begin() {
    // Items may have had their delay or length changed after they were added.
    Recompute();
    local_ = -1;  // so that items at 0 run on the first step
}

void Sequence::AdvanceTo(float t) {
    for (size_t i = 0; i < items_.size() && IsActive(); ++i) {
        // Copy: a callback may kill the sequence, but the item stays owned here.
        Item item = items_[i];
        if (t < item.at) continue;
        // At the sequence's end every item is at its own end, whatever the rounding of at + length.
        item.tween->GotoTime(t >= length_ ? item.tween->FullDuration() : t - item.at);
    }
}

void Sequence::Apply(float localTime, bool) {
    points_.clear();
    for (const auto& item : items_) {
        for (float p : {item.at, item.at + item.tween->delay, item.at + item.tween->FullDuration()})
            if (p > local_ && p < localTime) points_.push_back(p);
    }
    std::sort(points_.begin(), points_.end());
    for (float p : points_) {
        if (!IsActive()) return;
        AdvanceTo(p);
    }
    AdvanceTo(localTime);
    local_ = localTime;
}

void Sequence::OnLoopRestart() {
    // Back to the start values, latest first, so that stacked tweens of one target unwind.
    for (size_t i = items_.size(); i-- > 0;) {
        Tween& t = *items_[i].tween;
        if (t.killed_) continue;
        if (t.started_) t.Apply(0, false);
        t.position_ = 0;
        t.loop_ = 0;
        t.completed_ = false;
    }
    local_ = -1;
}

}  // namespace engine
