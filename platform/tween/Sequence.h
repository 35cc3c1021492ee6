#pragma once
// A timeline of tweens and callbacks. Items run in the sequence's time (its realTime setting
// rules them all) and fire in time order, also when one long frame crosses several of them;
// items due at the same instant fire in the order they were added. A yoyo loop of a sequence
// plays as a restart.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
public:
    Sequence() { ease = Ease::Linear; }

    // Each returns false (and logs a warning) for a tween that cannot be placed: one that has
    // started, ended, loops forever, or already belongs to a sequence.
    bool Append(const std::shared_ptr<Tween>& tween);
    // Starts with the item appended or joined last.
    bool Join(const std::shared_ptr<Tween>& tween);
    bool Insert(float at, const std::shared_ptr<Tween>& tween);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(float at, std::function<void()> callback);

    // End of the last item (one loop).
    float Length() const { return length_; }
    size_t ItemCount() const { return items_.size(); }

protected:
    void Begin() override;
    void Apply(float localTime, bool backward) override;
    void OnLoopRestart() override;

private:
    struct Item {
        float at;
        std::shared_ptr<Tween> tween;
    };
    bool Place(float at, const std::shared_ptr<Tween>& tween);
    void AdvanceTo(float t);
    void Recompute();

    std::vector<Item> items_;
    std::vector<float> points_;  // scratch for Apply
    float length_ = 0;
    float lastAt_ = 0;
    float local_ = 0;
};

}  // namespace engine
