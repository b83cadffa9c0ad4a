// What is seen of the runner besides its model, through the game program: the shadow on the
// ground below it (larger in a jump, hidden from a crash to the revive, the shield circle on it),
// the magnet's helmet, the splash of a water landing and the trail that a jump ends.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

using Json = nlohmann::json;

// Seed 9, a run from frame 2 (the README's example run): its pond lies in the fourth cell.
Json RunTo(const testsupport::TempDir& dir, const std::string& name, const std::string& script, int frames) {
    auto r = testsupport::RunScript(dir.Path() / (name + ".txt"), "@2 run start\n" + script,
                                    dir.Path() / (name + "-data"), dir.Path() / (name + ".json"), frames,
                                    "--start-scene main --seed 9");
    EXPECT_EQ(r.code, 0) << r.output;
    return r.dump["run"];
}

TEST(RunnerLooks, TheShadowLiesUnderTheRunnerAndGrowsInAJumpWhichEndsTheTrail) {
    testsupport::TempDir dir;
    const Json running = RunTo(dir, "running", "", 300);
    ASSERT_EQ(running["runner"], "Running");
    ASSERT_TRUE(running["shadow"].is_object()) << running.dump();
    EXPECT_TRUE(running["shadow"]["shown"]);
    EXPECT_NEAR(running["shadow"]["y"].get<double>(), 0, 0.02);  // on the road
    EXPECT_NEAR(running["shadow"]["scale"].get<double>(), 1, 0.01);
    EXPECT_TRUE(running["shadow"]["circle"]) << "the shield circle rides on the shadow";
    EXPECT_EQ(running["helmet"], "hidden");
    EXPECT_GT(running["trailPoints"].get<int>(), 5) << "a trail behind a runner on the ground";

    // 22 frames into a jump the runner is well above the road
    const Json jumping = RunTo(dir, "jumping", "@300 swipe up\n", 322);
    EXPECT_TRUE(jumping["shadow"]["shown"]);
    EXPECT_NEAR(jumping["shadow"]["y"].get<double>(), 0, 0.02);
    EXPECT_GT(jumping["shadow"]["scale"].get<double>(), 1.5);
    EXPECT_LE(jumping["trailPoints"].get<int>(), 1) << "the jump ended the trail";
    EXPECT_NEAR(jumping["shadow"]["z"].get<double>() - running["shadow"]["z"].get<double>(), 4.5, 1.5)
        << "the shadow moves on with the runner";
}

TEST(RunnerLooks, AWaterLandingSwimsAndSplashesAndTheShadowShowsAgainOnTheRevive) {
    testsupport::TempDir dir;
    // the unsteered run lands in the pond a little before frame 640
    const Json swum = RunTo(dir, "pond", "", 640);
    ASSERT_EQ(swum["runner"], "Dead");
    EXPECT_EQ(swum["deathAnim"], "SWIM");
    EXPECT_FALSE(swum["shadow"]["shown"]);
    EXPECT_GT(swum["splash"].get<int>(), 0) << "the splash plays where the runner landed";

    const Json revived = RunTo(dir, "revived", "12.5s run revive\n", 60 * 14);
    ASSERT_EQ(revived["runner"], "Running");
    EXPECT_TRUE(revived["shadow"]["shown"]);
    EXPECT_TRUE(revived["shadow"]["circle"]);

    // the run's end takes the shadow away; the next run makes a new one
    const Json ended = RunTo(dir, "ended", "12.5s run decline\n", 60 * 14);
    EXPECT_EQ(ended["state"], "Death");
    EXPECT_TRUE(ended["shadow"].is_null());
    const Json again = RunTo(dir, "again", "12.5s run decline\n13s run end\n13.2s run start\n", 60 * 15);
    EXPECT_EQ(again["runner"], "Running");
    EXPECT_TRUE(again["shadow"]["shown"]);
    EXPECT_TRUE(again["shadow"]["circle"]);
}

TEST(RunnerLooks, TheMagnetShowsItsHelmetOnTheRunner) {
    testsupport::TempDir dir;
    const Json magnet = RunTo(dir, "magnet", "@200 run pickup Magnet\n", 500);
    ASSERT_GT(magnet["magnet"].get<double>(), 0) << "the magnet was taken";
    EXPECT_EQ(magnet["helmet"], "shown");
}

}  // namespace
