#pragma once
// The frame loop. One engine per process; tests make one per case.
//
// One frame:
//   1. input (systems' OnInput)
//   2. physics: fixed steps of 0.02 s as scaled time requires; after each step the systems
//      dispatch their queued contacts, then FixedUpdate runs, then routines waiting for the step
//   3. Start of new behaviours, Update, routines waiting for the next frame or for time
//   4. LateUpdate, then the systems' OnLateUpdate (tweens, animation)
//   5. render (systems' OnRender; only with a window)
//   6. end of frame: systems' OnEndOfFrame, end-of-frame waits, deferred destroys, scene loads

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"

namespace engine {

struct EngineOptions {
    bool headless = true;
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    // A long frame is cut to this much game time, so a hitch never runs dozens of steps.
    float maxDeltaTime = 1.0f / 3.0f;
};

// Engine areas that take part in the frame (physics, input, tweens, rendering...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}
    // Steps the simulation by dt and dispatches what the step produced.
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    // Before a scene's objects are destroyed.
    virtual void OnSceneUnloading(Scene&) {}
};

class Engine {
public:
    static constexpr float HeadlessDelta = 1.0f / 60.0f;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet() { return current_; }

    const EngineOptions& Options() const { return options_; }
    SceneManager& Scenes() { return *scenes_; }
    RoutineScheduler& Routines() { return routines_; }

    // Systems run in the order they were added and are removed after every scene is gone. One
    // added during a phase (a manager made on first use) joins that phase's walk.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // One frame of realDelta seconds of real time.
    void Frame(float realDelta);
    // Headless driving: frames of 1/60 s.
    void RunFrames(int count);
    void AdvanceSeconds(double seconds);
    // Windowed loop with the wall clock; returns when Quit is asked.
    void Run();
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // Frame phases of the behaviours, for the systems and the object model.
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    void QueueStart(Behaviour& b);
    void QueueDestroy(Object& o, float delay = 0);
    size_t ActiveBehaviourCount() const { return liveCount_; }
    void NotifySceneUnloading(Scene& scene) {
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloading(scene);
    }
    // Finishes pending destroys now (tests, teardown).
    void FlushDestroys();
    // Every live behaviour, whichever moments it has.
    template <class F>
    void ForEachLive(F&& f) {
        ++iterating_;
        const auto& live = lists_[kLive].items;
        size_t n = live.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = live[i]) f(*b);
        --iterating_;
        Compact();
    }
    // How many live behaviours are on the list of a moment (those whose type overrides it).
    size_t ListedFor(Moment m) const;

private:
    void RunStarts();
    template <class F>
    void RunPhase(int list, F&& call, const char* phase);
    void Compact();

    // List 0 holds every live behaviour; 1 to 3 those with Update, FixedUpdate, LateUpdate.
    static constexpr int kLive = 0, kUpdate = 1, kFixed = 2, kLate = 3, kLists = 4;
    // Removal leaves a hole; the holes are closed after each walk, or outside a walk once they
    // are half the list, so a burst of removals costs one pass, not one pass each.
    struct BehaviourList {
        std::vector<Behaviour*> items;
        size_t holes = 0;
        size_t firstHole = 0;
    };

    static inline Engine* current_ = nullptr;
    EngineOptions options_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    BehaviourList lists_[kLists];
    size_t liveCount_ = 0;
    int iterating_ = 0;
    // Queues are swapped with a kept spare, so a steady frame allocates nothing.
    std::vector<Handle<Behaviour>> startQueue_, startBatch_;
    struct PendingDestroy {
        Handle<Object> target;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue_, destroyBatch_;
    bool flushing_ = false;
    double fixedAccumulator_ = 0;
    bool quit_ = false;
};

// Shorthands used across the game.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().Scenes().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().Scenes().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
