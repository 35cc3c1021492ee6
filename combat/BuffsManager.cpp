#include "combat/BuffsManager.h"

#include "combat/Alive.h"
#include "combat/IEffectsPool.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Game {

void BuffsManager::Init(Destroyable* newOwner) {
    owner = newOwner;
}

void BuffsManager::AddBuff(std::shared_ptr<Buff> buff) {
    if (!buff) return;
    if (!owner) owner = GetGameObject().GetComponent<Destroyable>();
    Destroyable* o = owner.Get();
    if (!o) return;
    // An Alive owner is judged by health alone, so a living unit that is not active yet can still
    // receive buffs.
    if (auto* alive = dynamic_cast<Alive*>(o)) {
        if (alive->Health.IsEmpty()) return;
    } else if (!o->IsActive()) {
        return;
    }
    const BuffPreset* preset = buff->Preset().get();
    // Buffs stopped this frame but not yet removed count too. A sender that has died reads as
    // none, as a missing one does.
    for (size_t i = 0; i < activeBuffs.size(); ++i) {
        std::shared_ptr<Buff> existing = activeBuffs[i];
        // Both preset and sender must match, so the same preset from two living senders runs as
        // two buffs. On a match the new buff is dropped and only its time is used.
        if (existing->Preset().get() != preset || existing->Sender() != buff->Sender()) continue;
        if (preset && preset->Stackable)
            existing->AddStack(buff->Time(), 1);
        else if (buff->Time() > existing->Time())
            existing->SetTime(buff->Time());
        ShowGainEffect(preset ? preset->GainEffectPrefab : engine::TemplateRef());
        return;
    }
    activeBuffs.push_back(buff);
    ShowGainEffect(preset ? preset->GainEffectPrefab : engine::TemplateRef());
    ShowActiveEffect(*buff);
    buff->Start();
}

void BuffsManager::Clear() {
    ++generation;
    auto effects = std::move(buffEffect);
    buffEffect.clear();
    // The old buffs are held aside until the effects are gone, since hiding one may add or
    // clear buffs. The spare is swapped in so the list keeps its room for the next buff; a
    // Clear inside a Clear finds the spare in use and holds its buffs locally.
    std::vector<std::shared_ptr<Buff>> nested;
    std::vector<std::shared_ptr<Buff>>& held = clearing.empty() ? clearing : nested;
    held.swap(activeBuffs);
    for (auto& [buff, effect] : effects) {
        if (engine::GameObject* go = effect.Get()) {
            IEffectsPool::Current().Hide(*go);
            go->GetTransform().SetParent(nullptr);
        }
    }
    held.clear();
}

void BuffsManager::ShowGainEffect(const engine::TemplateRef& effectTemplate) {
    if (effectTemplate) IEffectsPool::Current().Show(effectTemplate, GetTransform().Position());
}

void BuffsManager::ShowActiveEffect(Buff& buff) {
    const BuffPreset* preset = buff.Preset().get();
    if (!preset || !preset->ActiveEffectPrefab) return;
    engine::GameObject* effect =
        IEffectsPool::Current().Show(preset->ActiveEffectPrefab, GetTransform().Position());
    if (!effect) return;
    effect->GetTransform().SetParent(&GetTransform());
    effect->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    // Keyed by the buff's address, so the entry must go before the buff is freed; Update removes
    // the effect first for that reason.
    buffEffect[&buff] = effect;
}

void BuffsManager::RemoveActiveEffect(Buff& buff) {
    auto it = buffEffect.find(&buff);
    if (it == buffEffect.end()) return;
    engine::Handle<engine::GameObject> effect = it->second;
    buffEffect.erase(it);
    if (engine::GameObject* go = effect.Get()) {
        IEffectsPool::Current().Hide(*go);
        go->GetTransform().SetParent(nullptr);
    }
}

void BuffsManager::Update() {
    const float delta = engine::Time::DeltaTime();
    const uint64_t pass = generation;
    // The count is read anew at each step, so a buff added by a tick runs in this pass too.
    for (size_t i = 0; i < activeBuffs.size(); ++i) {
        // Held here: a tick that kills the owner clears the list under the running buff.
        std::shared_ptr<Buff> buff = activeBuffs[i];
        buff->Update(delta);
        // The index belonged to the cleared list. Buffs added since the clear wait for the next
        // frame's tick.
        if (generation != pass) break;
    }
    for (size_t i = 0; i < activeBuffs.size(); ++i) {
        if (activeBuffs[i]->IsActive()) continue;
        std::shared_ptr<Buff> buff = activeBuffs[i];
        RemoveActiveEffect(*buff);
        // Hiding the effect may have changed the list, so the slot is checked before erasing.
        // Stepping back keeps the next buff from being skipped; at 0 the unsigned index wraps and
        // the loop's increment returns it to 0.
        if (i < activeBuffs.size() && activeBuffs[i] == buff) {
            activeBuffs.erase(activeBuffs.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
        }
    }
}

}  // namespace Game
