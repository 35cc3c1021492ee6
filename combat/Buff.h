#pragma once
// A timed effect carried by a destroyable. A plain Buff changes nothing by itself: it shows its
// preset's effects for its time (stun markers, zone and bullet markers, collectable buffs).

#include <memory>

#include "combat/BuffPreset.h"
#include "combat/Destroyable.h"
#include "platform/scene/Object.h"

namespace Game {

class Buff {
public:
    Buff(std::shared_ptr<const BuffPreset> preset, Destroyable* owner, Destroyable* sender,
         float time);
    virtual ~Buff() = default;

    float Time() const { return time; }
    bool IsActive() const { return isActive; }
    const std::shared_ptr<const BuffPreset>& Preset() const { return preset; }
    Destroyable* Sender() const { return sender.Get(); }
    // Whether the buff was applied by someone (the sender may have died since).
    bool HasSender() const { return hadSender; }
    const engine::Handle<Destroyable>& SenderHandle() const { return sender; }
    Destroyable* Owner() const { return owner.Get(); }
    int StackCount() const { return stackCount; }

    virtual void Start();
    virtual void Stop();
    virtual void Update(float deltaTime);
    virtual void AddStack(float time, int count);
    void SetTime(float t);

protected:
    friend class BuffsManager;
    float time = 0;
    bool isActive = false;
    engine::Handle<Destroyable> owner;
    engine::Handle<Destroyable> sender;
    bool hadSender = false;
    std::shared_ptr<const BuffPreset> preset;
    int stackCount = 1;
};

}  // namespace Game
