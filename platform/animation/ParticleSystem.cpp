/*
 * Emits, ages and moves a pool of particles, driven by Update, which passes the frame's time to
 * Simulate. Two flags carry the state: emitting_ ends with the last cycle, while playing_ may stay
 * set until the last particle dies. Play, Stop, Clear and IsAlive act on this system and, if
 * asked, on those below it in the transform tree.
 */
#include "platform/animation/ParticleSystem.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"

namespace engine {

namespace {
constexpr int MaxPool = 100000;
}

ParticleSystem::~ParticleSystem() {
    live_.Remove(this, liveSlot_);
}

void ParticleSystem::Awake() {
    // Clamped before the cast: a negative count would turn into a huge size_t in reserve.
    maxParticles = std::clamp(maxParticles, 0, MaxPool);
    particles_.reserve(static_cast<size_t>(maxParticles));
}

void ParticleSystem::OnEnable() {
    live_.Add(this, liveSlot_);
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    live_.Remove(this, liveSlot_);
    playing_ = emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

namespace {
// Visits the systems below t, not those on t itself, so callers handle their own. With activeOnly,
// an inactive object hides its whole branch.
template <class F>
void VisitDescendants(const Transform& t, bool activeOnly, F& f) {
    for (Transform* child : t.Children()) {
        GameObject& g = child->GetGameObject();
        if (activeOnly && !g.ActiveInHierarchy()) continue;
        for (auto& c : g.Components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) f(*ps);
        VisitDescendants(*child, activeOnly, f);
    }
}
}  // namespace

template <class F>
void ParticleSystem::ForEachChild(bool activeOnly, F&& f) const {
    VisitDescendants(GetTransform(), activeOnly, f);
}

// Drops any leftover fraction of a particle and fires the burst, on each loop as well as on the
// first play.
void ParticleSystem::StartCycle() {
    cycleTime_ = 0;
    emitCarry_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::PlaySelf() {
    // Switched off it would never step, and would read as alive for ever.
    if (!IsActiveAndEnabled()) return;
    if (playing_ && emitting_) return;  // already running: Play does not restart it
    playing_ = emitting_ = true;
    StartCycle();
}

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) ForEachChild(true, [](ParticleSystem& c) { c.PlaySelf(); });
}

// Reaches inactive children too. Without clearing, particles already out keep ageing, since
// Simulate moves them whether or not it emits.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    auto stop = [behavior](ParticleSystem& p) {
        p.playing_ = p.emitting_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
    };
    stop(*this);
    if (withChildren) ForEachChild(false, stop);
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren) ForEachChild(false, [](ParticleSystem& c) { c.particles_.clear(); });
}

bool ParticleSystem::IsEmitting() const {
    return playing_ && emitting_;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (IsEmitting() || !particles_.empty()) return true;
    bool alive = false;
    if (withChildren)
        ForEachChild(true, [&alive](const ParticleSystem& c) {
            alive = alive || c.IsEmitting() || !c.particles_.empty();
        });
    return alive;
}

// Stops quietly at maxParticles; the rest of the count is lost, not postponed.
void ParticleSystem::Emit(int count) {
    const Vector3 origin = GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(particles_.size()) >= maxParticles) return;
        Particle p;
        // One direction serves both offset and velocity, so particles fly straight out from the
        // centre.
        Vector3 dir = Random::OnUnitSphere();
        p.position = origin + (shapeRadius > 0 ? dir * (shapeRadius * Random::Value()) : Vector3{});
        p.velocity = dir * Random::Range(startSpeedMin, startSpeedMax);
        p.lifetime = std::max(0.0f, Random::Range(startLifetimeMin, startLifetimeMax));
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move; the dead are swapped out (order is not kept).
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            // No ++i here: the particle swapped into this slot has not been aged yet.
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!IsEmitting()) {
        if (particles_.empty()) playing_ = false;
        return;
    }
    float left = dt;
    // One long step can cross a cycle's end. With duration 1, cycleTime_ 0.9 and dt 0.3, it spends
    // 0.1, restarts, then spends 0.2.
    while (left > 0 && emitting_) {
        float span = std::min(left, std::max(0.0f, duration - cycleTime_));
        // Carries fractions between steps: a rate of 10 over 0.25 s gives 2.5, so 2 are emitted
        // and 0.5 waits.
        emitCarry_ += rateOverTime * span;
        int n = static_cast<int>(emitCarry_);
        if (n > 0) {
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        cycleTime_ += span;
        left -= span;
        if (cycleTime_ >= duration) {
            // With a duration of 0 the span is 0 and left would never shrink, so looping then
            // would never end.
            if (looping && duration > 0) {
                StartCycle();
            } else {
                emitting_ = false;  // lives on until its last particle dies
                playing_ = !particles_.empty();
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
