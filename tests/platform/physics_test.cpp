/*
 * Checks ray and box queries against a small fixed scene of box colliders, with expected distances
 * worked out by hand from the box sizes. The fixture builds the scene afresh before each test; the
 * tests query it, then move, switch off or destroy parts of it and query again. Since the numbers
 * in the tests derive from the scene's measurements, changing a position or size in the fixture
 * means redoing those distances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"

using namespace eng;
using testsupport::EngineTest;

namespace {

// Only the breakable layer is left out, so a downward ray with this mask can stop on the ground,
// the spring or the ramp.
const LayerMask kGroundMask = LayerMask::AllExcept({layers::Breakable});
// Leaves out the layers of the ground and the ramp, so a ray along the track at y = 0.1 runs
// through the slope but still meets the jump-over and the duck-under.
const LayerMask kForwardMask = LayerMask::AllExcept({9, 11, 13, 14, 17, 18, 22, 23});
// Also leaves out the duck-under's layer, which is what lets the same low ray pass it while the
// jump-over still stops it.
const LayerMask kSlidingMask = LayerMask::AllExcept({9, 13, 14, 15, 16, 17, 18, 22, 23});
const LayerMask kSideMask = LayerMask::AllExcept({18, 22});
constexpr float kRampDegrees = 14.0f;

// One cell of track the way the models lay it out: every collider on a child of its model root.
class PhysicsWorld : public EngineTest {
protected:
    // The faces the tests measure to: ground top at y = 0, Barricade front at z = 5 - 0.25 = 4.75,
    // Birds front at z = 9.75, Car side at x = 1.5 - 0.65 = 0.85 and Hoop top at y = 0.1.
    void SetUp() override {
        EngineTest::SetUp();
        ground = Part("Cell", "Ground", {0, 0, 0}, {0, -0.5f, 0}, {8, 1, 40}, layers::Walkable);
        jumpOver = Part("Barricade", "Collider", {0, 0, 5}, {0, 0.35f, 0}, {1.2f, 0.7f, 0.5f}, layers::Default);
        duckUnder = Part("Birds", "Collider", {0, 0, 10}, {0, 1.0f, 0}, {1.2f, 2.0f, 0.5f}, layers::Slidable);
        blocker = Part("Car", "Collider", {1.5f, 0, 5}, {0, 1.25f, 0}, {1.3f, 2.5f, 3}, layers::Default);
        spring = Part("Hoop", "Spring", {-1.5f, 0, 3}, {0, 0.05f, 0}, {1.2f, 0.1f, 1.2f}, layers::Spring, "Spring");
        // A thin sloped box rising along +z whose top surface passes through (-1.5, 1, 16).
        GameObject* rampRoot = CreateGameObject("Ramp");
        ramp = CreateGameObject("Slope", &rampRoot->transform());
        ramp->SetLayer(layers::Ramp);
        ramp->transform().SetLocalEulerAngles({-kRampDegrees, 0, 0});
        Vector3 up = ramp->transform().Up();
        // The rotation has to be set before Up() is read. The box is 0.2 thick, so its centre goes
        // 0.1 below the wanted surface point, measured along the tilted up axis and not along
        // world y.
        ramp->transform().SetPosition(Vector3{-1.5f, 1.0f, 16} - up * 0.1f);
        ramp->AddComponent<BoxCollider>(Vector3{}, Vector3{1.2f, 0.2f, 8});
    }

    // Puts the root at a world position and the box centre in the child's local space, so moving,
    // scaling or deactivating the root carries the collider along. The child is returned; tests
    // reach the root through Parent().
    GameObject* Part(const char* root, const char* child, Vector3 at, Vector3 center, Vector3 size, int layer,
                     const char* tag = "Untagged") {
        GameObject* r = CreateGameObject(root);
        r->transform().SetPosition(at);
        GameObject* c = CreateGameObject(child, &r->transform());
        c->SetLayer(layer);
        c->SetTag(tag);
        c->AddComponent<BoxCollider>(center, size);
        return c;
    }
    // Names the model root, since several children share the name "Collider". A hit without a
    // transform gives "", the same value the case table uses for no hit.
    static std::string RootName(const RaycastHit& h) {
        Transform* t = h.transform();
        return t ? t->Root()->gameObject()->Name() : "";
    }

    // These point at the children that carry the colliders, not at the model roots.
    GameObject *ground, *jumpOver, *duckUnder, *blocker, *spring, *ramp;
};

}  // namespace

TEST_F(PhysicsWorld, RaysFindTheNearestColliderTheirMaskAllows) {
    struct Case {
        const char* what;
        Vector3 origin, dir;
        float maxDistance;
        LayerMask mask;
        const char* hitRoot;  // "" for no hit
        float distance;
    };
    // The side probes start at (0, 0.1, 5), which is inside the Barricade, so they reach the Car
    // only because a ray ignores a collider it starts in. The upward ray from inside the ground
    // relies on the same rule: it leaves the ground unseen and meets the underside of Birds at y =
    // 0, 0.5 away.
    const Case cases[] = {
        {"ground ray from 0.55 above the feet", {0, 0.55f, 0}, {0, -1, 0}, 1000, kGroundMask, "Cell", 0.55f},
        {"ground ray is inclusive at its reach", {0, 0.55f, 0}, {0, -1, 0}, 0.55f, kGroundMask, "Cell", 0.55f},
        {"ground ray too short", {0, 0.55f, 0}, {0, -1, 0}, 0.5f, kGroundMask, "", 0},
        {"ground is invisible to a mask without Walkable", {0, 0.55f, 0}, {0, -1, 0}, 1000, kForwardMask, "", 0},
        {"forward ray meets the jump-over", {0, 0.1f, 0}, {0, 0, 1}, 1000, kForwardMask, "Barricade", 4.75f},
        {"sliding still meets the jump-over", {0, 0.1f, 0}, {0, 0, 1}, 1000, kSlidingMask, "Barricade", 4.75f},
        {"forward ray meets the duck-under", {0, 0.1f, 6}, {0, 0, 1}, 1000, kForwardMask, "Birds", 3.75f},
        {"a slide passes under the duck-under", {0, 0.1f, 6}, {0, 0, 1}, 1000, kSlidingMask, "", 0},
        {"forward ray passes through the ramp", {-1.5f, 0.1f, 5}, {0, 0, 1}, 1000, kForwardMask, "", 0},
        {"landing on the spring", {-1.5f, 0.55f, 3}, {0, -1, 0}, 1000, kGroundMask, "Hoop", 0.45f},
        {"side probe toward the blocker", {0, 0.1f, 5}, {1, 0, 0}, 100, kSideMask, "Car", 0.85f},
        {"direction need not be unit length", {0, 0.1f, 5}, {7, 0, 0}, 100, kSideMask, "Car", 0.85f},
        {"ray from inside the blocker ignores it", {1.5f, 1, 5}, {0, 0, 1}, 1000, LayerMask::All(), "", 0},
        {"ray from inside the ground finds what lies beyond", {0, -0.5f, 10}, {0, 1, 0}, 1000, LayerMask::All(),
         "Birds", 0.5f},
        {"ray from inside the ground going down finds nothing", {0, -0.5f, 0}, {0, -1, 0}, 1000,
         LayerMask::All(), "", 0},
        {"ground ray on the ramp stands on the slope", {-1.5f, 1.55f, 16}, {0, -1, 0}, 1000, kGroundMask, "Ramp",
         0.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.dir, hit, c.maxDistance, c.mask);
        // Stops the test on a mismatch, because the checks below read a hit that is only
        // meaningful when one was found.
        ASSERT_EQ(got, c.hitRoot[0] != '\0');
        if (!got) continue;
        EXPECT_EQ(RootName(hit), c.hitRoot);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // Distances are in world units whatever the length of the direction: {7, 0, 0} with
        // distance 0.85 must give a point 0.85 away, not 5.95.
        Vector3 expect = c.origin + c.dir.Normalized() * c.distance;
        EXPECT_NEAR((hit.point - expect).Magnitude(), 0.0f, 1e-4f);
    }
}

TEST_F(PhysicsWorld, HitsCarryTheSurfaceNormalAndTheColliderObject) {
    auto h = Physics::Raycast({-1.5f, 0.55f, 3}, Vector3::Down(), 10, kGroundMask);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->gameObject(), spring);
    EXPECT_TRUE(h->gameObject()->CompareTag("Spring"));
    EXPECT_EQ(h->gameObject()->Layer(), layers::Spring);
    EXPECT_NEAR((h->normal - Vector3::Up()).Magnitude(), 0.0f, 1e-5f);

    h = Physics::Raycast({-1.5f, 1.55f, 16}, Vector3::Down(), 10, kGroundMask);
    ASSERT_TRUE(h);
    // For 14 degrees the expected normal is about (0, 0.970, -0.242).
    float a = kRampDegrees * kDeg2Rad;
    EXPECT_NEAR((h->normal - Vector3{0, std::cos(a), -std::sin(a)}).Magnitude(), 0.0f, 1e-4f)
        << "the slope's normal leans back toward the runner";

    h = Physics::Raycast({0, 0.1f, 0}, Vector3::Forward(), 100, kForwardMask);
    ASSERT_TRUE(h);
    EXPECT_NEAR((h->normal - Vector3::Back()).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(PhysicsWorld, SwitchedOffCollidersAndInactiveObjectsTakeNoPart) {
    auto groundHit = [] { return Physics::Raycast({0, 0.55f, 0}, Vector3::Down(), 1000, kGroundMask).has_value(); };
    auto* col = ground->GetComponent<BoxCollider>();
    ASSERT_TRUE(groundHit());
    EXPECT_TRUE(col->bounds().Contains({0, -0.5f, 0}));

    col->SetEnabled(false);
    EXPECT_FALSE(groundHit());
    EXPECT_FALSE(col->bounds().Contains({0, -0.5f, 0})) << "a switched-off collider's bounds contain nothing";
    // Box queries must skip the collider too, even with the probe at its very centre.
    EXPECT_FALSE(Physics::CheckBox({0, -0.5f, 0}, Vector3::One() * 0.001f, Quaternion::Identity(), kGroundMask));
    col->SetEnabled(true);
    EXPECT_TRUE(groundHit());

    ground->SetActive(false);
    EXPECT_FALSE(groundHit());
    ground->SetActive(true);
    // The child's own active flag stays on here; only the parent's state changes, and that alone
    // must hide the collider.
    ground->transform().Parent()->gameObject()->SetActive(false);
    EXPECT_FALSE(groundHit()) << "an inactive parent takes its colliders out";
    EXPECT_TRUE(col->bounds().empty);
    ground->transform().Parent()->gameObject()->SetActive(true);
    EXPECT_TRUE(groundHit());
}

TEST_F(PhysicsWorld, QueriesSeeObjectsWhereTheyAreNow) {
    // No frame runs between the move and the query, so the new place must count at once: 8 - 0.25
    // = 7.75.
    jumpOver->transform().Parent()->SetPosition({0, 0, 8});
    auto h = Physics::Raycast({0, 0.1f, 0}, Vector3::Forward(), 1000, kForwardMask);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->distance, 7.75f, 1e-4f);

    // Scale and turn the parent: the collider follows both.
    Transform& root = blocker->transform().Parent()->gameObject()->transform();
    // The Car's box is 1.3 wide, so doubling x gives 2.6.
    root.SetLocalScale({2, 1, 1});
    EXPECT_NEAR(blocker->GetComponent<BoxCollider>()->bounds().Size().x, 2.6f, 1e-4f);
    // A quarter turn about y swaps the extents: the length of 3 now lies along x and the scaled
    // width of 2.6 along z.
    root.SetLocalEulerAngles({0, 90, 0});
    Bounds b = blocker->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.Size().x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.Size().z, 2.6f, 1e-4f);
}

TEST_F(PhysicsWorld, BoxOverlapsFollowTheBoxesTrueShape) {
    const Vector3 tiny{0.001f, 0.001f, 0.001f};
    EXPECT_TRUE(Physics::CheckBox({0, 0.35f, 5}, tiny));
    EXPECT_TRUE(Physics::CheckBox({0, 0.35f, 4.7505f}, tiny)) << "the probe's own half-size reaches the face";
    // The probe spans z 4.739 to 4.741 and stays short of the face at 4.75.
    EXPECT_FALSE(Physics::CheckBox({0, 0.35f, 4.74f}, tiny));
    EXPECT_FALSE(Physics::CheckBox({0, 0.35f, 5}, tiny, Quaternion::Identity(), LayerMask::AllExcept({0})));

    // A box turned 45 degrees: a point inside its world bounds but off its corner is outside it.
    GameObject* post = CreateGameObject("Post");
    post->transform().SetPosition({0, 5, 0});
    post->transform().SetEulerAngles({0, 45, 0});
    auto* col = post->AddComponent<BoxCollider>(Vector3{}, Vector3{2, 2, 2});
    // Turned by 45 degrees, the box reaches sqrt(2), about 1.414, along x and z, and a point is
    // inside when |x| + |z| stays below that. Here 0.9 + 0.9 = 1.8 is outside, though each
    // coordinate fits the world bounds; (1.3, 0) is inside.
    Vector3 offCorner{0.9f, 5, 0.9f};
    EXPECT_TRUE(col->bounds().Contains(offCorner));
    EXPECT_FALSE(Physics::CheckBox(offCorner, tiny));
    EXPECT_TRUE(Physics::CheckBox({1.3f, 5, 0}, tiny));

    std::vector<BoxCollider*> found;
    // The query covers x 0.55 to 0.95, so it touches the Barricade, which ends at 0.6, and the
    // Car, which starts at 0.85. Its underside at y = 0.3 keeps the ground out.
    EXPECT_EQ(Physics::OverlapBox({0.75f, 0.5f, 5}, {0.2f, 0.2f, 0.2f}, Quaternion::Identity(), LayerMask::All(), found),
              2);
    EXPECT_EQ(found[0]->gameObject(), jumpOver);
    EXPECT_EQ(found[1]->gameObject(), blocker);
}

TEST_F(PhysicsWorld, RaycastAllListsEveryHitNearestFirst) {
    std::vector<RaycastHit> hits;
    EXPECT_EQ(Physics::RaycastAll({0, 0.1f, 0}, Vector3::Forward(), 1000, LayerMask::All(), hits), 2);
    EXPECT_EQ(hits[0].gameObject(), jumpOver);
    EXPECT_EQ(hits[1].gameObject(), duckUnder);
    // The Barricade at 4.75 is within a reach of 5, the Birds at 9.75 are not.
    EXPECT_EQ(Physics::RaycastAll({0, 0.1f, 0}, Vector3::Forward(), 5, LayerMask::All(), hits), 1);
    EXPECT_EQ(Physics::RaycastAll({0, 0.1f, 0}, Vector3::Forward(), 5, LayerMask::Only({5}), hits), 0);
}

TEST_F(PhysicsWorld, EquallyNearHitsGoToTheOlderColliderAndKeptHitsLetGo) {
    // The twin has exactly the same box and place as the Barricade, so both are hit at 4.75 and
    // only creation order can decide between them.
    GameObject* twin = Part("Twin", "Collider", {0, 0, 5}, {0, 0.35f, 0}, {1.2f, 0.7f, 0.5f}, layers::Default);
    auto h = Physics::Raycast({0, 0.1f, 0}, Vector3::Forward(), 100);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->gameObject(), jumpOver);

    Destroy(jumpOver->transform().Parent()->gameObject());
    // Runs a frame so that the destruction has taken effect before the kept hit is read; it must
    // then give null and not a stale pointer.
    Frames(1);
    EXPECT_EQ(h->collider(), nullptr) << "a hit kept across frames lets its object go";
    EXPECT_EQ(h->gameObject(), nullptr);
    auto again = Physics::Raycast({0, 0.1f, 0}, Vector3::Forward(), 100);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->gameObject(), twin);
}

TEST_F(PhysicsWorld, QueriesAllocateNothingOnceBuffersHaveGrown) {
    // The result vectors live outside the lambda so that they keep their capacity from one call to
    // the next.
    std::vector<RaycastHit> hits;
    std::vector<BoxCollider*> found;
    RaycastHit keep;
    auto frame = [&] {
        Physics::Raycast({0, 0.55f, 0}, Vector3::Down(), keep, 1000, kGroundMask);
        Physics::Raycast({0, 0.1f, 0}, Vector3::Forward(), keep, 1000, kForwardMask);
        Physics::RaycastAll({0, 0.1f, 0}, Vector3::Forward(), 1000, LayerMask::All(), hits);
        Physics::CheckBox({0, 0.35f, 5}, {0.001f, 0.001f, 0.001f});
        Physics::OverlapBox({0.75f, 0.5f, 5}, {0.2f, 0.2f, 0.2f}, Quaternion::Identity(), LayerMask::All(), found);
        (void)blocker->GetComponent<BoxCollider>()->bounds();
    };
    frame();  // warm-up grows the buffers
    // Counting starts after the warm-up call, so the growth of the buffers is not charged to the
    // 100 frames that follow.
    testsupport::AllocationScope allocations;
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(allocations.Count(), 0u);
}
