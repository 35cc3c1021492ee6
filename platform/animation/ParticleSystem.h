#pragma once
// Particles as state the renderer draws: emission, lifetime and a simple ballistic motion in
// world space. Draws go through engine::Random, so a seeded run makes the same particles.
// The pool is sized by maxParticles when the system wakes; emission beyond it is dropped.
// The enabled systems are listed in creation order for the renderer.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/LiveList.h"

namespace engine {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color;
    // 0 when born, 1 when it dies (for fading and shrinking in the renderer).
    float Progress() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

enum class ParticleSystemStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

class ParticleSystem : public Behaviour {
public:
    const char* TypeName() const override { return "ParticleSystem"; }
    ~ParticleSystem() override;

    // Authored.
    float duration = 1;  // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = true;  // plays each time it is switched on
    float startLifetimeMin = 1, startLifetimeMax = 1;
    float startSpeedMin = 1, startSpeedMax = 1;
    float startSize = 0.1f;
    Color startColor = Color::White();
    Vector3 gravity{};
    float rateOverTime = 10;  // particles per second while emitting
    int burstCount = 0;       // particles at the start of each cycle
    int maxParticles = 100;
    float shapeRadius = 0;  // born within this distance of the system's position
    bool useUnscaledTime = false;

    // A system that is switched off ignores Play; it plays when switched on if playOnAwake.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Playing and still to emit, or any particle alive (here or, when asked, in a child).
    bool IsAlive(bool withChildren = true) const;
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const;
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current cycle.
    float CycleTime() const { return cycleTime_; }

    // Emits now, whether playing or not.
    void Emit(int count);
    // Advances by dt (Update calls it with the frame's delta).
    void Simulate(float dt);

    static const std::vector<ParticleSystem*>& Live() { return live_.Items(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Systems on the descendants, without allocating; inactive ones are skipped when asked.
    template <class F>
    void ForEachChild(bool activeOnly, F&& f) const;
    void PlaySelf();
    void StartCycle();

    static inline LiveList<ParticleSystem, LiveOrder::Created> live_;
    LiveList<ParticleSystem, LiveOrder::Created>::Slot liveSlot_;

    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
