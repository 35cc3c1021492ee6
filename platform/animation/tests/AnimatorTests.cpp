/*
 * Drives an Animator frame by frame through the controller "animators/Unit" from the tests' data
 * folder, and checks its states, triggers, events, IK and parameters. The fixture puts a Listener
 * beside the Animator; the Listener and the state behaviour write their callbacks into one
 * journal, so their relative order can be compared. The callbacks reach the journal through a
 * global pointer that is set only while a fixture is up. Other tests feed bad JSON straight to the
 * controller parser, ask for a controller that does not exist, and build animators from templates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/core/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"

using namespace engine;

namespace {

// Points at the running fixture's journal. It is null outside a test, and Note then drops the
// entry.
std::vector<std::string>* g_journal = nullptr;

void Note(std::string s) {
    if (g_journal) g_journal->push_back(std::move(s));
}

// A state behaviour as the skins use it: the trigger "Hit" is spent on entering and leaving.
class TestHitCanceler : public StateMachineBehaviour {
public:
    // Writes to the same journal as Listener, with the prefix "smb.", so a test can see which of
    // the two was called first.
    void OnStateEnter(Animator& a, const AnimatorStateInfo& s, int) override {
        a.ResetTrigger("Hit");
        Note("smb.enter:" + s.Name());
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo& s, int) override {
        a.ResetTrigger("Hit");
        Note("smb.exit:" + s.Name());
    }
};

// A behaviour on the animator's object that hears everything.
class Listener : public Behaviour, public IAnimatorListener {
public:
    void OnAnimatorStateEnter(const AnimatorStateInfo& s, int layer) override {
        Note("enter:" + s.Name() + "@" + std::to_string(layer));
    }
    void OnAnimatorStateExit(const AnimatorStateInfo& s, int layer) override {
        Note("exit:" + s.Name() + "@" + std::to_string(layer));
    }
    // Copies the values out during the call, so the tests do not depend on how long the event or
    // its state stays valid.
    void OnAnimationEvent(const AnimationEvent& e) override {
        events.push_back(
            {e.Name(), e.state->normalizedTime, e.IntParameter(), e.StringParameter()});
    }
    // Sets the goals from inside the IK pass; the IK test reads them back from the animator
    // afterwards.
    void OnAnimatorIK(int layer) override {
        ikLayers.push_back(layer);
        if (auto* a = GetGameObject().GetComponent<Animator>()) {
            a->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
            a->SetIKPositionWeight(AvatarIKGoal::RightHand, 2.0f);  // clamped to 1
        }
    }
    struct Ev {
        std::string name;
        float normalizedTime;
        int i;
        std::string s;
    };
    std::vector<Ev> events;
    std::vector<int> ikLayers;
};

class AnimatorTest : public engine::testing::EngineTest {
protected:
    // The order matters: the root must point at the test data and the cache be empty before
    // SetController, or another controller could be found, and TestHitCanceler must be registered
    // by then because the animator makes its state behaviours when it takes the controller. A
    // failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        EngineTest::SetUp();
        oldRoot = Resources::Root();
        Resources::SetRoot(std::filesystem::path(STICKFIRE_SOURCE_ROOT) /
                           "platform/animation/tests/data");
        AnimatorController::ClearCache();
        StateMachineBehaviour::Register<TestHitCanceler>("TestHitCanceler");
        g_journal = &journal;
        auto& go = GameObject::Create("unit");
        listener = &go.AddComponent<Listener>();
        animator = &go.AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("animators/Unit"));
    }
    // The journal is unhooked first, so callbacks during the engine's teardown are dropped. The
    // cache is cleared again so that controllers from the test data do not reach later tests.
    void TearDown() override {
        g_journal = nullptr;
        Resources::SetRoot(oldRoot);
        AnimatorController::ClearCache();
        EngineTest::TearDown();
    }
    std::string Current(int layer = 0) const {
        return animator->GetCurrentAnimatorStateInfo(layer).Name();
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }

    std::filesystem::path oldRoot;
    std::vector<std::string> journal;
    Animator* animator = nullptr;
    Listener* listener = nullptr;
};

// Follows one animator through float, integer and bool conditions, so each step starts from the
// state the previous one left.
TEST_F(AnimatorTest, TransitionsFollowTheirConditions) {
    Frames(1);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(Current(1), "Hold");

    // A float above its threshold starts a blend of 0.1 s.
    animator->SetFloat("MoveSpeed", 1);
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).Name(), "Run");
    // Slightly longer than the 0.1 s blend, so the blend must have ended.
    Seconds(0.12);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Run");

    // No duration: back at once.
    animator->SetFloat("MoveSpeed", 0);
    Frames(1);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->IsInTransition(0));

    // Integer equality on a second layer; the first layer is untouched.
    struct Case {
        int weapon;
        const char* expected;
    };
    // The cases share one animator and run in order: 1 stays in Hold, 2 moves to Aim, the second 2
    // must stay in Aim, and 3 goes back to Hold.
    for (const Case& c : {Case{1, "Hold"}, Case{2, "Aim"}, Case{2, "Aim"}, Case{3, "Hold"}}) {
        animator->SetInteger("RightWeapon", c.weapon);
        Frames(1);
        EXPECT_EQ(Current(1), c.expected) << "weapon " << c.weapon;
    }
    EXPECT_EQ(Current(0), "Idle");

    // A bool from any state, which does not restart the state it leads to.
    animator->SetBool("IsActive", false);
    // The condition holds for the whole second. A transition that restarted its own target would
    // enter Die many times over, and the count of 1 below rules that out.
    Seconds(1);
    EXPECT_EQ(Current(), "Die");
    EXPECT_EQ(Count("enter:Die@0"), 1);
    // A dead unit is not hit: the trigger waits unspent.
    animator->SetTrigger("Hit");
    Frames(3);
    EXPECT_EQ(Current(), "Die");
    EXPECT_TRUE(animator->GetTrigger("Hit"));
}

// A trigger must cause exactly one entry however often it is set before a step, and must be free
// to fire again later, even while Hit is playing.
TEST_F(AnimatorTest, TriggerIsConsumedByOneTransition) {
    Frames(1);
    animator->SetTrigger("Hit");
    animator->SetTrigger("Hit");  // twice before a step is still one hit
    Frames(1);
    EXPECT_EQ(Current(), "Hit");
    EXPECT_FALSE(animator->GetTrigger("Hit"));
    // Hit lasts 0.4 s and leaves by its exit time, then nothing brings it back.
    Seconds(0.5);
    EXPECT_EQ(Current(), "Idle");
    // Another second in Idle shows that no leftover trigger brings Hit back.
    Seconds(1);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(Count("enter:Hit@0"), 1);

    // A second trigger hits again, also from inside Hit (it may restart itself).
    animator->SetTrigger("Hit");
    Frames(1);
    // Moves a few frames into Hit, well short of its 0.4 s, so the next trigger arrives while it
    // still plays.
    Frames(3);
    animator->SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(Current(), "Hit");
    // One entry from the first part, one from the trigger in Idle and one from the restart inside
    // Hit make 3.
    EXPECT_EQ(Count("enter:Hit@0"), 3);
    // Without a restart, three frames or more of Hit would put this at 0.05 / 0.4 = 0.125 or
    // above, so a value under 0.1 shows that the time went back to the start.
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);
}

// Compares the whole journal with one expected list, so an extra, missing or swapped callback
// fails the test.
TEST_F(AnimatorTest, EnterAndExitReachBehavioursInOrder) {
    Frames(1);
    animator->SetFloat("MoveSpeed", 1);
    // Long enough for the 0.1 s blend to Run to finish, which puts "exit:Idle@0" before the next
    // change.
    Seconds(0.2);
    animator->SetFloat("MoveSpeed", 0);
    // Both ways out of Run are now open: the speed of 0 leads to Idle and the trigger to Hit. Only
    // Hit may appear next.
    animator->SetTrigger("Hit");  // transitions from any state are tried first
    Frames(1);
    Seconds(0.5);
    // No frame runs between this call and the comparison, so the last two entries must be written
    // inside Play itself.
    animator->Play("Default");
    const std::vector<std::string> expected = {
        "enter:Idle@0",  // layers enter their defaults on the first step, in layer order
        "enter:Hold@1",
        "enter:Run@0",    // a blend enters its target first...
        "exit:Idle@0",    // ...and leaves its source when it ends
        "exit:Run@0",     // without a duration: leave, then enter
        "smb.enter:Hit",  // the state's own behaviour before the object's listeners
        "enter:Hit@0",
        "smb.exit:Hit",  // by exit time
        "exit:Hit@0",      "enter:Idle@0",
        "exit:Idle@0",  // Play switches at once
        "enter:Default@0",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(Current(), "Default");

    // Play on the state already playing restarts it.
    journal.clear();
    // Lets Default advance, so that the time of 0 checked below can only come from the restart.
    Seconds(0.5);
    animator->Play("Default");
    EXPECT_EQ(journal, (std::vector<std::string>{"exit:Default@0", "enter:Default@0"}));
    // An exact comparison works because no step has run since Play reset the time.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "no state \"Missing\""));
}

// An event is due once per loop at its own fraction of the state's length. This checks the number,
// order, timing and parameters of the events.
TEST_F(AnimatorTest, EventsFireAtNormalisedTimesEveryLoop) {
    // Stops between the event due at 2.0 and the one due at 2.5, away from both, so that rounding
    // cannot change the count of five.
    Seconds(2.26);  // Idle loops with "Begin" at 0 and "Step" at 0.5
    std::vector<std::string> names;
    for (auto& e : listener->events) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Begin", "Step", "Begin", "Step", "Begin"}));
    // Fatal, because the lines below index the list up to 4.
    ASSERT_EQ(listener->events.size(), 5u);
    EXPECT_EQ(listener->events[0].i, 7);
    // The times run on past 1, since normalizedTime keeps counting loops instead of wrapping. An
    // event fires on a step at or just after its due time, so it may be late by up to one frame,
    // which the tolerance of 1/60 allows.
    const float due[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(listener->events[i].normalizedTime, due[i], 1.0f / 60.0f + 1e-4f) << i;

    // A state that does not loop fires its end event once.
    listener->events.clear();
    animator->SetTrigger("Hit");
    // Covers Hit and the return to Idle. Idle's own events land in the same list, so the loop
    // below picks out "HitEnd" by name.
    Seconds(1.5);
    int ends = 0;
    for (auto& e : listener->events)
        if (e.name == "HitEnd") {
            ++ends;
            EXPECT_EQ(e.s, "done");
        }
    EXPECT_EQ(ends, 1);
}

// Covers four separate features on one animator: the IK pass, finding bones, damped floats and the
// warnings for bad parameter use.
TEST_F(AnimatorTest, IKPassBonesAndDampedFloats) {
    Frames(2);
    // Only the layer that asks for an IK pass gets one, once per step.
    EXPECT_EQ(listener->ikLayers, (std::vector<int>{1, 1}));
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), (Vector3{1, 2, 3}));
    // The listener asked for 2.0, so reading 1 shows the clamp. The left hand was never set and
    // stays at 0.
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);

    auto& spine = GameObject::Create("Spine", &animator->GetTransform());
    // Two levels below the animator, so the bone lookup has to search deeper than its direct
    // children.
    auto& shoulder = GameObject::Create("RightShoulder", &spine.GetTransform());
    shoulder.GetTransform().SetPosition({0.5f, 1.5f, 0});
    auto& renamed = GameObject::Create("L_Clavicle", &spine.GetTransform());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightShoulder), &shoulder.GetTransform());
    // The object named "L_Clavicle" exists already but matches no bone until SetBoneName maps it.
    // The null result here must not stick, as the same lookup has to succeed two lines on.
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftShoulder), nullptr);
    animator->SetBoneName(HumanBodyBones::LeftShoulder, "L_Clavicle");
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftShoulder), &renamed.GetTransform());

    // Damped towards the target without passing it.
    float last = 0;
    // 30 calls of 1/60 s add up to 0.5 s, five times the damping time of 0.1 s, which is enough to
    // pass 0.9. The time step is passed in, so no frames need to run.
    for (int i = 0; i < 30; ++i) {
        animator->SetFloat("MoveSpeed", 1.0f, 0.1f, 1.0f / 60.0f);
        float v = animator->GetFloat("MoveSpeed");
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.0f);
        last = v;
    }
    EXPECT_GT(last, 0.9f);

    // Unknown names and wrong types are logged once each and change nothing.
    animator->SetFloat("Nope", 1);
    animator->SetFloat("Nope", 2);
    animator->SetBool("MoveSpeed", true);
    // Three bad calls give two warnings: "Nope" is reported once for both of its calls, and the
    // bool set on the float "MoveSpeed" once. The exact count also means that nothing earlier in
    // the test may have warned.
    EXPECT_EQ(log->Count(LogLevel::Warning), 2);
}

// Switching the animator off and on puts back its default state and the parameters' default
// values.
TEST_F(AnimatorTest, SwitchingOffAndOnRestarts) {
    animator->SetFloat("MoveSpeed", 1);
    animator->SetBool("IsActive", false);
    Seconds(0.5);
    EXPECT_EQ(Current(), "Die");
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    // Holds before any step has run, so the state is reset by the switch and not by the next
    // update.
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
    EXPECT_TRUE(animator->GetBool("IsActive"));
    // Cleared after the switch, so the one entry counted below must come from the step that
    // follows.
    journal.clear();
    Frames(1);
    EXPECT_EQ(Count("enter:Idle@0"), 1);
}

// Parses JSON from memory, so it needs neither the fixture nor files. Each message must name the
// file, the path down to the faulty entry, and the field.
TEST(AnimatorController, BadDataNamesFileEntryAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The second case leaves its layer unnamed and expects the fallback name "Layer0". The sixth
    // also has an empty layer list, yet must complain about the parameter's type, so parameters
    // are checked before layers.
    const Case cases[] = {
        {R"({"layers": []})", "field \"layers\": must hold at least one layer"},
        {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})",
         "layers[0] \"Layer0\": states[0] \"A\": field \"length\": must be above 0"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]}]})",
         "transitions[0] \"A -> Z\": field \"to\": unknown state \"Z\""},
        {R"({"layers": [{"states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A"}]}]})",
         "field \"conditions\": a transition needs a condition or an exit time"},
        {R"({"parameters": [{"name": "f", "type": "float"}],
             "layers": [{"states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A",
                              "conditions": [{"parameter": "f", "mode": "equals"}]}]}]})",
         "conditions[0]: field \"mode\": \"equals\" does not apply to parameter \"f\""},
        {R"({"parameters": [{"name": "x", "type": "vector"}], "layers": []})",
         "parameters[0] \"x\": field \"type\": \"vector\" is not float"},
        {R"({"layers": [{"states": [{"name": "A", "events": [{"name": "e", "time": 2}]}]}]})",
         "events[0] \"e\": field \"time\": must be within 0 to 1"},
        {R"({"layers": [{"defaultState": "Q", "states": [{"name": "A"}]}]})",
         "field \"defaultState\": unknown state \"Q\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            AnimatorController::Parse(Json::parse(c.json), "animators/Bad.json");
            // Reached only if Parse accepts the bad data. It marks the test failed but does not
            // stop it, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("animators/Bad.json: "), std::string::npos) << m;
            EXPECT_NE(m.find(c.expected), std::string::npos) << m;
        }
    }
}

// A missing file must leave the animator without a controller but still usable: setting a trigger,
// asking for a state and running a frame must all pass without a crash.
TEST_F(AnimatorTest, MissingControllerFileIsLoggedNotThrown) {
    auto& go = GameObject::Create("other");
    auto& a = go.AddComponent<Animator>();
    EXPECT_FALSE(a.SetController("animators/Nowhere"));
    EXPECT_EQ(a.Controller(), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "animators/Nowhere"));
    a.SetTrigger("Hit");  // harmless without a controller
    EXPECT_FALSE(a.Play("Idle"));
    Frames(1);
}

// Follows the components from template JSON to a live object, and from there to a copy of that
// object.
TEST_F(AnimatorTest, TemplatesCarryAnimatorsAndParticles) {
    // The JSON names its component types by text, so they are registered before the template is
    // read.
    RegisterAnimationTypes();
    const Json json = Json::parse(R"({
        "name": "Slime",
        "components": [{"type": "Animator", "fields": {"controllerPath": "animators/Unit"}}],
        "children": [{"name": "Dust", "components": [{"type": "ParticleSystem",
            "fields": {"looping": true, "burstCount": 4, "maxParticles": 8,
                       "gravity": [0, -9.8, 0]}}]}]
    })");
    GameObject& slime = Instantiate(Templates::FromJson(json, "templates/Slime.json"));
    auto* a = slime.GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->Controller(), nullptr);  // loaded when it woke
    Frames(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).Name(), "Idle");
    auto* dust = slime.GetTransform().Find("Dust")->GetGameObject().GetComponent<ParticleSystem>();
    ASSERT_NE(dust, nullptr);
    EXPECT_TRUE(dust->looping);
    EXPECT_EQ(dust->gravity, (Vector3{0, -9.8f, 0}));
    // The burst gives 4 at the start of the cycle, and the steady rate may already have added
    // more.
    EXPECT_GE(dust->ParticleCount(), 4);

    // A live copy keeps the authored fields.
    GameObject& copy = Instantiate(slime);
    ASSERT_NE(copy.GetComponent<Animator>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Animator>()->controllerPath, "animators/Unit");
    EXPECT_NE(copy.GetComponent<Animator>()->Controller(), nullptr);
}

}  // namespace
