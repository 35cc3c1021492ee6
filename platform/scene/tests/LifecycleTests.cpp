/*
 * Checks the order and number of lifecycle calls, deferred destruction, lookups, scene loading and
 * the transform tree. Probe components write each moment to the shared g_calls, and hooks let a
 * test change the world from inside a moment. Tests usually build objects, run frames, clear the
 * record and compare what follows with an exact list. Handles show whether an object is still
 * alive, where a plain pointer would dangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/testing/EngineFixture.h"

using namespace engine;

namespace {

// Shared by all probes and emptied in SetUp; tests also clear it to look at one phase alone.
std::vector<std::string> g_calls;

// Records every moment it receives as "<name>.<moment>".
class Probe : public Behaviour {
public:
    // Hooks run after the moment is recorded, so whatever they trigger appears later in g_calls.
    // An empty hook is skipped.
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onAwake;
    std::function<void(Probe&)> onDestroy;
    std::function<void(Probe&)> onDisable;
    int updates = 0;

protected:
    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        ++updates;
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override {
        Log("OnDisable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        Log("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }

private:
    // Uses the object's name, so two probes on one object leave equal entries.
    void Log(const char* m) { g_calls.push_back(Name() + "." + m); }
};

class LifecycleTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        engine::testing::EngineTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(LifecycleTest, MomentsRunInOrderAcrossFrames) {
    auto& go = GameObject::Create("a");
    go.AddComponent<Probe>();
    // Both moments come inside AddComponent, before any frame has run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.Update"}));
    g_calls.clear();
    // Off and on again take effect at once, so both entries come before the Update of the next
    // frame.
    go.SetActive(false);
    go.SetActive(true);
    Frames(1);
    // Start and Awake run once in a lifetime.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationUnderParent) {
    // The last argument creates the parent inactive. The child's own flag stays on, but Awake
    // waits until the whole chain above it is active.
    auto& parent = GameObject::Create("p", nullptr, false);
    auto& child = GameObject::Create("c", &parent.GetTransform());
    child.AddComponent<Probe>();
    Frames(1);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    // No frame runs after SetActive, so both moments must come within that call.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    auto& go = GameObject::Create("a");
    auto& p = go.AddComponent<Probe>();
    bool spawned = false;
    p.onUpdate = [&](Probe&) {
        // Without this check each later Update of a would create another b.
        if (spawned) return;
        spawned = true;
        GameObject::Create("b").AddComponent<Probe>();
    };
    Frames(1);
    // Creating b wakes it within a's Update, but its Start and Update are left for the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "b.Awake", "b.OnEnable"}));
    g_calls.clear();
    Frames(1);
    // b.Start comes before a.Update although a is older: pending starts run ahead of the update
    // pass.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, DisablingAnotherDuringUpdateSkipsItAndKeepsTheRest) {
    std::vector<Probe*> probes;
    for (const char* n : {"a", "b", "c"})
        probes.push_back(&GameObject::Create(n).AddComponent<Probe>());
    Frames(1);
    g_calls.clear();
    // Runs while a updates, before b has had its turn. Removing b must not shift the walk so that
    // c is missed.
    probes[0]->onUpdate = [&](Probe&) { probes[1]->SetEnabled(false); };
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.OnDisable", "c.Update"}));
}

// Switching objects on and off from inside the moments of another switch: every component and
// child of both gets its moment once, in order.
TEST_F(LifecycleTest, ActivationChangedFromInsideActivationReachesEveryComponentOnce) {
    GameObject& a = GameObject::Create("a");
    Probe& first = a.AddComponent<Probe>();
    a.AddComponent<Probe>();
    GameObject::Create("ac").GetTransform().SetParent(&a.GetTransform());
    a.GetTransform().GetChild(0)->GetGameObject().AddComponent<Probe>();
    GameObject& b = GameObject::Create("b");
    b.AddComponent<Probe>();
    GameObject::Create("bc").GetTransform().SetParent(&b.GetTransform());
    b.GetTransform().GetChild(0)->GetGameObject().AddComponent<Probe>();
    Frames(1);
    g_calls.clear();
    // Set on the first of a's two probes, so b is switched off while a is only half done.
    first.onDisable = [&](Probe&) { b.SetActive(false); };
    a.SetActive(false);
    // The first probe of a records, its hook takes b and bc through OnDisable, then a goes on with
    // its second probe and its child ac. The two a.OnDisable entries are the two probes.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "bc.OnDisable",
                                                 "a.OnDisable", "ac.OnDisable"}));
    g_calls.clear();
    b.SetActive(true);
    a.SetActive(true);
    // No hook acts on enabling, so the two switches do not nest; an object's own components come
    // before those of its children.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.OnEnable", "bc.OnEnable", "a.OnEnable",
                                                 "a.OnEnable", "ac.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesReadNone) {
    auto& go = GameObject::Create("a");
    auto& child = GameObject::Create("child", &go.GetTransform());
    auto& p = go.AddComponent<Probe>();
    child.AddComponent<Probe>();
    Handle<GameObject> hGo(go);
    Handle<Probe> hProbe(p);
    Handle<GameObject> hChild(child);
    Frames(1);
    g_calls.clear();
    p.onUpdate = [&](Probe& self) {
        // Marks the object for the end of the frame, which is why child.Update still appears
        // below.
        Destroy(self.GetGameObject());
        Destroy(self.GetGameObject());  // twice is harmless
        EXPECT_TRUE(hGo);               // still here until the frame ends
    };
    Frames(1);
    EXPECT_FALSE(hGo);
    EXPECT_FALSE(hProbe);
    EXPECT_FALSE(hChild);
    EXPECT_EQ(hProbe.Get(), nullptr);
    // On a dead object Get() gives null, while the arrow operator throws.
    EXPECT_THROW((void)hProbe->updates, DeadObjectError);
    // The whole tree is disabled before the first OnDestroy, and in both rounds the parent
    // precedes the child.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Update", "child.Update", "a.OnDisable",
                                        "child.OnDisable", "a.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(engine->Scenes().ActiveScene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingManyDuringIterationIsSafe) {
    // Handles rather than pointers, as they are read again after the objects are gone.
    std::vector<Handle<Probe>> all;
    for (int i = 0; i < 20; ++i)
        all.emplace_back(&GameObject::Create("o" + std::to_string(i)).AddComponent<Probe>());
    Frames(1);
    // The first one destroys everybody, including itself, while the pass runs.
    all[0]->onUpdate = [&](Probe&) {
        for (auto& h : all)
            if (h) Destroy(h->GetGameObject());
    };
    Frames(1);
    for (auto& h : all) EXPECT_FALSE(h);
    EXPECT_EQ(engine->ActiveBehaviourCount(), 0u);
    // One more frame, to show that nothing left in a list is called after the destruction.
    Frames(1);
}

TEST_F(LifecycleTest, DestroyMomentMayDestroyOthers) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    Handle<GameObject> hb(b);
    // Asks for b's destruction while a is already being destroyed at the end of the frame. b must
    // go in that same frame, since just one is run.
    a.AddComponent<Probe>().onDestroy = [&](Probe&) {
        if (hb) Destroy(*hb);
    };
    b.AddComponent<Probe>();
    Destroy(a);
    Frames(1);
    EXPECT_FALSE(hb);
}

TEST_F(LifecycleTest, ComponentsByType) {
    auto& root = GameObject::Create("root");
    auto& mid = GameObject::Create("mid", &root.GetTransform(), false);
    auto& leaf = GameObject::Create("leaf", &mid.GetTransform());
    auto& p = leaf.AddComponent<Probe>();
    // mid is inactive, so the default search passes over leaf; with true it is found.
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &p);
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(true).size(), 1u);
    // The search begins at the object itself: leaf's own Transform is returned, not that of mid.
    EXPECT_EQ(leaf.GetComponentInParent<Transform>(true), &leaf.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("mid/leaf"), &leaf.GetTransform());
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    mid.SetActive(true);
    EXPECT_EQ(FindObjectOfType<Probe>(), &p);
}

TEST_F(LifecycleTest, ThrowingMomentIsLoggedAndFrameGoesOn) {
    auto& a = GameObject::Create("bad").AddComponent<Probe>();
    auto& b = GameObject::Create("good").AddComponent<Probe>();
    // Throws in both frames. The other probe must still reach 2 updates, and the logged text is
    // the one SafeCall builds from the moment, the object name and what().
    a.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    Frames(2);
    EXPECT_EQ(b.updates, 2);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "exception in Update of \"bad\": boom"));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoad) {
    // The builder ignores its argument: during the build CreationScene() is the new scene, so
    // "fresh" lands there.
    engine->Scenes().RegisterScene(
        "Next", [](Scene&) { GameObject::Create("fresh").AddComponent<Probe>(); });
    auto& keep = GameObject::Create("keep");
    keep.AddComponent<Probe>();
    GameObject::Create("child", &keep.GetTransform());
    auto& lose = GameObject::Create("lose");
    lose.AddComponent<Probe>();
    DontDestroyOnLoad(keep);
    Handle<GameObject> hKeep(keep), hLose(lose);
    std::vector<std::string> changes;
    engine->Scenes().activeSceneChanged.AddListener(
        [&](const std::string& from, const std::string& to) {
            changes.push_back(from + ">" + to);
        });

    auto load = engine->Scenes().LoadSceneAsync("Next");
    std::vector<float> progress;
    // The limit of 10 keeps a load that does not finish from hanging the test.
    for (int i = 0; i < 10 && !load->isDone; ++i) {
        Frames(1);
        progress.push_back(load->progress);
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    // StepLoad needs three calls, leaving progress at 0.1, 0.9 and 1.0, so one step per frame
    // gives three values in rising order.
    EXPECT_GE(progress.size(), 3u);  // spread over frames
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(hKeep);
    // The child carries no mark of its own; it survives with its parent.
    EXPECT_EQ(hKeep->GetTransform().ChildCount(), 1);
    EXPECT_FALSE(hLose);
    EXPECT_EQ(engine->Scenes().ActiveScene().Name(), "Next");
    EXPECT_EQ(changes, (std::vector<std::string>{"Untitled>Next"}));
    EXPECT_NE(engine->Scenes().Find("fresh"), nullptr);
    // Counts the probes on keep and fresh; the one on lose went with the old scene.
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
}

TEST_F(LifecycleTest, UnknownSceneFailsCleanly) {
    // The request itself is accepted. The name is looked up in the second step of the load, so
    // three frames are enough for it to fail.
    auto load = engine->Scenes().LoadSceneAsync("Nowhere");
    Frames(3);
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(load->failed);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPose) {
    auto& parent = GameObject::Create("p");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    auto& child = GameObject::Create("c");
    child.GetTransform().SetPosition({10, 0, 5});
    child.GetTransform().SetParent(&parent.GetTransform());
    Vector3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.z, 5, 1e-4);
    // Yaw of 90 degrees turns forward (+z) into +x.
    Vector3 local = child.GetTransform().LocalPosition();
    // The child lies (0, 0, 5) from the parent in world space. The parent's yaw turns its local -x
    // into world +z, so the same offset reads (-5, 0, 0) locally.
    EXPECT_NEAR(local.x, -5, 1e-4);
    EXPECT_NEAR(local.z, 0, 1e-4);
    // Refuses a cycle.
    parent.GetTransform().SetParent(&child.GetTransform());
    // The parent stays a root: the refused call leaves the link unchanged and logs an error.
    EXPECT_EQ(parent.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "descendant"));
}

}  // namespace
