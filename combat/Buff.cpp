#include "combat/Buff.h"

#include <algorithm>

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
    stackCount += count;
}

void Buff::SetTime(float t) {
    time = std::max(time, t);
}

}  // namespace Game
