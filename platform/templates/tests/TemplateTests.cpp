/*
 * Builds objects from JSON templates and checks the whole path: Templates::Get reads a file into a
 * sleeping prototype, Instantiate copies it, references are pointed at the copy's own parts, and
 * then Awake runs. The Turret test type records what it saw in Awake, which lets the tests prove
 * that order. Other tests feed in faulty JSON and expect a TemplateError carrying file, object
 * path and field, with no objects left in the active scene. The last one covers references that
 * outlive the template cache.
 */
#include <gtest/gtest.h>

#include "platform/templates/TemplateError.h"
#include "platform/templates/tests/TestTypes.h"

namespace templates_test {
namespace {

// Finds a descendant by a slash-separated path of names relative to g, such as Body/Barrel. The
// path must exist, since the result of Find is dereferenced at once.
GameObject& Child(GameObject& g, const char* path) {
    return g.GetTransform().Find(path)->GetGameObject();
}

TEST_F(TemplateTest, EveryFieldKindIsReadFromTheTemplate) {
    GameObject& g = Instantiate(Templates::Get("Turret"));
    Turret& t = *g.GetComponent<Turret>();
    EXPECT_EQ(g.Name(), "Turret");
    EXPECT_EQ(g.Layer(), 4);
    EXPECT_EQ(g.Tag(), "Enemy");
    EXPECT_EQ(g.GetTransform().LocalPosition(), Vector3(1, 2, 3));
    // Rotations are compared by the angle between them, because converting from Euler angles
    // leaves rounding in the components.
    EXPECT_LT(Quaternion::Angle(g.GetTransform().LocalRotation(), Quaternion::Euler(0, 90, 0)),
              0.01f);
    EXPECT_EQ(g.GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(t.armed);
    EXPECT_EQ(t.ammo, 12);
    EXPECT_EQ(t.mode, Mode::Flee);
    EXPECT_FLOAT_EQ(t.speed, 2.5f);
    EXPECT_DOUBLE_EQ(t.precise, 0.125);
    EXPECT_EQ(t.title, "Sentry");
    EXPECT_EQ(t.offset, Vector2(1, -1));
    EXPECT_EQ(t.aim, Vector3(0, 0, 4));
    EXPECT_LT(Quaternion::Angle(t.turn, Quaternion::Euler(0, 180, 0)), 0.01f);
    EXPECT_NEAR(t.tint.r, 1.0f, 1e-6);
    // Colour channels are bytes divided by 255, so 128 becomes about 0.502 and not exactly 0.5.
    EXPECT_NEAR(t.tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(t.tint.b, 0.0f, 1e-6);
    EXPECT_NEAR(t.tint.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(t.range.min, 2);
    EXPECT_FLOAT_EQ(t.range.max, 9);
    EXPECT_EQ(t.range.steps, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(t.ranges.size(), 2u);
    EXPECT_FLOAT_EQ(t.ranges[0].min, 0);  // left out: the construction default stays
    EXPECT_FLOAT_EQ(t.ranges[0].max, 4);
    EXPECT_FLOAT_EQ(t.ranges[1].min, 1);
    EXPECT_EQ(t.words, (std::vector<std::string>{"a", "b"}));
    GameObject& spare = Child(g, "Spare");
    EXPECT_FALSE(spare.ActiveSelf());
    EXPECT_FALSE(spare.GetComponent<Gun>()->Enabled());
    EXPECT_STREQ(t.TypeName(), "Turret");
    // SetUp registers the types twice, so fields added again would give 42. Adding a field to
    // Turret's registration means changing this number.
    EXPECT_EQ(Registry::Find<Turret>()->fields.size(), 21u);  // the repeat registration added none
}

TEST_F(TemplateTest, InternalReferencesResolveToTheCopysOwnPartsBeforeAwake) {
    TemplateRef ref = Templates::Get("Turret");
    GameObject& a = Instantiate(ref);
    GameObject& b = Instantiate(ref);
    // Two copies of one template are checked in the same way, so a reference that led into the
    // prototype or into the other copy would show up here.
    for (GameObject* g : {&a, &b}) {
        Turret& t = *g->GetComponent<Turret>();
        GameObject& body = Child(*g, "Body");
        GameObject& barrel = Child(*g, "Body/Barrel");
        EXPECT_EQ(t.body.Get(), &body);
        EXPECT_EQ(t.self.Get(), &g->GetTransform());
        EXPECT_EQ(t.gun.Get(), barrel.GetComponent<Gun>());
        // The handle is typed as Behaviour, yet it must lead to the same Gun object as the exactly
        // typed handle.
        EXPECT_EQ(t.anyGun.Get(), barrel.GetComponent<Gun>());
        ASSERT_EQ(t.targets.size(), 3u);
        EXPECT_EQ(t.targets[0].Get(), &body);
        EXPECT_EQ(t.targets[1].Get(), &barrel);
        // A null entry keeps its place in the list instead of being dropped.
        EXPECT_FALSE(t.targets[2]);
        EXPECT_EQ(barrel.GetComponent<Gun>()->muzzle.Get(),
                  &Child(*g, "Body/Barrel/Muzzle").GetTransform());
        EXPECT_EQ(t.awakeCalls, 1);
        EXPECT_TRUE(t.awakeSawGun);
        EXPECT_TRUE(t.awakeSawBody);
        EXPECT_FLOAT_EQ(t.awakeSawGunDamage, 7);
    }
    EXPECT_NE(a.GetComponent<Turret>()->gun.Get(), b.GetComponent<Turret>()->gun.Get());
    // The prototype itself never wakes.
    EXPECT_EQ(ref.Prototype().GetComponent<Turret>()->awakeCalls, 0);
    EXPECT_FALSE(ref.Prototype().ActiveInHierarchy());
}

TEST_F(TemplateTest, TemplateAndAssetReferencesResolveByName) {
    TemplateRef turret = Templates::Get("Turret");
    const Turret& proto = *turret.Prototype().GetComponent<Turret>();
    // A template naming itself loads, and both references are the one cached template.
    EXPECT_EQ(proto.spawn, turret);
    // TemplateOf gives its root as the component, so Root returns the prototype's Turret itself.
    EXPECT_EQ(&proto.spawn.Root(), &proto);
    EXPECT_EQ(proto.other, Templates::Get("Shell"));
    // Equal references must hash alike, or TemplateRef would fail as a key in unordered
    // containers.
    EXPECT_EQ(std::hash<TemplateRef>()(proto.other),
              std::hash<TemplateRef>()(Templates::Get("Shell")));
    ASSERT_TRUE(proto.preset);
    EXPECT_EQ(proto.preset, Assets::Load<Preset>("assets/Basic"));
    EXPECT_EQ(proto.preset->power, 3);
    // The asset's own template reference resolves through the same library.
    EXPECT_EQ(proto.preset->spawn, Templates::Get("Shell"));

    // Instantiating a TemplateOf<Turret> returns the Turret, not its GameObject.
    Turret& copy = Instantiate(proto.spawn, Vector3(4, 0, 0), Quaternion::Identity());
    EXPECT_EQ(copy.GetTransform().Position(), Vector3(4, 0, 0));
    // A template reference is not remapped the way an object handle is: the copy still names the
    // template, so it can spawn further fresh copies.
    EXPECT_EQ(copy.spawn, turret);
    EXPECT_EQ(copy.preset, proto.preset);
}

TEST_F(TemplateTest, NestedTemplateCopiesAreRenamedMovedAndReachable) {
    GameObject& g = Instantiate(Templates::Get("Rack"));
    Turret& t = *g.GetComponent<Turret>();
    GameObject& left = Child(g, "Left");
    EXPECT_EQ(left.GetTransform().LocalPosition(), Vector3(-1, 0, 0));
    // A reference in the outer template can reach a component inside a nested copy, by the nested
    // copy's new name.
    EXPECT_EQ(t.gun.Get(), left.GetComponent<Gun>());
    EXPECT_EQ(t.body.Get(), &Child(g, "Left/Tip"));
    // Extra has to be present next to the nested copy's Tip, which is looked up above.
    EXPECT_NE(left.GetTransform().Find("Extra"), nullptr);
    // The nested copy's own reference points into the nested copy.
    EXPECT_EQ(left.GetComponent<Gun>()->muzzle.Get(), &Child(g, "Left/Tip").GetTransform());
    EXPECT_FLOAT_EQ(left.GetComponent<Gun>()->damage, 3);
    GameObject& right = Child(g, "Shell");
    // This nested copy is inactive on its own, which must not keep the outer root from waking.
    EXPECT_FALSE(right.ActiveSelf());
    EXPECT_EQ(t.awakeCalls, 1);
    EXPECT_TRUE(t.awakeSawGun);
}

TEST_F(TemplateTest, InstantiatePlacesUnderParentAndKeepsAnInactiveRootAsleep) {
    GameObject& parent = GameObject::Create("Parent");
    // The offset parent shows that the position argument is in world space: with the parent at x =
    // 10, a position taken as local would end up at (10, 0, 5), not (0, 0, 5).
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& g = Instantiate(Templates::Get("Sleeping"), Vector3(0, 0, 5),
                                Quaternion::Euler(0, 45, 0), &parent.GetTransform());
    EXPECT_EQ(g.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_LT(Vector3::Distance(g.GetTransform().Position(), Vector3(0, 0, 5)), 1e-4f);
    EXPECT_FALSE(g.ActiveSelf());
    Turret& t = *g.GetComponent<Turret>();
    // An inactive root delays Awake; it does not cancel it. SetActive below brings the count to 1.
    EXPECT_EQ(t.awakeCalls, 0);
    EXPECT_TRUE(t.gun);  // references are set even while asleep
    g.SetActive(true);
    EXPECT_EQ(t.awakeCalls, 1);
    EXPECT_TRUE(t.awakeSawGun);
}

// Runs a table of faulty templates through FromJson. An object path joins names with slashes, and
// a field path is the component type, a dot and the field, with list positions counted from zero.
// In the list-of-structs case the first range is empty and therefore valid, while the second holds
// the steps 1 and "x", so the fault is reported at Turret.ranges[1].steps[1]. Faults outside a
// component's fields use the JSON key itself, such as layer or components[0].type.
TEST_F(TemplateTest, EachKindOfMistakeNamesTheFileObjectPathAndField) {
    struct Case {
        const char* what;
        const char* json;
        const char* objectPath;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {"unknown component",
         R"({"name": "R", "children": [{"name": "A", "components": [{"type": "Nope"}]}]})", "R/A",
         "components[0].type", "unknown component type \"Nope\""},
        {"unknown field",
         R"({"name": "R", "components": [{"type": "Gun", "fields": {"dammage": 1}}]})", "R",
         "Gun.dammage", "Gun has no field \"dammage\""},
        {"wrong type",
         R"({"name": "R", "components": [{"type": "Gun", "fields": {"damage": "high"}}]})", "R",
         "Gun.damage", "expected a number"},
        {"fraction for an int",
         R"({"name": "R", "components": [{"type": "Turret", "fields": {"ammo": 2.5}}]})", "R",
         "Turret.ammo", "expected a whole number"},
        {"wrong type in a list of structs",
         R"({"name": "R", "components": [{"type": "Turret", "fields": {"ranges": [{}, {"steps": [1, "x"]}]}}]})",
         "R", "Turret.ranges[1].steps[1]", "expected a whole number"},
        {"bad colour",
         R"({"name": "R", "components": [{"type": "Turret", "fields": {"tint": "#GG0000"}}]})", "R",
         "Turret.tint", "expected a colour"},
        {"short vector", R"({"name": "R", "position": [1, 2]})", "R", "position",
         "expected [x, y, z]"},
        {"layer out of range", R"({"name": "R", "layer": 40})", "R", "layer", "outside 0..31"},
        {"unknown object key", R"({"name": "R", "colour": 1})", "R", "colour", "unknown key"},
        {"missing object",
         R"({"name": "R", "components": [{"type": "Turret", "fields": {"body": "Ghost"}}]})", "R",
         "Turret.body", "no object at \"Ghost\""},
        {"object without the component",
         R"({"name": "R", "components": [{"type": "Turret", "fields": {"gun": "A"}}], "children": [{"name": "A"}]})",
         "R", "Turret.gun", "has no Gun component"},
        {"component type that does not fit",
         R"({"name": "R", "components": [{"type": "Turret", "fields": {"anyGun": {"object": "A", "component": "Turret"}}}],
             "children": [{"name": "A", "components": [{"type": "Gun"}]}]})",
         "R", "Turret.anyGun", "has no Turret component"},
        {"missing template",
         R"({"name": "R", "components": [{"type": "Turret", "fields": {"other": "Ghost"}}]})", "R",
         "Turret.other", "no template named \"Ghost\""},
        {"template without the root component",
         R"({"name": "R", "components": [{"type": "Turret", "fields": {"spawn": "Shell"}}]})", "R",
         "Turret.spawn", "has no Turret on its root"},
        {"broken template",
         R"({"name": "R", "components": [{"type": "Turret", "fields": {"other": "Broken"}}]})", "R",
         "Turret.other", "template \"Broken\" is broken"},
        {"missing asset",
         R"({"name": "R", "components": [{"type": "Turret", "fields": {"preset": "assets/Ghost"}}]})",
         "R", "Turret.preset", "could not be loaded"},
        {"abstract component", R"({"name": "R", "components": [{"type": "AbstractPart"}]})", "R",
         "components[0].type", "cannot be created"},
        {"nested template loop", R"({"name": "R", "children": [{"template": "Loop"}]})",
         "R/GameObject", "template", "would contain itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Measured per case, so objects left over from one faulty template are blamed on that case
        // and not on a later one.
        size_t before = engine->Scenes().ActiveScene().ObjectCount();
        try {
            // The JSON is given directly, and the second argument supplies the file name that the
            // error must report.
            Templates::FromJson(Json::parse(c.json), "templates/Bad.json");
            // Reached when nothing was thrown. It records a failure without leaving the test, so
            // the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& e) {
            EXPECT_EQ(e.File(), "templates/Bad.json");
            EXPECT_EQ(e.ObjectPath(), c.objectPath);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("templates/Bad.json"), std::string::npos);
        }
        EXPECT_EQ(engine->Scenes().ActiveScene().ObjectCount(), before);
    }
}

TEST_F(TemplateTest, RunawayNestingIsAnErrorNotACrash) {
    Json deep = Json::object();
    // Each pass wraps the previous object as the single child of a new one, giving 101 levels. The
    // reader must refuse such depth with an error before recursion exhausts the stack.
    for (int i = 0; i < 100; ++i) deep = Json{{"children", Json::array({deep})}};
    EXPECT_THROW(Templates::FromJson(deep, "templates/Deep.json"), TemplateError);
    EXPECT_EQ(engine->Scenes().ActiveScene().ObjectCount(), 0u);
}

TEST_F(TemplateTest, BrokenFilesAreErrorsEveryTimeAndTryGetLogsThem) {
    // Four kinds of failure: a faulty file, a template that contains itself, a missing file, and a
    // name that leads out of the templates folder.
    for (const char* name : {"Broken", "Loop", "Ghost", "../escape"}) {
        SCOPED_TRACE(name);
        // The second attempt shows that a failed load leaves nothing in the cache that a later Get
        // would return as a good template.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                Templates::Get(name);
                ADD_FAILURE() << "no error";
            } catch (const TemplateError& e) {
                EXPECT_NE(e.File().find(name), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_FALSE(Templates::TryGet("Ghost"));
    // A missing template is an ordinary answer for TryGet, so it stays quiet. A file that exists
    // but cannot be used is logged, as the Broken case below shows.
    EXPECT_FALSE(log->Contains(LogLevel::Error, "Ghost"));
    EXPECT_FALSE(Templates::TryGet("Broken"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "templates/Broken.json"));
    // An empty reference has no prototype to copy, and this is reported as a TemplateError like
    // other template faults.
    EXPECT_THROW(Instantiate(TemplateRef()), TemplateError);
}

// The Turret prototype refers to its own template through spawn, a loop that counted references
// alone would not release. Clearing must therefore empty the template even while held still refers
// to it, and later use of held must throw rather than reach a destroyed prototype.
TEST_F(TemplateTest, ClearingTheCacheLetsGoOfSelfReferencingTemplates) {
    TemplateRef held = Templates::Get("Turret");
    GameObject& copy = Instantiate(held);
    Templates::ClearCache();
    EXPECT_THROW(held.Prototype(), TemplateError);
    EXPECT_THROW(Instantiate(held), TemplateError);
    // Live copies are untouched, and a fresh load is a new template.
    EXPECT_TRUE(copy.GetComponent<Turret>()->gun);
    // The old reference does not come back to life when the same name is loaded again, so callers
    // must fetch a new one after clearing.
    EXPECT_FALSE(Templates::Get("Turret") == held);
}

}  // namespace
}  // namespace templates_test
