/*
 * Keeps a component's mass, velocity and kinematic flag in fields, and passes mass and velocity on
 * to its Box2D body while it has one.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
    PhysicsSystem::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::TryGet()) s->RemoveBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;  // the body changes type at the next step
}

void Rigidbody::SetMass(float mass) {
    // NaN fails the comparison too, so it ends up as 1e-4 just like zero or a negative mass.
    mass_ = mass > 1e-4f ? mass : 1e-4f;
    if (body_)
        if (PhysicsSystem* s = PhysicsSystem::TryGet()) s->Internals().ApplyMass(*this);
}

Vector3 Rigidbody::Velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, 0, v.y};
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = {v.x, 0, v.z};
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.z));
}

}  // namespace engine
