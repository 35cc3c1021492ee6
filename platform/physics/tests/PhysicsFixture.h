/*
 * Sets up a physics world for each test and gives it short ways to build scenes. SetUp installs
 * the physics system on the engine that the base fixture prepares; tests then place walls and
 * balls, advance time with Steps, and read the outcome from the journal. Record attaches a
 * recorder that writes its contact callbacks to that journal, where Count looks up whole lines.
 */
#pragma once
// Helpers for the physics tests: a world per test and a behaviour that writes down its contacts.

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace engine::testing {

// Appends "<receiver> enter <other>" and the like to a shared journal.
class ContactRecorder : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& c) override { Note("enter", c); }
    void OnTriggerStay(Collider& c) override { Note("stay", c); }
    void OnTriggerExit(Collider& c) override { Note("exit", c); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("hit", *c.collider);
    }

private:
    void Note(const char* what, Collider& other) {
        // With no journal set the line is dropped, but OnCollisionEnter has already stored its
        // collision, so a recorder added by hand still collects those.
        if (journal) journal->push_back(Name() + " " + what + " " + other.Name());
    }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PhysicsSystem::Install(*engine);
    }
    // Exactly one physics step per call.
    void Steps(int n) {
        // Each frame advances 0.02 s, so Steps(60) covers 1.2 s of simulated time.
        for (int i = 0; i < n; ++i) engine->Frame(0.02f);
    }
    GameObject& Wall(const std::string& name, Vector3 pos, Vector3 size, float yaw = 0,
                     int layer = 0) {
        GameObject& g = GameObject::Create(name);
        g.SetLayer(layer);
        g.GetTransform().SetPosition(pos);
        g.GetTransform().SetEulerAngles({0, yaw, 0});
        g.AddComponent<BoxCollider>().SetSize(size);
        return g;
    }
    GameObject& Ball(const std::string& name, Vector3 pos, float radius, bool body = false,
                     bool trigger = false, int layer = 0) {
        GameObject& g = GameObject::Create(name);
        g.SetLayer(layer);
        g.GetTransform().SetPosition(pos);
        if (body) g.AddComponent<Rigidbody>();
        auto& s = g.AddComponent<SphereCollider>();
        s.SetRadius(radius);
        s.SetTrigger(trigger);
        return g;
    }
    ContactRecorder& Record(GameObject& g) {
        auto& r = g.AddComponent<ContactRecorder>();
        // Every recorder made here shares the fixture's vector, so lines from several objects
        // stand in the order their callbacks ran.
        r.journal = &journal;
        return r;
    }
    int Count(const std::string& line) const {
        int n = 0;
        // The comparison adds 1 for an exact match of the whole line and 0 otherwise.
        for (auto& l : journal) n += l == line;
        return n;
    }
    std::vector<std::string> journal;
};

}  // namespace engine::testing
