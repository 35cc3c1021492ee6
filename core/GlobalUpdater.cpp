#include "core/GlobalUpdater.h"

#include <exception>
#include <string>

#include "core/ActionDisableExeption.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace Default {

void GlobalUpdater::Init() {
    if (instance_) return;
    engine::GameObject& go = engine::GameObject::Create("GlobalUpdater");
    engine::DontDestroyOnLoad(go);
    // A fresh component starts with one empty record per kind.
    instance_ = &go.AddComponent<GlobalUpdater>();
}

void GlobalUpdater::AddListener(UpdaterType type, UpdateAction action) {
    Init();
    if (!ValidKind(type) || !action) return;
    GlobalUpdater& self = *instance_;
    Record& record = self._items[static_cast<size_t>(type)];
    record.Actions.push_back(std::make_shared<const UpdateAction>(std::move(action)));
    if (record.looping) return;
    // Marked before the start: the first pass runs inside StartRoutine, and an action that
    // registers another of the same kind must not start a second loop.
    record.looping = true;
    engine::RoutineHandle handle = self.StartRoutine(self.Loop(type));
    if (record.looping) record.handle = handle;
}

// Without an engine the dispatcher is gone with it; timers dropped at exit land here, when the
// handle itself may already be torn down.
static bool HasEngine() {
    return engine::Engine::TryGet() != nullptr;
}

void GlobalUpdater::RemoveListener(const UpdateAction& action) {
    if (!HasEngine() || !instance_) return;
    for (Record& record : instance_->_items)
        if (RemoveListener(record, action)) return;
}

void GlobalUpdater::RemoveListener(UpdaterType type, const UpdateAction& action) {
    if (!HasEngine() || !instance_ || !ValidKind(type)) return;
    RemoveListener(instance_->_items[static_cast<size_t>(type)], action);
}

int GlobalUpdater::Count(UpdaterType type) {
    if (!instance_ || !ValidKind(type)) return 0;
    return static_cast<int>(instance_->_items[static_cast<size_t>(type)].Actions.size());
}

bool GlobalUpdater::IsLooping(UpdaterType type) {
    if (!instance_ || !ValidKind(type)) return false;
    return instance_->_items[static_cast<size_t>(type)].looping;
}

bool GlobalUpdater::RemoveListener(Record& record, const UpdateAction& action) {
    for (size_t i = 0; i < record.Actions.size(); ++i) {
        if (*record.Actions[i] == action) {
            RemoveAt(record, static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void GlobalUpdater::RemoveAt(Record& record, int index) {
    record.Actions.erase(record.Actions.begin() + index);
    if (record.passIndex >= 0 && index <= record.passIndex) --record.passIndex;
}

void GlobalUpdater::RunPass(Record& record) {
    // The count is read anew at every step: actions added during the pass run in it.
    for (record.passIndex = 0; record.passIndex < static_cast<int>(record.Actions.size());
         ++record.passIndex) {
        // Held: the action may add or remove actions (itself too) while it runs.
        std::shared_ptr<const UpdateAction> action =
            record.Actions[static_cast<size_t>(record.passIndex)];
        bool drop = false;
        try {
            (*action)();
        } catch (const ActionDisableExeption&) {
            drop = true;
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            drop = true;
        } catch (...) {
            engine::Log::Error("unknown exception in a dispatched action");
            drop = true;
        }
        // Drop the action that threw, unless it already took itself off.
        if (drop && record.passIndex >= 0 &&
            record.passIndex < static_cast<int>(record.Actions.size()) &&
            record.Actions[static_cast<size_t>(record.passIndex)] == action)
            RemoveAt(record, record.passIndex);
    }
    record.passIndex = -1;
}

engine::Routine GlobalUpdater::Loop(UpdaterType type) {
    Record& record = _items[static_cast<size_t>(type)];
    while (true) {
        if (record.Actions.empty()) {
            record.looping = false;
            record.handle = {};
            co_return;
        }
        RunPass(record);
        switch (type) {
            case UpdaterType::Update:
                co_await engine::Wait::EndOfFrame();
                break;
            case UpdaterType::FixedUpdate:
                co_await engine::Wait::FixedStep();
                break;
            case UpdaterType::Seconds100ms:
                co_await engine::Wait::Seconds(0.1f);
                break;
            case UpdaterType::Seconds100msRealtime:
                co_await engine::Wait::RealSeconds(0.1f);
                break;
            case UpdaterType::Seconds1000msRealtime:
                co_await engine::Wait::RealSeconds(1.0f);
                break;
        }
    }
}

}  // namespace Default
