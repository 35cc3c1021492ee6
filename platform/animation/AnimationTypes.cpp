/*
 * Binds member pointers of four component classes to field names in the registry, with one chained
 * call per class. Each class is given both as a template argument and as a string, so the two must
 * be kept in step by hand.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/animation/LineRenderer.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/animation/TrailRenderer.h"
#include "platform/templates/Registry.h"

namespace engine {

void RegisterAnimationTypes() {
    // Just the path is registered. Awake loads the controller from it, so speed, parameters and
    // layer weights are not part of what is authored here.
    Registry::Type<Animator>("Animator").Field("controllerPath", &Animator::controllerPath);
    // Lifetime and start speed are ranges, each registered as separate Min and Max fields.
    Registry::Type<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    Registry::Type<LineRenderer>("LineRenderer")
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
    // The width and colour names also appear under LineRenderer, but each chain binds them to its
    // own class, so a rename here leaves the other untouched.
    Registry::Type<TrailRenderer>("TrailRenderer")
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);
}

}  // namespace engine
