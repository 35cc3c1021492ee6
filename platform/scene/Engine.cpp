#include "platform/scene/Engine.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SafeCall.h"

namespace engine {

using detail::SafeCall;

Engine::Engine(EngineOptions options) : options_(options) {
    if (current_) throw std::logic_error("only one engine may exist at a time");
    current_ = this;
    Time::Reset();
    Random::Seed(options_.seed);
    scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    // Scenes go first: their components may still reach the systems while they are destroyed.
    scenes_->DestroyAll();
    FlushDestroys();
    routines_.StopAll();
    systems_.clear();
    scenes_.reset();
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::Get() {
    if (!current_) throw std::logic_error("no engine is running");
    return *current_;
}

void Engine::Register(Behaviour& b) {
    if (b.updateIndex_ >= 0) return;
    b.updateIndex_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&b);
    ++liveCount_;
    if (!b.started_) QueueStart(b);
}

void Engine::Unregister(Behaviour& b) {
    if (b.updateIndex_ < 0) return;
    updateList_[static_cast<size_t>(b.updateIndex_)] = nullptr;
    b.updateIndex_ = -1;
    --liveCount_;
    listDirty_ = true;
    if (iterating_ == 0) Compact();
}

void Engine::Compact() {
    if (!listDirty_ || iterating_ > 0) return;
    size_t w = 0;
    for (size_t r = 0; r < updateList_.size(); ++r) {
        if (Behaviour* b = updateList_[r]) {
            b->updateIndex_ = static_cast<int>(w);
            updateList_[w++] = b;
        }
    }
    updateList_.resize(w);
    listDirty_ = false;
}

void Engine::QueueStart(Behaviour& b) {
    if (b.startQueued_ || b.started_) return;
    b.startQueued_ = true;
    startQueue_.emplace_back(&b);
}

void Engine::QueueDestroy(Object& o, float delay) {
    destroyQueue_.push_back({Handle<Object>(&o), delay > 0 ? Time::GameTime() + delay : -1.0});
}

void Engine::RunStarts() {
    // Start may create more behaviours; they start in the same pass.
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        std::vector<Handle<Behaviour>> batch;
        batch.swap(startQueue_);
        for (auto& h : batch) {
            Behaviour* b = h.Get();
            if (!b) continue;
            b->startQueued_ = false;
            if (b->started_ || !b->IsActiveAndEnabled()) continue;
            b->started_ = true;
            SafeCall(*b, "Start", [&] { b->Start(); });
        }
    }
}

template <class F>
void Engine::RunPhase(F&& call, const char* phase) {
    ++iterating_;
    // Behaviours enabled during the pass join at the next one; removed ones leave a hole.
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updateList_[i];
        if (b && b->started_) SafeCall(*b, phase, [&] { call(*b); });
    }
    --iterating_;
    Compact();
}

void Engine::FlushDestroys() {
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        std::vector<PendingDestroy> batch;
        batch.swap(destroyQueue_);
        double now = Time::GameTime();
        for (auto& d : batch) {
            Object* o = d.target.Get();
            if (!o) continue;
            if (d.at >= 0 && d.at > now) {
                destroyQueue_.push_back(d);
                continue;
            }
            if (auto* g = dynamic_cast<GameObject*>(o))
                GameObject::DestroyTree(*g);
            else if (auto* c = dynamic_cast<Component*>(o))
                GameObject::DestroyComponentNow(*c);
        }
        // Delayed entries stay for a later frame; only fresh ones warrant another round.
        bool fresh = false;
        for (auto& d : destroyQueue_) fresh |= d.at < 0 || d.at <= now;
        if (!fresh) break;
    }
}

void Engine::Frame(float realDelta) {
    Time::BeginFrame(realDelta, options_.maxDeltaTime);

    // 1. input
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();

    // 2. physics steps
    const float fixed = Time::FixedDeltaTime();
    fixedAccumulator_ += Time::DeltaTime();
    if (fixedAccumulator_ >= fixed - 1e-6) RunStarts();
    while (fixedAccumulator_ >= fixed - 1e-6) {
        fixedAccumulator_ -= fixed;
        Time::BeginFixedStep();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(fixed);
        RunPhase([](Behaviour& b) { b.FixedUpdate(); }, "FixedUpdate");
        routines_.RunFixedWaits();
        Time::EndFixedStep();
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // 3. update
    RunStarts();
    RunPhase([](Behaviour& b) { b.Update(); }, "Update");
    routines_.RunUpdateWaits();

    // 4. late update, tweens
    RunPhase([](Behaviour& b) { b.LateUpdate(); }, "LateUpdate");
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLateUpdate();

    // 5. render
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();

    // 6. end of frame
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame();
    routines_.RunEndOfFrameWaits();
    FlushDestroys();
    scenes_->StepLoad();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quit_; ++i) Frame(HeadlessDelta);
}

void Engine::AdvanceSeconds(double seconds) {
    int frames = static_cast<int>(std::ceil(seconds / HeadlessDelta - 1e-6));
    RunFrames(frames);
}

void Engine::Run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!quit_) {
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (dt > 0.25f) dt = 0.25f;
        Frame(dt);
        int fps = Time::TargetFrameRate();
        if (fps > 0) {
            auto frameEnd = now + std::chrono::duration_cast<clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(frameEnd);
        }
    }
}

void Engine::SendApplicationPause(bool paused) {
    ForEachLive([&](Behaviour& b) {
        SafeCall(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    });
}

void Engine::SendApplicationFocus(bool focused) {
    ForEachLive([&](Behaviour& b) {
        SafeCall(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); });
    });
}

}  // namespace engine
