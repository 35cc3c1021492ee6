// The collision matrix: read from content, applied to contacts, and checked when it loads.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Resources.h"

namespace engine::testing {
namespace {

using LayerTest = PhysicsTest;

TEST_F(LayerTest, MatrixComesFromContent) {
    EXPECT_EQ(Physics::NameToLayer("Default"), 0);
    EXPECT_EQ(Physics::NameToLayer("Player"), 8);
    EXPECT_EQ(Physics::NameToLayer("Dead"), 10);
    EXPECT_STREQ(Physics::LayerToName(9), "Enemy");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 0));  // corpses still stand on the floor plan
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    // An ignored pair shows as a cleared bit: layer 10's mask must not contain layer 8.
    EXPECT_EQ(Physics::GetLayerCollisionMask(10) & LayerMask::Of(8), 0);
}

// Two balls of radius 0.5 start 4 apart and close at 8 units/s. They touch after 3 / 8 = 0.375 s,
// well within the 50 steps (1 s). If nothing stops them, each travels 4 units and they swap
// places, left ending near x = 2 and right near x = -2.
TEST_F(LayerTest, LayersThatIgnoreEachOtherPassThroughAndOthersCollide) {
    struct Case {
        int a, b;
        bool collide;
    };
    const Case cases[] = {
        {8, 9, true}, {8, 10, false}, {9, 10, false}, {0, 10, true}, {3, 3, true}};
    for (const Case& c : cases) {
        // The cases share one journal and the same object names, so old lines would spoil the
        // exact count below.
        journal.clear();
        GameObject& left = Ball("left", {-2, 0, 0}, 0.5f, true, false, c.a);
        GameObject& right = Ball("right", {2, 0, 0}, 0.5f, true, false, c.b);
        Record(left);
        left.GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
        right.GetComponent<Rigidbody>()->SetVelocity({-4, 0, 0});
        Steps(50);
        EXPECT_EQ(Count("left hit right"), c.collide ? 1 : 0) << c.a << "/" << c.b;
        bool crossed = left.GetTransform().Position().x > right.GetTransform().Position().x;
        EXPECT_EQ(crossed, !c.collide) << c.a << "/" << c.b;
        // Both balls must be gone before the next case puts its own pair in the same places.
        DestroyImmediate(left);
        DestroyImmediate(right);
    }
}

// Nothing moves here: the centres stay 0.5 apart, within the summed radii of 1.5. Each enter or
// exit therefore comes from a change in layer filtering alone, and the counts add up over the
// whole test.
TEST_F(LayerTest, ChangingALayerOrTheMatrixEndsTheOverlap) {
    GameObject& zone = Ball("zone", {0, 0, 0}, 1, false, true, 11);
    GameObject& unit = Ball("unit", {0.5f, 0, 0}, 0.5f, true, false, 9);
    Record(zone);
    Steps(2);
    ASSERT_EQ(Count("zone enter unit"), 1);
    unit.SetLayer(10);  // Dead ignores Trigger
    Steps(2);
    EXPECT_EQ(Count("zone exit unit"), 1);
    unit.SetLayer(9);
    Steps(2);
    EXPECT_EQ(Count("zone enter unit"), 2);
    // Unlike the layer change above, this touches neither object, yet the running overlap must
    // still end.
    Physics::IgnoreLayerCollision(9, 11);
    Steps(2);
    EXPECT_EQ(Count("zone exit unit"), 2);
}

TEST(PhysicsSettingsTest, BadDataNamesTheFileTheEntryAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Indices in the messages count from zero: in [[0, 1], [0, 32]] the bad value is the second
    // entry of the second pair, hence ignore[1][1].
    const Case cases[] = {
        {R"([1])", "physics.json: (root)"},
        {R"({"layers": {"40": "Far"}})", "physics.json: layers.40: layer number must be 0..31"},
        {R"({"layers": {"x": "Far"}})", "physics.json: layers.x"},
        {R"({"layers": {"3": ""}})", "physics.json: layers.3: name must be a non-empty text"},
        {R"({"layers": {"3": "A", "4": "A"}})", "layers.4: name \"A\" is used twice"},
        {R"({"ignore": [[1]]})", "physics.json: ignore[0]: expected a pair"},
        {R"({"ignore": [[0, 1], [0, 32]]})", "physics.json: ignore[1][1]: layer must be 0..31"},
        {R"({"layers": {"0": "Default"}, "ignore": [["Default", "Nope"]]})",
         "ignore[0][1]: no layer is named \"Nope\""},
        {R"({"ignore": [[0, true]]})", "ignore[0][1]: expected a layer number or name"},
    };
    for (const Case& c : cases) {
        try {
            PhysicsSettings::Parse(Json::parse(c.json), "engine/physics.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const ContentError& e) {
            // A substring match, which lets some cases leave out the file name.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A pair may mix a name with a number, and listing it once blocks both directions. Layer 5
    // still collides with itself, and layer 0 is called Default even though this input doesn't
    // name it.
    PhysicsSettings ok =
        PhysicsSettings::Parse(Json::parse(R"({"layers": {"5": "Five"}, "ignore": [["Five", 0]]})"),
                               "engine/physics.json");
    EXPECT_FALSE(ok.Collides(5, 0));
    EXPECT_FALSE(ok.Collides(0, 5));
    EXPECT_TRUE(ok.Collides(5, 5));
    EXPECT_EQ(ok.layerNames[0], "Default");
}

}  // namespace
}  // namespace engine::testing
