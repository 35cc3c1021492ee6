/*
 * Supplies the types and the fixture shared by the template tests. RegisterTestTypes tells the
 * Registry which members content may set, and TemplateTest runs it before each test, then points
 * Resources at the test data and empties both caches. Members left unregistered, such as the call
 * counters, cannot be set from JSON and are not carried into copies, so they record what happened
 * to one object.
 */
#pragma once
// Small component, struct and asset types registered the way game modules register theirs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/templates/Assets.h"
#include "platform/templates/Registry.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"

namespace templates_test {

using namespace engine;

// The values are not consecutive on purpose of the checks: 3 lies between Hunt and Flee but is not
// a Mode, and must be refused.
enum class Mode { Idle = 0, Hunt = 1, Flee = 7 };

struct Range {
    float min = 0;
    float max = 1;
    std::vector<int> steps;
};

class Gun : public Behaviour {
public:
    SF_TYPE_NAME()
    float damage = 1;
    Handle<Transform> muzzle;
};

class Preset : public Asset {
public:
    int power = 0;
    Mode mode = Mode::Idle;
    std::vector<Mode> modes;
    std::string label;
    std::shared_ptr<Preset> next;
    TemplateRef spawn;
    int loadedCalls = 0;
    // Runs after the fields are read, so it can judge their final values. Throwing ContentError
    // makes the load fail: a power of -1 gives a null asset and a log line naming the file.
    void OnLoaded() override {
        ++loadedCalls;
        if (power < 0) throw ContentError("power cannot be negative");
    }
};

class StrongPreset : public Preset {
public:
    float bonus = 0;
};

// Carries one field for each kind of value the Registry has to read and copy, plus counters filled
// in by Awake.
class Turret : public Behaviour {
public:
    SF_TYPE_NAME()
    bool armed = false;
    int ammo = 0;
    Mode mode = Mode::Idle;
    float speed = 0;
    double precise = 0;
    std::string title;
    Vector2 offset;
    Vector3 aim;
    Quaternion turn;
    Color tint;
    Range range;
    std::vector<Range> ranges;
    std::vector<std::string> words;
    Handle<GameObject> body;
    Handle<Transform> self;
    Handle<Gun> gun;
    Handle<Behaviour> anyGun;  // authored with a component type
    std::vector<Handle<GameObject>> targets;
    TemplateOf<Turret> spawn;
    TemplateRef other;
    std::shared_ptr<Preset> preset;

    // What Awake saw, to prove fields and references are in place before any moment runs.
    int awakeCalls = 0;
    bool awakeSawGun = false;
    bool awakeSawBody = false;
    float awakeSawGunDamage = 0;

protected:
    void Awake() override {
        ++awakeCalls;
        // A set handle is not enough: the gun must share this object's root, otherwise a reference
        // still leading into the prototype or the source would pass.
        awakeSawGun = gun && &gun->GetTransform().Root() == &GetTransform().Root();
        awakeSawBody = body && body->GetTransform().IsChildOf(GetTransform());
        // A missing gun gives -1, which differs from the 0 held before Awake has run.
        awakeSawGunDamage = gun ? gun->damage : -1;
    }
};

// Registered below although it cannot be constructed, so that a template naming it fails with
// "cannot be created" instead of "unknown component type".
class AbstractPart : public Component {
public:
    virtual void Run() = 0;
};

// Registered nowhere: copying an object that carries it must fail.
class Unregistered : public Component {};

inline void RegisterTestTypes() {
    Registry::EnumNumbered<Mode>(
        "Mode", {{"Idle", Mode::Idle}, {"Hunt", Mode::Hunt}, {"Flee", Mode::Flee}});
    Registry::Type<Range>("Range")
        .Field("min", &Range::min)
        .Field("max", &Range::max)
        .Field("steps", &Range::steps);
    Registry::Type<Gun>("Gun").Field("damage", &Gun::damage).Field("muzzle", &Gun::muzzle);
    Registry::Type<Preset>("Preset")
        .Field("power", &Preset::power)
        .Field("mode", &Preset::mode)
        .Field("modes", &Preset::modes)
        .Field("label", &Preset::label)
        .Field("next", &Preset::next)
        .Field("spawn", &Preset::spawn);
    // Base brings in Preset's registered fields, so a StrongPreset file can set power as well as
    // bonus.
    Registry::Type<StrongPreset>("StrongPreset")
        .Base<Preset>()
        .Field("bonus", &StrongPreset::bonus);
    Registry::Type<Turret>("Turret")
        .Field("armed", &Turret::armed)
        .Field("ammo", &Turret::ammo)
        .Field("mode", &Turret::mode)
        .Field("speed", &Turret::speed)
        .Field("precise", &Turret::precise)
        .Field("title", &Turret::title)
        .Field("offset", &Turret::offset)
        .Field("aim", &Turret::aim)
        .Field("turn", &Turret::turn)
        .Field("tint", &Turret::tint)
        .Field("range", &Turret::range)
        .Field("ranges", &Turret::ranges)
        .Field("words", &Turret::words)
        .Field("body", &Turret::body)
        .Field("self", &Turret::self)
        .Field("gun", &Turret::gun)
        .Field("anyGun", &Turret::anyGun)
        .Field("targets", &Turret::targets)
        .Field("spawn", &Turret::spawn)
        .Field("other", &Turret::other)
        .Field("preset", &Turret::preset);
    Registry::Type<AbstractPart>("AbstractPart");
}

class TemplateTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestTypes();
        RegisterTestTypes();  // twice on purpose: a repeat registration changes nothing
        Resources::SetRoot(STICKFIRE_SOURCE_ROOT "/platform/templates/tests/data");
        // Cleared after the root is set, so nothing loaded from another root is served under the
        // same name.
        Templates::ClearCache();
        Assets::ClearCache();
    }
    void TearDown() override {
        // Templates and assets are dropped while the engine still exists, since the base TearDown
        // destroys it.
        Templates::ClearCache();
        Assets::ClearCache();
        Resources::SetRoot("");
        EngineTest::TearDown();
    }
};

}  // namespace templates_test
