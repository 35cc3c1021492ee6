// Rays, sphere sweeps and sphere overlaps against circles and boxes.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using QueryTest = PhysicsTest;

// The box flag chooses which fields Make reads: size and no radius for a box, radius and no size
// for a circle. Yaw is in degrees about the y axis.
struct Shape {
    bool box;
    Vector3 pos;
    float radius;  // circles
    Vector3 size;  // boxes
    float yaw;
};

// One row of a cast table. Distance, point and normal are compared only when a hit is expected.
// The direction need not have unit length, but distance is in world units along it.
struct CastCase {
    const char* name;
    Shape shape;
    Vector3 origin;
    Vector3 direction;
    float radius;  // sweeps only
    bool hit;
    float distance;
    Vector3 point;
    Vector3 normal;
};

// Builds the target with a single collider, so a row can expect one hit at most. The caller
// destroys it before the next row, or it would stand in the way of that row's cast.
GameObject& Make(const Shape& s) {
    GameObject& g = GameObject::Create("target");
    g.GetTransform().SetPosition(s.pos);
    g.GetTransform().SetEulerAngles({0, s.yaw, 0});
    if (s.box)
        g.AddComponent<BoxCollider>().SetSize(s.size);
    else
        g.AddComponent<SphereCollider>().SetRadius(s.radius);
    return g;
}

void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what, const char* name) {
    EXPECT_NEAR(a.x, b.x, tol) << name << " " << what << ".x";
    EXPECT_NEAR(a.y, b.y, tol) << name << " " << what << ".y";
    EXPECT_NEAR(a.z, b.z, tol) << name << " " << what << ".z";
}

// Serves both as the length of the direction (1, 1, 0) and as the distance from the centre of a 2
// by 2 box to its corner.
const float S2 = std::sqrt(2.0f);
const Shape Circle5{false, {5, 0, 0}, 1, {}, 0};
const Shape Box5{true, {5, 0, 0}, 0, {2, 1, 2}, 0};
const Shape Diamond5{true, {5, 0, 0}, 0, {2, 1, 2}, 45};
const Shape Bar5{true, {5, 0, 0}, 0, {1, 1, 4}, 90};  // turned: 4 along x, 1 along z

TEST_F(QueryTest, RaycastDistancesAndNormals) {
    // Off-centre, the ray runs 0.5 beside the centre, so it meets the circle sqrt(1 - 0.25) =
    // 0.866 before x = 5, at 4.134. Height plays no part in what is hit: the rising ray meets the
    // circle at (4, 4, 0) after 4 * 1.414 = 5.657, and a ray at y = 3 still meets a box 1 high.
    // The diamond's corner is at 5 - 1.414 = 3.586, and its 45 degree edge recedes by 0.2 at z =
    // 0.2. A ray straight down has no movement in the plane and hits nothing, as does one that
    // starts inside.
    const CastCase cases[] = {
        {"circle head-on", Circle5, {0, 0, 0}, {1, 0, 0}, 0, true, 4, {4, 0, 0}, {-1, 0, 0}},
        {"circle off-centre",
         Circle5,
         {0, 0, 0.5f},
         {1, 0, 0},
         0,
         true,
         5 - std::sqrt(0.75f),
         {5 - std::sqrt(0.75f), 0, 0.5f},
         {-std::sqrt(0.75f), 0, 0.5f}},
        {"circle, rising ray",
         Circle5,
         {0, 0, 0},
         {1, 1, 0},
         0,
         true,
         4 * S2,
         {4, 4, 0},
         {-1, 0, 0}},
        {"box face", Box5, {0, 0, 0}, {1, 0, 0}, 0, true, 4, {4, 0, 0}, {-1, 0, 0}},
        {"box from above the plane",
         Box5,
         {5, 3, -4},
         {0, 0, 1},
         0,
         true,
         3,
         {5, 3, -1},
         {0, 0, -1}},
        {"turned box edge",
         Diamond5,
         {0, 0, 0.2f},
         {1, 0, 0},
         0,
         true,
         5 - S2 + 0.2f,
         {5 - S2 + 0.2f, 0, 0.2f},
         {-1 / S2, 0, 1 / S2}},
        {"turned bar", Bar5, {0, 0, 0}, {1, 0, 0}, 0, true, 3, {3, 0, 0}, {-1, 0, 0}},
        {"away from it", Circle5, {0, 0, 0}, {-1, 0, 0}, 0, false, 0, {}, {}},
        {"passes beside", Circle5, {0, 0, 1.01f}, {1, 0, 0}, 0, false, 0, {}, {}},
        {"straight down", Circle5, {5, 5, 0}, {0, -1, 0}, 0, false, 0, {}, {}},
        {"starts inside", Circle5, {5, 0, 0}, {1, 0, 0}, 0, false, 0, {}, {}},
    };
    for (const CastCase& c : cases) {
        GameObject& g = Make(c.shape);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.direction, hit, 100.0f);
        EXPECT_EQ(got, c.hit) << c.name;
        // Both flags are needed: a wrong hit or miss has already been reported, and comparing the
        // details would only add noise.
        if (got && c.hit) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
            ExpectNear(hit.point, c.point, 1e-4f, "point", c.name);
            ExpectNear(hit.normal, c.normal, 1e-4f, "normal", c.name);
            EXPECT_EQ(hit.collider, g.GetComponent<Collider>()) << c.name;
        }
        // A ray one percent short must miss: for a face at 4 it ends at 3.96. Rows that expect no
        // hit have distance 0, so this casts a ray of no length.
        EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, hit, c.distance * 0.99f))
            << c.name << " (short)";
        DestroyImmediate(g);
    }
}

TEST_F(QueryTest, SphereCastDistancesAndNormals) {
    // The centres are 1 + 0.5 = 1.5 apart at contact and 1 of that is sideways, leaving sqrt(2.25
    // - 1) = 1.118 along x. The cast travels 5 - 1.118 = 3.882.
    const float dx = std::sqrt(1.25f);  // circle of 1 swept by 0.5 passing 1 off its centre
    // The corner is at (4, 0, 1) and the sweep runs at z = 1.2, so contact comes sqrt(0.25 - 0.04)
    // = 0.458 before x = 4, at a distance of 3.542.
    const float cx = std::sqrt(0.21f);  // box corner met 0.2 off the caster's line
    // The falling sweep touches the face when its centre reaches x = 3.5. On a 45 degree slope
    // that takes 3.5 * 1.414 = 4.95 and brings y from 2 down to -1.5, the height reported in the
    // point. The sweep at z = 1.55 misses because the radii add up to only 1.5.
    const CastCase cases[] = {
        {"circle head-on", Circle5, {0, 0, 0}, {1, 0, 0}, 0.5f, true, 3.5f, {4, 0, 0}, {-1, 0, 0}},
        {"circle off-centre",
         Circle5,
         {0, 0, 1},
         {1, 0, 0},
         0.5f,
         true,
         5 - dx,
         {5 - dx / 1.5f, 0, 1 / 1.5f},
         {-dx / 1.5f, 0, 1 / 1.5f}},
        {"box face", Box5, {0, 0, 0}, {1, 0, 0}, 0.5f, true, 3.5f, {4, 0, 0}, {-1, 0, 0}},
        {"box corner",
         Box5,
         {0, 0, 1.2f},
         {1, 0, 0},
         0.5f,
         true,
         4 - cx,
         {4, 0, 1},
         {-cx / 0.5f, 0, 0.2f / 0.5f}},
        {"turned bar", Bar5, {0, 0, 0}, {1, 0, 0}, 0.5f, true, 2.5f, {3, 0, 0}, {-1, 0, 0}},
        {"falling sweep",
         Box5,
         {0, 2, 0},
         {3.5f, -3.5f, 0},
         0.5f,
         true,
         3.5f * S2,
         {4, -1.5f, 0},
         {-1, 0, 0}},
        {"passes beside", Circle5, {0, 0, 1.55f}, {1, 0, 0}, 0.5f, false, 0, {}, {}},
        {"tiny radius is 0.01",
         Box5,
         {0, 0, 0},
         {1, 0, 0},
         0.0f,
         true,
         3.99f,
         {4, 0, 0},
         {-1, 0, 0}},
    };
    for (const CastCase& c : cases) {
        GameObject& g = Make(c.shape);
        auto hits = Physics::SphereCastAll(c.origin, c.radius, c.direction, 100.0f);
        // This has to be an ASSERT, since hits[0] is read below and an empty result would be
        // indexed out of range.
        ASSERT_EQ(hits.size(), c.hit ? 1u : 0u) << c.name;
        if (c.hit) {
            // Box2D stops the cast within half a linear slop (0.0025) of contact.
            EXPECT_NEAR(hits[0].distance, c.distance, 4e-3f) << c.name;
            // The tolerance is one-sided: a cast may stop up to 0.004 early, but only float error
            // is allowed past the exact distance.
            EXPECT_LE(hits[0].distance, c.distance + 1e-4f)
                << c.name << " (never past the surface)";
            ExpectNear(hits[0].point, c.point, 5e-3f, "point", c.name);
            ExpectNear(hits[0].normal, c.normal, 2e-3f, "normal", c.name);
            // Two percent short leaves a gap of 0.05 even for the nearest row, at 2.5, which is
            // well clear of the 0.004 tolerance.
            EXPECT_TRUE(
                Physics::SphereCastAll(c.origin, c.radius, c.direction, c.distance * 0.98f).empty())
                << c.name << " (short)";
        }
        DestroyImmediate(g);
    }
}

TEST_F(QueryTest, SphereCastReportsEveryShapeInOrderAndThoseTouchingAtTheStartFirst) {
    Make({false, {5, 0, 0}, 1, {}, 0});         // the caster starts inside it
    // The centres are 1.3 apart and the radii add up to 0.5 + 0.85 = 1.35, hence the overlap of
    // 0.05.
    Make({false, {5, 0, 1.3f}, 0.85f, {}, 0});  // grazed at the start (0.05 deep), centre outside
    Make({true, {10, 0, 0}, 0, {2, 1, 2}, 0});  // face at 9
    Make({false, {8, 0, 0.4f}, 0.3f, {}, 0});   // in between
    // The near face is at 19, so the sphere would have to travel 19 - 5 - 0.5 = 13.5, more than
    // the 6 allowed.
    Make({true, {20, 0, 0}, 0, {2, 1, 2}, 0});  // beyond the distance
    auto hits = Physics::SphereCastAll({5, 0, 0}, 0.5f, {1, 0, 0}, 6.0f);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].distance, 0.0f);
    for (int i = 0; i < 2; ++i) {
        // A shape touched at the start has no surface point to report, so the hit carries the
        // cast's origin and the reversed direction.
        ExpectNear(hits[i].point, {5, 0, 0}, 1e-6f, "start point", "inside");
        ExpectNear(hits[i].normal, {-1, 0, 0}, 1e-6f, "start normal", "inside");
    }
    // The radii add up to 0.8 and the centre is 0.4 off the line: 3 - sqrt(0.64 - 0.16) = 2.307,
    // ahead of the box at 9 - 5 - 0.5 = 3.5.
    EXPECT_NEAR(hits[2].distance, 8 - 5 - std::sqrt(0.64f - 0.16f), 4e-3f);
    EXPECT_NEAR(hits[3].distance, 3.5f, 4e-3f);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST_F(QueryTest, OverlapSphereIsExactWhereTheBroadPhaseIsFat) {
    struct Case {
        const char* name;
        Shape shape;
        bool inside;
    };
    // The diagonal rows are those where comparing bounding boxes would not be enough: the circle's
    // box spans 0.7 to 1.3 on both axes and so overlaps the query's, which ends at 1. The turned
    // box is in because its corner is at 0.993; unturned, its face would be at 1.2 and out.
    const Case cases[] = {
        {"circle off the diagonal",
         {false, {1, 0, 1}, 0.3f, {}, 0},
         false},  // 1.414 apart, needs 1.3
        {"box corner off the diagonal", {true, {1.5f, 0, 1.5f}, 0, {1, 1, 1}, 0}, false},
        {"circle just out", {false, {1.31f, 0, 0}, 0.3f, {}, 0}, false},
        {"circle just in", {false, {1.29f, 0, 0}, 0.3f, {}, 0}, true},
        {"box face just in", {true, {1.49f, 0, 0}, 0, {1, 1, 1}, 0}, true},
        {"box face just out", {true, {1.51f, 0, 0}, 0, {1, 1, 1}, 0}, false},
        {"turned box corner in",
         {true, {1.7f, 0, 0}, 0, {1, 1, 1}, 45},
         true},  // corner at 1.7 - 0.707
    };
    for (const Case& c : cases) {
        GameObject& g = Make(c.shape);
        // The query is centred at y = 7 while the shapes are at y = 0, so these rows also require
        // that height is ignored.
        auto found = Physics::OverlapSphere({0, 7, 0}, 1.0f);
        EXPECT_EQ(found.size(), c.inside ? 1u : 0u) << c.name;
        DestroyImmediate(g);
    }
}

TEST_F(QueryTest, TriggersAndLayersAreLeftOutUnlessAsked) {
    GameObject& trigger = Ball("trigger", {3, 0, 0}, 1, false, true);
    GameObject& enemy = Ball("enemy", {6, 0, 0}, 1, false, false, 9);
    GameObject& wall = Wall("wall", {9, 0, 0}, {1, 1, 4});
    // Layer n is bit n of the mask: 1 + 256 + 512 = 769.
    const int32_t hitMask = LayerMask::Of(0) | LayerMask::Of(8) | LayerMask::Of(9);  // 769
    ASSERT_EQ(hitMask, 769);

    auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 20, hitMask);
    // The trigger at x = 3 is the first shape on the ray and its layer is in the mask, so only the
    // default trigger setting leaves it out.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->Name(), "enemy");
    EXPECT_EQ(all[1].collider->Name(), "wall");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 20, hitMask, QueryTriggers::Collide).size(),
              3u);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 20, LayerMask::Of(0)).size(), 1u);

    RaycastHit hit;
    // The enemy is nearer but on layer 9, so the ray must pass through it and report the wall
    // behind.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 20, LayerMask::Of(0)));
    EXPECT_EQ(hit.collider, wall.GetComponent<Collider>());
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.2f, {1, 0, 0}, 20, hitMask).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 0.5f).size(), 0u);
    EXPECT_EQ(
        Physics::OverlapSphere({3, 0, 0}, 0.5f, LayerMask::All, QueryTriggers::Collide).size(), 1u);

    // The layer is read when asked: a unit that dies (moves to layer 10) drops out of hit tests.
    enemy.SetLayer(10);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 20, hitMask).size(), 1u);
    (void)trigger;
}

// Hits and collisions kept past the call read as none once their objects are destroyed.
TEST_F(QueryTest, KeptHitsAndCollisionsReadNoneOnceTheirObjectIsGone) {
    GameObject& wall = Wall("wall", {3, 0, 0}, {1, 2, 10});
    GameObject& unit = Ball("unit", {0, 0, 0}, 0.5f, true);
    // Added without Record, so no journal is written and only the stored collisions matter here.
    auto& rec = unit.AddComponent<ContactRecorder>();
    unit.GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    // The ball's edge starts 2 from the wall's near face at x = 2.5 and moves at 4 per second, so
    // contact comes after about 0.5 s, well within these 1.2 s.
    Steps(60);
    ASSERT_EQ(rec.collisions.size(), 1u);
    RaycastHit single;
    // At z = -2 the ray passes clear of the ball, whose radius is 0.5, yet still meets the wall,
    // which reaches from z = -5 to 5.
    ASSERT_TRUE(Physics::Raycast({0, 0, -2}, {1, 0, 0}, single, 20));
    std::vector<RaycastHit> kept;
    Physics::RaycastAll({0, 0, -2}, {1, 0, 0}, 20, LayerMask::All, QueryTriggers::Ignore, kept);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(single.collider, wall.GetComponent<Collider>());
    DestroyImmediate(wall);
    // A raw pointer here would reach freed memory.
    struct Case {
        const char* name;
        bool gone;
    };
    const Case cases[] = {
        {"raycast", !single.collider},
        {"raycast all", !kept[0].collider},
        {"collision collider", !rec.collisions[0].collider},
        {"collision object", !rec.collisions[0].gameObject},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.gone) << c.name;
    // Using a handle to a destroyed object throws instead of reading it; testing it with ! as
    // above does not.
    EXPECT_THROW((void)single.collider->Name(), DeadObjectError);
}

}  // namespace
}  // namespace engine::testing
