#include "combat/Buff.h"

#include <algorithm>
#include <limits>

namespace Game {

Buff::Buff(std::shared_ptr<const BuffPreset> preset_, Destroyable* owner_, Destroyable* sender_,
           float time_)
    : time(time_),
      owner(owner_),
      sender(sender_),
      hadSender(sender_ != nullptr),
      preset(std::move(preset_)) {}

void Buff::Start() {
    isActive = true;
}

void Buff::Stop() {
    isActive = false;
    time = 0;
}

void Buff::Update(float deltaTime) {
    // Without a time limit a buff lasts until it is cleared.
    if (preset && !preset->TimeLimited) return;
    time -= deltaTime;
    if (time < 0) Stop();
}

void Buff::AddStack(float t, int count) {
    time = std::max(time, t);
    // Never below 0 stacks (a negative count would turn a damage tick into a heal), never past
    // the int range.
    const long long next = static_cast<long long>(stackCount) + count;
    stackCount = static_cast<int>(std::clamp<long long>(next, 0, std::numeric_limits<int>::max()));
}

void Buff::SetTime(float t) {
    time = std::max(time, t);
}

}  // namespace Game
