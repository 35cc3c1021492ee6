#pragma once
// One loop per kind runs every action registered for that kind, so many small callbacks share a
// loop instead of each object polling. A kind costs nothing while its list is empty.

#include <array>
#include <memory>
#include <vector>

#include "core/UpdaterType.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Default {

// Two actions are equal when they call the same method on the same object.
using UpdateAction = engine::Delegate<void()>;

class GlobalUpdater : public engine::Behaviour {
public:
    static constexpr int KindCount = 5;

    struct Record {
        // Shared, so a pass can hold the running action without copying (and allocating) it.
        std::vector<std::shared_ptr<const UpdateAction>> Actions;
        // A loop runs for the kind.
        bool looping = false;
        engine::RoutineHandle handle;
        // Index of the action being run by the pass, -1 between passes. Removals at or before
        // it step it back, so the walk never skips the action that moves into the gap.
        int passIndex = -1;
    };

    const char* TypeName() const override { return "GlobalUpdater"; }

    static void Init();
    static GlobalUpdater* Instance() { return instance_.Get(); }

    static void AddListener(UpdaterType type, UpdateAction action);
    static void AddUpdateListener(UpdateAction action) {
        AddListener(UpdaterType::Update, std::move(action));
    }
    static void AddFixedUpdateListener(UpdateAction action) {
        AddListener(UpdaterType::FixedUpdate, std::move(action));
    }
    // First occurrence in the first kind (0 to 4) that holds the action.
    static void RemoveListener(const UpdateAction& action);
    static void RemoveListener(UpdaterType type, const UpdateAction& action);

    // For tests and tools.
    static int Count(UpdaterType type);
    static bool IsLooping(UpdaterType type);

private:
    static bool RemoveListener(Record& record, const UpdateAction& action);
    static void RemoveAt(Record& record, int index);
    static bool ValidKind(UpdaterType type) {
        return static_cast<int>(type) >= 0 && static_cast<int>(type) < KindCount;
    }
    engine::Routine Loop(UpdaterType type);
    void RunPass(Record& record);

    static inline engine::Handle<GlobalUpdater> instance_;
    std::array<Record, KindCount> _items;
};

}  // namespace Default
