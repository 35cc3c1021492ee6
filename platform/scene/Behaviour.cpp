/*
 * Ties routines to the behaviour that starts them: starting needs a running scheduler and a live
 * behaviour, and destruction stops whatever is still listed.
 */
#include "platform/scene/Behaviour.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace engine {

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
    StopAllRoutines();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    auto* sched = RoutineScheduler::Current();
    if (!sched) return {};
    if (!IsActiveAndEnabled()) {
        Log::Warning("routine not started: \"" + Name() + "\" is inactive or disabled");
        return {};
    }
    return sched->Start(this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
    auto* sched = RoutineScheduler::Current();
    std::vector<std::weak_ptr<RoutineState>> copy;
    // Emptied first, so a ForgetRoutine call during the stops changes routines_ and not the vector
    // being walked.
    copy.swap(routines_);
    for (auto& w : copy) {
        if (auto s = w.lock()) {
            s->owner = nullptr;
            if (sched) sched->Stop(s);
        }
    }
}

void Behaviour::ForgetRoutine(RoutineState* s) {
    std::erase_if(routines_, [s](const std::weak_ptr<RoutineState>& w) {
        auto p = w.lock();
        // Entries whose routine is already gone are dropped along the way.
        return !p || p.get() == s;
    });
}

}  // namespace engine
