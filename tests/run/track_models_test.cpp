// The packaged model catalogue as the run meets it: every model the run names is there, the
// models keep the rules the runner's probes rely on, and a small track of real models answers
// the runner's rays as it should.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/core/template.h"
#include "platform/physics/physics.h"
#include "platform/render/model_catalogue.h"
#include "run/ObstacleType.h"
#include "support/engine_fixture.h"

namespace {

using namespace Vantrel::GameEngine;
using eng::LayerMask;
using eng::Vector3;

// BARRICADE -> Barricade, RAMP_BLUE_LONG_DOWN -> RampBlueLongDown: the obstacle table's names.
std::string TableName(std::string_view member) {
    // Turns an upper-case enum member into the table's name, one character at a time. For
    // RAMP_BLUE the R is kept, AMP becomes amp, the underscore is dropped and raises the flag
    // again, so the B is kept too. The kept letter is copied as it stands, so the member has to be
    // in capitals already.
    std::string out;
    bool up = true;
    for (char ch : member) {
        if (ch == '_') {
            up = true;
            continue;
        }
        // tolower takes an int and is undefined for negative values, which a plain char can hold;
        // hence the cast to unsigned char first.
        out += up ? ch : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        up = false;
    }
    return out;
}

std::vector<eng::BoxCollider*> Colliders(eng::GameObject* root) {
    return root->GetComponentsInChildren<eng::BoxCollider>(true);
}

class TrackModels : public testsupport::EngineTest {
protected:
    // Reports a missing path and returns null instead of ending the test, so one run can name
    // several missing models. The test below ignores the result, so a model that failed to load
    // shows up again in the ray that should have met it.
    eng::GameObject* Place(const std::string& path, Vector3 at) {
        eng::TemplatePtr t = eng::ModelCatalogue::Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? eng::Instantiate(t, at, eng::Quaternion::Identity()) : nullptr;
    }
};

const LayerMask kGround = LayerMask::AllExcept({13});
// The runner's look ahead on foot. Its ray skips layers 9, 11, 13, 14, 17, 18, 22 and 23.
const LayerMask kForward = LayerMask::AllExcept({9, 11, 13, 14, 17, 18, 22, 23});
// Against the forward mask this one also skips layers 15 and 16 but lets layer 11 in. A collider
// that stops a standing runner and not a sliding one therefore sits on 15 or 16.
const LayerMask kSliding = LayerMask::AllExcept({9, 13, 14, 15, 16, 17, 18, 22, 23});
const LayerMask kSide = LayerMask::AllExcept({18, 22});

}  // namespace

TEST_F(TrackModels, EveryModelTheRunNamesIsThere) {
    std::vector<std::string> paths;
    for (auto& [type, name] : kObstacleTypeNames.entries) paths.push_back("Obstacles/" + TableName(name));
    for (const char* p : {"Magnet", "ScoreMultiplier", "MonthlyCollectable", "MysteryBox", "DoubleJump", "Invincibility",
                          "RainbowRoad", "ChallengeToken", "ShoppingItem1", "ShoppingItem2", "ShoppingItem3",
                          "ShoppingItem4"})
        paths.push_back(std::string("Pickups/") + p);
    for (const char* p : {"Coins/Coin", "Coins/SpecialCoin", "Clouds/Cloud1", "Clouds/Cloud2", "Clouds/Cloud3",
                          "Track/RainbowWall", "Runner/Shadow", "Runner/MagnetHelmet"})
        paths.push_back(p);
    // EXPECT rather than ASSERT, so the loop goes on and lists each missing path in one run.
    for (auto& p : paths) EXPECT_NE(eng::ModelCatalogue::Find(p), nullptr) << p;
    EXPECT_EQ(paths.front(), "Obstacles/Barricade");
}

TEST_F(TrackModels, ModelsKeepTheRulesTheRunnersProbesRelyOn) {
    for (const std::string& path : eng::ModelCatalogue::Paths()) {
        // Adds the model's path to any failure in this round; without it the checks below would
        // not say which model broke the rule.
        SCOPED_TRACE(path);
        eng::GameObject* root = eng::Instantiate(eng::ModelCatalogue::Find(path));
        ASSERT_NE(root, nullptr);
        auto cols = Colliders(root);
        EXPECT_EQ(root->GetComponent<eng::BoxCollider>(), nullptr) << "colliders sit on children";
        // rfind with position 0 can match only at the very start, which makes it a prefix test
        // that doesn't scan the rest of the path.
        auto starts = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
        if (starts("Environment/")) {
            eng::Transform* g = root->transform().Find("Ground");
            ASSERT_NE(g, nullptr);
            eng::Bounds b = g->gameObject()->GetComponent<eng::BoxCollider>()->bounds();
            EXPECT_NEAR(b.Max().y, 0.0f, 1e-5f);
            // Half of 39.99 is 19.995. A cell at z 0 ends at 19.995 and the next, at z 39.99,
            // begins at 39.99 - 19.995 = 19.995, so a shorter ground would open a gap at the seam.
            EXPECT_LE(b.Min().z, -19.995f);
            EXPECT_GE(b.Max().z, 19.995f) << "cells 39.99 apart leave no gap";
            // The right lane lies at x 1.5, so the ground has to reach at least half a unit beyond
            // it.
            EXPECT_GE(b.Max().x, 2.0f);
            for (auto* c : cols) EXPECT_EQ(c->gameObject()->Layer(), eng::layers::Walkable) << c->Name();
        } else if (starts("Obstacles/")) {
            EXPECT_FALSE(cols.empty());
        } else {
            EXPECT_TRUE(cols.empty()) << "coins, pickups, clouds, the wall and the runner's parts must not meet rays";
        }
        // pads and ground patches are met by standing on them: their tops stay clear of the
        // forward and side probes, which run 0.1 above the feet
        for (auto* c : cols)
            for (const char* pad : {"Spring", "SpeedLane", "SlowLane", "JumpPad", "Water", "Slide"})
                if (c->gameObject()->CompareTag(pad)) {
                    // The limit is 0.099, a thousandth below the height of the probes, so that a
                    // top level with the ray can't count as a hit through rounding.
                    EXPECT_LT(c->bounds().Max().y, 0.1f - 1e-3f) << c->gameObject()->Name();
                }
        if (starts("Obstacles/SpeedLane") || starts("Obstacles/SlowLane") || starts("Obstacles/JumpPad")) {
            // Everything after the slash, so "Obstacles/JumpPad" gives "JumpPad". The collider
            // must carry this word in its name and have it as its tag. With the pad rule above,
            // its top ends up between 0 and 0.099.
            std::string word = path.substr(path.find('/') + 1);
            ASSERT_EQ(cols.size(), 1u);
            EXPECT_NE(cols[0]->gameObject()->Name().find(word), std::string::npos);
            EXPECT_TRUE(cols[0]->gameObject()->CompareTag(word));
            EXPECT_GT(cols[0]->bounds().Max().y, 0.0f) << "above the cell ground, so it is what the shadow ray meets";
        }
        eng::Destroy(root);
    }
    // The tag is wanted on the model's root here, not on the collider. The tunnel check in the
    // next test reads it from the parent of the collider it hits.
    EXPECT_TRUE(eng::Instantiate(eng::ModelCatalogue::Find("Obstacles/Tunnel"))->CompareTag("Pipe"));
    EXPECT_TRUE(eng::Instantiate(eng::ModelCatalogue::Find("Obstacles/Slide"))->CompareTag("SlideStart"));
}

// Lays three lanes at x -1.5, 0 and 1.5 over two cells. The spots are chosen so that each ray has
// one expected first hit, which is why several rays start just past an earlier obstacle.
TEST_F(TrackModels, ASmallTrackAnswersTheRunnersRays) {
    Place("Environment/Normal/City1/City Straight", {0, 0, 0});
    Place("Environment/Normal/City1/City Straight", {0, 0, 39.99f});
    Place("Obstacles/Barricade", {0, 0, 5});
    Place("Obstacles/FlyingBirds", {0, 0, 12});
    Place("Obstacles/Tree", {1.5f, 0, 5});
    Place("Obstacles/Hoop", {-1.5f, 0, 3});
    Place("Obstacles/Ramp", {-1.5f, 0, 10});
    Place("Obstacles/Tunnel", {1.5f, 0, 15});
    Place("Obstacles/Pond", {0, 0, -10});

    auto ray = [](Vector3 o, Vector3 d, float reach, LayerMask m) { return eng::Physics::Raycast(o, d, reach, m); };
    auto rootOf = [](const eng::RaycastHit& h) { return h.transform()->Root()->gameObject()->Name(); };

    // z -15 is bare ground behind the pond at -10. The ray starts 0.55 up and the ground's top is
    // at 0, so the distance is the starting height.
    auto h = ray({0, 0.55f, -15}, Vector3::Down(), 1000, kGround);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->gameObject()->Name(), "Ground");
    EXPECT_NEAR(h->distance, 0.55f, 1e-4f);
    // The cells meet at z 19.995, so this ray falls 0.005 short of the seam.
    h = ray({0, 0.55f, 19.99f}, Vector3::Down(), 1000, kGround);
    ASSERT_TRUE(h) << "the seam between two cells is covered";
    EXPECT_NEAR(h->distance, 0.55f, 1e-4f);

    h = ray({0, 0.1f, 0}, Vector3::Forward(), 1000, kForward);
    ASSERT_TRUE(h);
    EXPECT_EQ(rootOf(*h), "Barricade");
    // The barricade stands at z 5 and its near face is a quarter unit closer, at 4.75. The birds
    // at z 12 are on the same line, so this also shows that the nearest hit is the one returned.
    EXPECT_NEAR(h->distance, 4.75f, 1e-4f);
    EXPECT_EQ(h->transform()->Parent()->gameObject()->Name(), "Barricade") << "the hit's parent is the model";

    h = ray({0, 0.1f, 6}, Vector3::Forward(), 1000, kForward);
    ASSERT_TRUE(h);
    EXPECT_EQ(rootOf(*h), "FlyingBirds");
    EXPECT_FALSE(ray({0, 0.1f, 6}, Vector3::Forward(), 30, kSliding)) << "a slide passes under the birds";
    EXPECT_FALSE(eng::Physics::CheckBox({0, 0.5f, 12}, Vector3::One() * 0.001f, eng::Quaternion::Identity(),
                                        LayerMask::Only({0})))
        << "the duck-under is not on the layer the point probe counts";

    // The ray starts at the barricade's own x and z and must still report the tree. The tree
    // stands at x 1.5, so a distance of 0.85 puts its near side 0.65 from its centre.
    h = ray({0, 0.1f, 5}, Vector3::Right(), 100, kSide);
    ASSERT_TRUE(h);
    EXPECT_EQ(rootOf(*h), "Tree");
    EXPECT_NEAR(h->distance, 0.85f, 1e-4f);

    h = ray({-1.5f, 0.55f, 3}, Vector3::Down(), 1000, kGround);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->gameObject()->CompareTag("Spring"));
    EXPECT_FALSE(ray({-0.75f, 0.1f, 3}, Vector3::Left(), 100, kSide))
        << "changing lane onto the spring is not stopped by its side";

    float last = 0;  // the ramp starts from the ground
    // Samples z 10.5 to 17.5, eight points one unit apart. Each height is compared with the one
    // before, and the first with the ground at 0, so a step at the foot of the ramp would fail as
    // well.
    for (float z = 10.5f; z < 18; z += 1.0f) {
        h = ray({-1.5f, 5, z}, Vector3::Down(), 1000, kGround);
        ASSERT_TRUE(h);
        float y = h->point.y;
        EXPECT_GT(y, last) << "the ramp climbs steadily, z " << z;
        EXPECT_LT(y - last, 0.55f) << "a unit's run rises less than the ground ray steps up";
        last = y;
    }
    h = ray({-1.5f, 5, 19}, Vector3::Down(), 1000, kGround);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->point.y, 2.0f, 1e-3f) << "and levels out on its top";
    EXPECT_FALSE(ray({-1.5f, 0.1f, 8}, Vector3::Forward(), 20, kForward)) << "running into a ramp is no crash";

    // Starting at z 8 leaves the tree at z 5 behind, so the tunnel at z 15 is the first thing in
    // the right lane.
    h = ray({1.5f, 0.1f, 8}, Vector3::Forward(), 1000, kForward);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->transform()->Parent()->gameObject()->CompareTag("Pipe"));

    h = ray({0, 0.55f, -10}, Vector3::Down(), 1000, kGround);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->gameObject()->CompareTag("Water"));
}
