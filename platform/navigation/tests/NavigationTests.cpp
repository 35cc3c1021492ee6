// Walkable meshes of a room: paths around obstacles, goals off the mesh, the nearest-point radius.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace engine::testing {
namespace {

constexpr int Walkable = 1;  // area mask of the walkable area

// A 20 x 20 floor around the origin with a wall across the middle: x in [-1, 1], z in [-5, 5].
std::shared_ptr<NavMesh> RoomWithWall() {
    // With the default radius of 0.5 the walkable floor ends near 9.5 on each side, and the hole
    // around the wall spans about x in [-1.5, 1.5] and z in [-5.5, 5.5].
    NavMeshSource src;
    src.floors.push_back({-10, -10, 10, 10});
    src.boxes.push_back({{{-1, -5}, {1, -5}, {1, 5}, {-1, 5}}});
    std::string error;
    auto mesh = NavMesh::Build(src, {}, &error);
    // An ASSERT cannot be used in a function that returns a value, so callers check the mesh again
    // themselves.
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// Does the segment a-b pass through the rectangle (on the ground plane)?
bool Crosses(Vector3 a, Vector3 b, float minX, float minZ, float maxX, float maxZ) {
    // Tests 201 points along the segment. Bounds are strict, so touching the rectangle's edge does
    // not count. On a segment 10 long the points are 0.05 apart, and a cut shorter than that can
    // go unnoticed.
    for (int i = 0; i <= 200; ++i) {
        Vector3 p = Vector3::LerpUnclamped(a, b, i / 200.0f);
        if (p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ) return true;
    }
    return false;
}

TEST(NavMeshTest, PathGoesAroundTheObstacle) {
    auto mesh = RoomWithWall();
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    // The goal's z of 1 makes the way round the wall's +z end the shorter one; with 0 both ends
    // would be equally far.
    ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 1}, Walkable, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    const auto& c = path.Corners();
    // The start, at least one turn and the goal.
    ASSERT_GE(c.size(), 3u);
    EXPECT_NEAR(c.front().x, -5, 1e-3f);
    EXPECT_NEAR(c.back().x, 5, 1e-3f);
    EXPECT_NEAR(c.back().z, 1, 1e-3f);
    for (size_t i = 1; i < c.size(); ++i)
        EXPECT_FALSE(Crosses(c[i - 1], c[i], -1, -5, 1, 5)) << "segment " << i << " cuts the wall";
    // Round the end of the wall, keeping the walkers' radius from it.
    float shortest = std::sqrt(5.5f * 5.5f + 4.0f * 4.0f) * 2;
    // A straight walk is a little over 10 long. The estimate is 2 * sqrt(46.25), about 13.6, so
    // the length must stay under about 15.1.
    EXPECT_GT(path.Length(), 10.0f);
    EXPECT_LT(path.Length(), shortest + 1.5f);
    bool turnsAtAnEnd = false;
    // Looks for a corner past the wall's end in z and within 2 of its middle in x, which shows
    // that the path turns there and not far out on the floor.
    for (auto& p : c) turnsAtAnEnd |= std::fabs(p.z) > 5.0f && std::fabs(p.x) < 2.0f;
    EXPECT_TRUE(turnsAtAnEnd);

    // Without the wall the same walk is a straight line.
    NavMeshSource open;
    open.floors.push_back({-10, -10, 10, 10});
    auto flat = NavMesh::Build(open, {});
    ASSERT_TRUE(flat);
    // The same path object is used again, which works because CalculatePath clears it first.
    ASSERT_TRUE(flat->CalculatePath({-5, 0, 0}, {5, 0, 1}, Walkable, path));
    EXPECT_EQ(path.Corners().size(), 2u);
}

TEST(NavMeshTest, GoalOffTheMeshGivesNoPath) {
    auto mesh = RoomWithWall();
    ASSERT_TRUE(mesh);
    struct Case {
        const char* name;
        Vector3 to;
        bool found;
    };
    // The tolerance is 0.65 with the default settings. The middle of the wall is 1.5 from the
    // walkable area and x = 14 is 4.5 from it, so both are refused; x = 1.3 is only 0.2 from it
    // and is accepted.
    const Case cases[] = {
        {"inside the wall", {0, 0, 0}, false},
        {"beyond the floor", {14, 0, 0}, false},
        {"far outside", {300, 0, 300}, false},
        {"in the band along the wall", {1.3f, 0, 0}, true},  // within the walkers' radius
        {"on the floor, raised", {5, 2.5f, 5}, true},        // heights are ignored
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        EXPECT_EQ(mesh->CalculatePath({-5, 0, 0}, c.to, Walkable, path), c.found) << c.name;
        if (!c.found) {
            EXPECT_TRUE(path.Corners().empty()) << c.name;
        }
    }
    // A zero mask is turned away before any search, though both points lie on the mesh.
    NavMeshPath path;
    EXPECT_FALSE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, 0, path))
        << "area mask 0 walks nowhere";
}

TEST(NavMeshTest, UnreachableIslandGivesNoPath) {
    NavMeshSource src;
    // The floors leave a gap from x = -2 to 2, which erosion widens to about 5 units, so the mesh
    // has two separate islands.
    src.floors.push_back({-10, -2, -2, 2});
    src.floors.push_back({2, -2, 10, 2});
    auto mesh = NavMesh::Build(src, {});
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    EXPECT_FALSE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, Walkable, path));
    // Both ends lie on the mesh, so the search itself runs and stops short of the goal. That gives
    // PathPartial, where an end off the mesh would leave PathInvalid.
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    EXPECT_TRUE(path.Corners().empty());
}

TEST(NavMeshTest, NearestPointIsFoundOnlyWithinTheRadius) {
    auto mesh = RoomWithWall();
    ASSERT_TRUE(mesh);
    // The walkable area ends 0.5 inside the floor's edge and 0.5 off the wall.
    struct Case {
        const char* name;
        Vector3 point;
        float radius;
        bool found;
        Vector3 expected;
    };
    // Each point is tried with a radius on either side of its true distance: (12, 0, 0) is 2.5
    // from the edge at 9.5, so 4 finds it and 2 does not; (0.2, 0, 0) is 1.3 from the edge at 1.5,
    // so 2 finds it and 1 does not.
    const Case cases[] = {
        {"on the mesh", {4, 0, 3}, 0.1f, true, {4, 0, 3}},
        {"on the mesh, zero radius", {4, 0, 3}, 0, true, {4, 0, 3}},
        {"past the edge, in reach", {12, 0, 0}, 4, true, {9.5f, 0, 0}},
        {"past the edge, out of reach", {12, 0, 0}, 2, false, {}},
        {"inside the wall, in reach", {0.2f, 0, 0}, 2, true, {1.5f, 0, 0}},
        {"inside the wall, out of reach", {0.2f, 0, 0}, 1, false, {}},
        // Square search boxes reach this corner; the round radius does not (2.83 away).
        {"beyond the corner, box but not radius", {11.5f, 0, 11.5f}, 2.5f, false, {}},
        {"beyond the corner, in reach", {11.5f, 0, 11.5f}, 3, true, {9.5f, 0, 9.5f}},
        {"nothing anywhere near", {100, 0, 100}, 5, false, {}},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        bool got = mesh->SamplePosition(c.point, hit, c.radius, Walkable);
        EXPECT_EQ(got, c.found) << c.name;
        EXPECT_EQ(hit.hit, got) << c.name;
        if (got && c.found) {
            // The mesh edge follows 0.1 cells, so the expected positions hold only to about a cell
            // and a half.
            EXPECT_NEAR(hit.position.x, c.expected.x, 0.15f) << c.name;
            EXPECT_NEAR(hit.position.z, c.expected.z, 0.15f) << c.name;
            EXPECT_NEAR(hit.position.y, 0, 0.2f) << c.name;
            EXPECT_LE(hit.distance, c.radius) << c.name;
        }
    }
    NavMeshHit hit;
    // Mask 2 asks for flag bit 1, which Build sets on no polygon.
    EXPECT_FALSE(mesh->SamplePosition({4, 0, 3}, hit, 1, 2)) << "another area is not walkable here";
}

TEST(NavMeshTest, BuildRefusesARoomWithoutFloor) {
    std::string error;
    EXPECT_FALSE(NavMesh::Build({}, {}, &error));
    EXPECT_EQ(error, "no floor");
    NavMeshSource covered;
    covered.floors.push_back({0, 0, 4, 4});
    // The box reaches one unit past the floor on each side, so no cell stays walkable and the
    // build fails only once the polygons are counted.
    covered.boxes.push_back({{{-1, -1}, {5, -1}, {5, 5}, {-1, 5}}});
    EXPECT_FALSE(NavMesh::Build(covered, {}, &error));
    EXPECT_EQ(error, "nothing is walkable");
}

// The navigation cache is static and outlives each test's engine, so it is emptied before and
// after every test. The physics system is installed first because a collider registers with it
// when enabled.
class RoomNavigationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PhysicsSystem::Install(*engine);
        Navigation::ClearCache();
    }
    void TearDown() override {
        Navigation::ClearCache();
        EngineTest::TearDown();
    }
};

TEST_F(RoomNavigationTest, RoomMeshIsBuiltFromObstacleCollidersOnceAndKept) {
    GameObject& room = GameObject::Create("room");
    GameObject& pillar = GameObject::Create("pillar", &room.GetTransform());
    pillar.GetTransform().SetPosition({0, 0, 0});
    auto& box = pillar.AddComponent<BoxCollider>();
    // On the ground this is 2 by 10 around the origin, the same wall as in RoomWithWall; the
    // height of 4 plays no part.
    box.SetSize({2, 4, 10});
    box.SetNavigationObstacle(true);
    GameObject& crate = GameObject::Create("crate", &room.GetTransform());
    crate.GetTransform().SetPosition({5, 0, 5});
    crate.AddComponent<SphereCollider>().SetRadius(1);  // not marked: walkers go through it
    GameObject& rock = GameObject::Create("rock", &room.GetTransform());
    rock.GetTransform().SetPosition({-6, 0, -6});
    auto& round = rock.AddComponent<SphereCollider>();
    round.SetRadius(1);
    round.SetNavigationObstacle(true);

    auto mesh = Navigation::ForRoom("Map1/Room3", {{-10, -10, 10, 10}}, &room.GetTransform());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(Navigation::BuildCount(), 1);
    // Comparing pointers shows that the second call returned the stored mesh, and the unchanged
    // count that nothing was built again.
    EXPECT_EQ(Navigation::ForRoom("Map1/Room3", {{-10, -10, 10, 10}}, &room.GetTransform()), mesh);
    EXPECT_EQ(Navigation::BuildCount(), 1);

    Navigation::SetActive(mesh);
    NavMeshHit hit;
    // The pillar's middle is about 1.5 from walkable floor, and so is the rock's (radius 1 plus
    // the walkers' 0.5), so a reach of 1 finds nothing in either.
    EXPECT_FALSE(Navigation::SamplePosition({0, 0, 0}, hit, 1, Walkable));    // the pillar
    EXPECT_FALSE(Navigation::SamplePosition({-6, 0, -6}, hit, 1, Walkable));  // the rock
    // A reach of 0.1 succeeds only if the floor under the crate was not cut.
    EXPECT_TRUE(
        Navigation::SamplePosition({5, 0, 5}, hit, 0.1f, Walkable));  // the crate is no obstacle
    NavMeshPath path;
    ASSERT_TRUE(Navigation::CalculatePath({-5, 0, 0}, {5, 0, 0}, Walkable, path));
    EXPECT_GE(path.Corners().size(), 3u);

    // Without an active mesh the query fails, though the room's mesh is still cached.
    Navigation::SetActive(nullptr);
    EXPECT_FALSE(Navigation::CalculatePath({-5, 0, 0}, {5, 0, 0}, Walkable, path));
}

}  // namespace
}  // namespace engine::testing
