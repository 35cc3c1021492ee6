// The Box2D world behind the physics area: body and shape upkeep, the contact diff and dispatch.
//
// [SECTION] Helpers
// [SECTION] Bodies and shapes
// [SECTION] Transform sync
// [SECTION] Contacts
// [SECTION] PhysicsSystem

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SafeCall.h"

namespace engine {

// [SECTION] Helpers

namespace {
// Below this a moved Transform or a changed shape counts as unchanged, so float noise from
// parent chains does not rebuild shapes or teleport bodies every step.
constexpr float SyncTolerance = 1e-5f;
constexpr float MinExtent = 1e-3f;

Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
}  // namespace

float YawToB2Angle(const Quaternion& q) {
    Vector3 f = q * Vector3::Forward();
    if (f.x * f.x + f.z * f.z < 1e-10f) return 0.0f;
    return -std::atan2(f.x, f.z);
}

PhysicsSystem::Impl::Impl(PhysicsSystem& s) : system(s), world(b2Vec2(0, 0)) {
    world.SetContactFilter(this);
    // Sleeping bodies skip contact updates, so a trigger moved onto a resting unit would never
    // report it. Units are few and mostly moving; keep everything awake.
    world.SetAllowSleeping(false);
    b2BodyDef def;
    def.type = b2_staticBody;
    staticBody = world.CreateBody(&def);
    colliders.reserve(512);
    bodies.reserve(512);
    previous.reserve(1024);
    current.reserve(1024);
    pending.reserve(1024);
    candidates.reserve(256);
    endedScratch.reserve(64);
}

PhysicsSystem::Impl::~Impl() {
    // Components outliving the system must not reach into a freed world.
    for (Collider* c : colliders) {
        c->fixture_ = nullptr;
        c->body_ = nullptr;
        c->listIndex_ = -1;
    }
    for (Rigidbody* b : bodies) {
        b->body_ = nullptr;
        b->listIndex_ = -1;
    }
}

bool PhysicsSystem::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    return system.settings_.Collides(ca->syncedLayer_, cb->syncedLayer_);
}

// [SECTION] Bodies and shapes

Rigidbody* PhysicsSystem::Impl::FindBody(const Collider& c) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        for (auto& comp : t->GetGameObject().Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                rb && rb->body_ && rb->IsActiveAndEnabled())
                return rb;
    }
    return nullptr;
}

void PhysicsSystem::Impl::ComputeKey(const Collider& c, const b2Body* body, float key[5]) const {
    const Transform& t = c.GetTransform();
    Vector3 w = t.TransformPoint(c.Center());
    Vector3 s = t.LossyScale();
    b2Vec2 p = ToB2(w);
    const bool onBody = body && body->GetType() != b2_staticBody;
    if (onBody) p = b2MulT(body->GetTransform(), p);
    key[0] = p.x;
    key[1] = p.y;
    switch (c.Shape()) {
        case ColliderShape::Sphere:
        case ColliderShape::Capsule: {
            float r = c.Shape() == ColliderShape::Sphere
                          ? static_cast<const SphereCollider&>(c).Radius()
                          : static_cast<const CapsuleCollider&>(c).Radius();
            key[2] = 0;  // a circle does not care how it is turned: no angle to work out
            key[3] = std::max(std::fabs(r) * std::max(std::fabs(s.x), std::fabs(s.z)), MinExtent);
            key[4] = 0;
            break;
        }
        case ColliderShape::Box: {
            Vector3 size = static_cast<const BoxCollider&>(c).Size();
            float angle = YawToB2Angle(t.Rotation());
            if (onBody) angle -= body->GetTransform().q.GetAngle();
            key[2] = angle;
            key[3] = std::max(std::fabs(size.x * s.x) * 0.5f, MinExtent);
            key[4] = std::max(std::fabs(size.z * s.z) * 0.5f, MinExtent);
            break;
        }
    }
}

void PhysicsSystem::Impl::ApplyMass(Rigidbody& rb) {
    if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
    b2MassData md;
    rb.body_->GetMassData(&md);
    md.mass = std::max(rb.mass_, 1e-4f);
    md.I = 0;
    rb.body_->SetMassData(&md);
}

void PhysicsSystem::Impl::Attach(Collider& c) {
    if (c.fixture_) Detach(c);
    Rigidbody* rb = FindBody(c);
    b2Body* body = rb ? rb->body_ : staticBody;
    float key[5];
    ComputeKey(c, body, key);
    std::copy(key, key + 5, c.syncedKey_);
    c.syncedLayer_ = c.GetGameObject().Layer();
    c.syncedTrigger_ = c.IsTrigger();

    b2FixtureDef def;
    def.friction = 0;  // units slide along walls
    def.restitution = 0;
    def.density = 1;
    def.isSensor = c.IsTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    b2CircleShape circle;
    b2PolygonShape box;
    if (c.Shape() == ColliderShape::Box) {
        box.SetAsBox(key[3], key[4], b2Vec2(key[0], key[1]), key[2]);
        def.shape = &box;
    } else {
        circle.m_p.Set(key[0], key[1]);
        circle.m_radius = key[3];
        def.shape = &circle;
    }
    c.fixture_ = body->CreateFixture(&def);
    c.body_ = rb;
    if (rb) ApplyMass(*rb);
}

void PhysicsSystem::Impl::Detach(Collider& c) {
    if (c.fixture_) {
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        if (c.body_) ApplyMass(*c.body_);
    }
    c.body_ = nullptr;
}

// [SECTION] Transform sync

void PhysicsSystem::Impl::PushTransforms() {
    for (Rigidbody* rb : bodies) {
        const Transform& t = rb->GetTransform();
        Vector3 p = t.Position();
        float angle = YawToB2Angle(t.Rotation());
        if (std::fabs(p.x - rb->syncedX_) > SyncTolerance ||
            std::fabs(p.z - rb->syncedZ_) > SyncTolerance ||
            std::fabs(angle - rb->syncedAngle_) > SyncTolerance) {
            rb->body_->SetTransform(b2Vec2(p.x, p.z), angle);
            rb->syncedX_ = p.x;
            rb->syncedZ_ = p.z;
            rb->syncedAngle_ = angle;
        }
        b2BodyType type = rb->isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
        if (rb->body_->GetType() != type) {
            rb->body_->SetType(type);
            ApplyMass(*rb);
        }
    }
    // Index loop: attaching never changes the list, but keep it plain.
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider& c = *colliders[i];
        if (!c.fixture_) {
            if (c.GetGameObject().ActiveInHierarchy()) Attach(c);
            continue;
        }
        // A Rigidbody enabled above the collider since it was attached takes it over.
        b2Body* body = c.fixture_->GetBody();
        float key[5];
        ComputeKey(c, body, key);
        bool moved = false;
        for (int k = 0; k < 5; ++k) moved |= std::fabs(key[k] - c.syncedKey_[k]) > SyncTolerance;
        if (moved) {
            Attach(c);
            continue;
        }
        if (c.syncedTrigger_ != c.IsTrigger()) {
            c.syncedTrigger_ = c.IsTrigger();
            c.fixture_->SetSensor(c.syncedTrigger_);
        }
        int layer = c.GetGameObject().Layer();
        if (layer != c.syncedLayer_) {
            c.syncedLayer_ = layer;
            c.fixture_->Refilter();
        }
    }
}

void PhysicsSystem::Impl::PullTransforms() {
    for (Rigidbody* rb : bodies) {
        Transform& t = rb->GetTransform();
        b2Vec2 p = rb->body_->GetPosition();
        if (p.x == rb->syncedX_ && p.y == rb->syncedZ_) continue;
        Vector3 old = t.Position();
        t.SetPosition({p.x, old.y, p.y});
        rb->syncedX_ = p.x;
        rb->syncedZ_ = p.y;
    }
}

// [SECTION] Contacts

void PhysicsSystem::Impl::GatherPairs() {
    current.clear();
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        Collider* a = ColliderOf(contact->GetFixtureA());
        Collider* b = ColliderOf(contact->GetFixtureB());
        bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        if (a->contactId_ > b->contactId_) std::swap(a, b);
        current.push_back({a->contactId_, b->contactId_, a, b, contact, sensor});
    }
    std::sort(current.begin(), current.end());
}

void PhysicsSystem::Impl::DiffPairs() {
    pending.clear();
    auto push = [&](Kind kind, const Pair& p) {
        Pending e;
        e.kind = kind;
        e.done = false;
        e.ida = p.a;
        e.idb = p.b;
        e.a = Handle<Collider>(p.ca);
        e.b = Handle<Collider>(p.cb);
        e.count = 0;
        if (kind == Kind::Collision && p.contact) {
            b2WorldManifold wm;
            p.contact->GetWorldManifold(&wm);
            int n = std::min(p.contact->GetManifold()->pointCount, 2);
            e.count = n;
            // The manifold's normal runs from fixture A to fixture B; ours from a to b.
            bool flipped = ColliderOf(p.contact->GetFixtureA()) != p.ca;
            e.normal = flipped ? -wm.normal : wm.normal;
            for (int i = 0; i < n; ++i) {
                e.points[i] = wm.points[i];
                e.separations[i] = wm.separations[i];
            }
        }
        pending.push_back(std::move(e));
    };
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            if (previous[i].sensor) push(Kind::Exit, previous[i]);
            ++i;
        } else if (i == previous.size() || current[j] < previous[i]) {
            push(current[j].sensor ? Kind::Enter : Kind::Collision, current[j]);
            ++j;
        } else {
            // A pair that turned from solid to trigger (or back) starts over as what it is now.
            if (current[j].sensor && previous[i].sensor)
                push(Kind::Stay, current[j]);
            else if (current[j].sensor)
                push(Kind::Enter, current[j]);
            else if (previous[i].sensor)
                push(Kind::Exit, current[j]);
            ++i;
            ++j;
        }
    }
    for (Pair& p : current) p.contact = nullptr;
    previous.swap(current);
    current.clear();
}

void PhysicsSystem::Impl::Dispatch() {
    // Moments may disable colliders (which flushes their exits from this queue) or enable new
    // ones; they never add to it, so an index walk is safe.
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].done) continue;
        pending[i].done = true;
        Dispatch(pending[i]);
    }
    pending.clear();
}

void PhysicsSystem::Impl::Dispatch(Pending& p) {
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b) return;
    if (p.kind != Kind::Exit) {
        // Switched off since the step: its exit has already been given.
        if (a->contactId_ != p.ida || b->contactId_ != p.idb) return;
    }
    Deliver(*a, *b, p.kind, p, true);
    // The first delivery may have destroyed or disabled either side.
    a = p.a.Get();
    b = p.b.Get();
    if (!a || !b) return;
    if (p.kind != Kind::Exit && (a->contactId_ != p.ida || b->contactId_ != p.idb)) return;
    Deliver(*b, *a, p.kind, p, false);
}

void PhysicsSystem::Impl::Deliver(Collider& self, Collider& other, Kind kind, const Pending& p,
                                  bool selfIsA) {
    const Handle<Collider>& otherHandle = selfIsA ? p.b : p.a;
    GameObject* targets[2] = {&self.GetGameObject(), nullptr};
    if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetGameObject() != targets[0])
        targets[1] = &rb->GetGameObject();
    Handle<GameObject> handles[2] = {Handle<GameObject>(targets[0]),
                                     Handle<GameObject>(targets[1])};
    auto each = [&](auto&& call) {
        for (auto& h : handles) {
            for (size_t i = 0;; ++i) {
                GameObject* g = h.Get();
                Collider* o = otherHandle.Get();
                // An object on its way out (switched off or being destroyed) hears nothing more.
                if (!g || !o || !g->ActiveInHierarchy() || i >= g->Components().size()) break;
                Behaviour* bh = g->Components()[i]->AsBehaviour();
                if (!bh || !bh->IsActiveAndEnabled()) continue;
                call(*bh, *o);
            }
        }
    };
    switch (kind) {
        case Kind::Enter:
            each([](Behaviour& bh, Collider& o) {
                detail::SafeCall(bh, "OnTriggerEnter", [&] { bh.OnTriggerEnter(o); });
            });
            break;
        case Kind::Stay:
            each([](Behaviour& bh, Collider& o) {
                detail::SafeCall(bh, "OnTriggerStay", [&] { bh.OnTriggerStay(o); });
            });
            break;
        case Kind::Exit:
            each([](Behaviour& bh, Collider& o) {
                detail::SafeCall(bh, "OnTriggerExit", [&] { bh.OnTriggerExit(o); });
            });
            break;
        case Kind::Collision: {
            // Built only here: triggers, by far the most deliveries, need none of it.
            Collision collision;
            collision.collider = &other;
            collision.gameObject = &other.GetGameObject();
            collision.rigidbody = other.AttachedRigidbody();
            collision.contactCount = p.count;
            float height = self.GetTransform().Position().y;
            for (int i = 0; i < collision.contactCount; ++i) {
                b2Vec2 n = selfIsA ? -p.normal : p.normal;  // towards the receiver
                collision.contacts[static_cast<size_t>(i)] = {
                    {p.points[i].x, height, p.points[i].y}, {n.x, 0, n.y}, p.separations[i]};
            }
            each([&](Behaviour& bh, Collider&) {
                detail::SafeCall(bh, "OnCollisionEnter", [&] { bh.OnCollisionEnter(collision); });
            });
            break;
        }
    }
}

void PhysicsSystem::Impl::ExitAll(Collider& c) {
    const uint64_t id = c.contactId_;
    if (id == 0) return;
    // Exits already queued for it go now, while it still exists.
    for (size_t i = 0; i < pending.size(); ++i) {
        Pending& p = pending[i];
        if (p.done || p.kind != Kind::Exit || (p.ida != id && p.idb != id)) continue;
        p.done = true;
        Dispatch(p);
    }
    // Then every overlap it is part of ends.
    std::vector<Pair> ended;
    ended.swap(endedScratch);
    ended.clear();
    auto keep = std::remove_if(previous.begin(), previous.end(), [&](const Pair& p) {
        if (p.a != id && p.b != id) return false;
        ended.push_back(p);
        return true;
    });
    previous.erase(keep, previous.end());
    for (const Pair& pair : ended) {
        if (!pair.sensor) continue;
        // An enter still waiting in the queue was never heard: the overlap just never happened.
        bool unheard = false;
        for (Pending& p : pending)
            if (!p.done && p.kind == Kind::Enter && p.ida == pair.a && p.idb == pair.b) {
                p.done = true;
                unheard = true;
            }
        if (unheard) continue;
        Pending p{};
        p.kind = Kind::Exit;
        p.ida = pair.a;
        p.idb = pair.b;
        p.a = Handle<Collider>(pair.ca);
        p.b = Handle<Collider>(pair.cb);
        Dispatch(p);
    }
    // Handed back for the next one; the larger list wins if a nested call made its own.
    if (ended.capacity() >= endedScratch.capacity()) endedScratch.swap(ended);
}

// [SECTION] PhysicsSystem

PhysicsSystem::PhysicsSystem() : PhysicsSystem(PhysicsSettings::Load()) {}

PhysicsSystem::PhysicsSystem(PhysicsSettings settings) : settings_(std::move(settings)) {
    impl_ = std::make_unique<Impl>(*this);
    if (!current_) current_ = this;
}

PhysicsSystem::~PhysicsSystem() {
    impl_.reset();
    if (current_ == this) current_ = nullptr;
}

PhysicsSystem& PhysicsSystem::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<PhysicsSystem>()) return *existing;
    return engine.AddSystem(std::make_unique<PhysicsSystem>());
}

PhysicsSystem& PhysicsSystem::Get() {
    if (current_) return *current_;
    return Install(Engine::Get());
}

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("layer collision " + std::to_string(a) + "/" + std::to_string(b) +
                   " is outside 0..31");
        return;
    }
    settings_.SetCollision(a, b, collide);
    // Existing contacts are filtered again at the next step.
    for (Collider* c : impl_->colliders)
        if (c->fixture_ && (c->syncedLayer_ == a || c->syncedLayer_ == b)) c->fixture_->Refilter();
}

void PhysicsSystem::OnFixedStep(float dt) {
    Impl& w = *impl_;
    w.PushTransforms();
    w.stepping = true;
    w.world.Step(dt, 8, 3);
    w.stepping = false;
    w.PullTransforms();
    w.GatherPairs();
    w.DiffPairs();
    w.Dispatch();
}

void PhysicsSystem::AddCollider(Collider& c) {
    Impl& w = *impl_;
    c.contactId_ = w.nextContactId++;
    c.listIndex_ = static_cast<int>(w.colliders.size());
    w.colliders.push_back(&c);
    w.Attach(c);
}

void PhysicsSystem::RemoveCollider(Collider& c) {
    Impl& w = *impl_;
    if (c.listIndex_ < 0) return;
    w.ExitAll(c);
    w.Detach(c);
    // ExitAll may have run moments that changed the list; find the slot again by index.
    size_t i = static_cast<size_t>(c.listIndex_);
    if (i < w.colliders.size() && w.colliders[i] == &c) {
        w.colliders[i] = w.colliders.back();
        w.colliders[i]->listIndex_ = static_cast<int>(i);
        w.colliders.pop_back();
    }
    c.listIndex_ = -1;
    c.contactId_ = 0;
}

void PhysicsSystem::AddBody(Rigidbody& rb) {
    Impl& w = *impl_;
    const Transform& t = rb.GetTransform();
    Vector3 p = t.Position();
    b2BodyDef def;
    def.type = rb.isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position.Set(p.x, p.z);
    def.angle = YawToB2Angle(t.Rotation());
    def.fixedRotation = true;
    def.linearVelocity = ToB2(rb.velocity_);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = w.world.CreateBody(&def);
    rb.syncedX_ = p.x;
    rb.syncedZ_ = p.z;
    rb.syncedAngle_ = def.angle;
    rb.listIndex_ = static_cast<int>(w.bodies.size());
    w.bodies.push_back(&rb);
    w.ApplyMass(rb);
    // Colliders below it that joined the world earlier move onto it.
    for (size_t i = 0; i < w.colliders.size(); ++i) {
        Collider& c = *w.colliders[i];
        if (!c.GetTransform().IsChildOf(rb.GetTransform())) continue;
        if (w.FindBody(c) != c.body_ || !c.fixture_) w.Attach(c);
    }
}

void PhysicsSystem::RemoveBody(Rigidbody& rb) {
    Impl& w = *impl_;
    if (rb.listIndex_ < 0 || !rb.body_) return;
    rb.velocity_ = rb.Velocity();
    // Its colliders leave with it; those that stay enabled find their next body (or the static
    // one) now, or at the next step when their object is on its way out.
    for (size_t i = 0; i < w.colliders.size(); ++i) {
        Collider& c = *w.colliders[i];
        if (c.body_ == &rb) w.Detach(c);
    }
    w.world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    size_t i = static_cast<size_t>(rb.listIndex_);
    w.bodies[i] = w.bodies.back();
    w.bodies[i]->listIndex_ = static_cast<int>(i);
    w.bodies.pop_back();
    rb.listIndex_ = -1;
    for (size_t k = 0; k < w.colliders.size(); ++k) {
        Collider& c = *w.colliders[k];
        if (!c.fixture_ && c.GetGameObject().ActiveInHierarchy() &&
            c.GetTransform().IsChildOf(rb.GetTransform()))
            w.Attach(c);
    }
}

}  // namespace engine
