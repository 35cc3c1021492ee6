#pragma once
// The buffs a destroyable carries: merging by preset and sender, the effects they show, and the
// per-frame update that ends them.

#include <map>
#include <memory>
#include <vector>

#include "combat/Buff.h"
#include "combat/Destroyable.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Game {

class BuffsManager : public engine::Behaviour {
public:
    const char* TypeName() const override { return "BuffsManager"; }

    void Init(Destroyable* owner);
    void AddBuff(std::shared_ptr<Buff> buff);
    // Drops every buff without stopping it (parameter deltas stay; the unit's next Init resets
    // them).
    void Clear();

    void ShowGainEffect(const engine::TemplateRef& effectTemplate);
    void ShowActiveEffect(Buff& buff);
    void RemoveActiveEffect(Buff& buff);

    const std::vector<std::shared_ptr<Buff>>& ActiveBuffs() const { return activeBuffs; }
    Destroyable* Owner() const { return owner.Get(); }

protected:
    void Update() override;

private:
    std::vector<std::shared_ptr<Buff>> activeBuffs;
    // Swapped with activeBuffs by Clear, so both keep their room.
    std::vector<std::shared_ptr<Buff>> clearing;
    std::map<const Buff*, engine::Handle<engine::GameObject>> buffEffect;
    engine::Handle<Destroyable> owner;
    // Bumped by Clear, so a pass that a buff's tick cleared stops walking the old list.
    uint64_t generation = 0;
};

}  // namespace Game
