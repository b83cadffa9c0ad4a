// A run in the window: under a virtual X display, a few seconds after the start the camera has
// swung round behind the runner, which stands in the middle lane on the track, its pale trail
// running back from its feet along the lane.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <stb/stb_image.h>

#include "support/engine_fixture.h"
#include "support/window_shot.h"
#include "support/flow.h"

namespace {

TEST(WindowRun, ShowsTheRunnerInItsLaneOnTheTrackSeenFromBehind) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    auto shot = dir.Path() / "run.png";
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootScript(dir.Path(), "run", std::string(testsupport::kAgeGate) + "@5 run start\n",
                                         "--frames 120 --seed 9", &cmd))
        << cmd;
    testsupport::Picture picture(shot);
    ASSERT_NE(picture.px, nullptr);
    ASSERT_EQ(picture.w, 540);
    const int w = picture.w;
    const unsigned char* px = picture.px;
    auto like = [&](int x, int y, const unsigned char* ref) {  // y from the top
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        return std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) < 24;
    };
    // the road's colour, near the bottom corner
    const unsigned char* road = px + (static_cast<size_t>(640) * w + 30) * 3;
    // across the lower half (below the title, above the play button): road at both sides,
    // the runner's back in the middle
    constexpr int kTop = 480, kBottom = 840;  // where the runner stands, seen from behind
    int left = 0, right = 0, runner = 0, runnerMinX = w, runnerMaxX = 0;
    for (int y = kTop; y < kBottom; y += 4)
        for (int x = 0; x < w; x += 2) {
            if (like(x, y, road)) {
                left += x < 120;
                right += x >= w - 120;
                continue;
            }
            if (x < 120 || x >= w - 120) continue;
            ++runner;
            runnerMinX = std::min(runnerMinX, x);
            runnerMaxX = std::max(runnerMaxX, x);
        }
    const int rows = (kBottom - kTop) / 4, sideCells = rows * 60;
    EXPECT_GT(left, sideCells * 9 / 10) << "road left of the runner";
    EXPECT_GT(right, sideCells * 9 / 10) << "road right of the runner";
    EXPECT_GT(runner, rows * 25) << "something stands on the road ahead of the camera";
    // in the middle lane: as far from the left edge as from the right
    EXPECT_NEAR((runnerMinX + runnerMaxX) / 2, w / 2, 20);
}

TEST(WindowRun, TheRunnersTrailRunsBackFromItsFeetAlongItsLane) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootScript(dir.Path(), "trail", std::string(testsupport::kAgeGate) + "@5 run start\n",
                                         "--frames 120 --seed 9", &cmd))
        << cmd;
    testsupport::Picture picture(dir.Path() / "trail.png");
    ASSERT_NE(picture.px, nullptr);
    const int w = picture.w;
    auto at = [&](int x, int y) { return picture.px + (static_cast<size_t>(y) * w + x) * 3; };
    const unsigned char* road = at(30, 640);
    // the trail is white, half see-through: the road shows through it paler in every channel
    auto pale = [&](int x, int y) {
        const unsigned char* p = at(x, y);
        return p[0] > road[0] + 25 && p[1] > road[1] + 25 && p[2] > road[2] + 25;
    };
    // between the runner's feet and the bottom of the screen: pale down the middle lane only
    int middle = 0, sides = 0, rowsWithTrail = 0;
    for (int y = 880; y < picture.h; y += 4) {
        bool row = false;
        for (int x = 0; x < w; x += 2) {
            if (!pale(x, y)) continue;
            if (std::abs(x - w / 2) < 80) {
                ++middle;
                row = true;
            } else {
                ++sides;
            }
        }
        rowsWithTrail += row;
    }
    const int rows = (picture.h - 880) / 4;
    EXPECT_EQ(rowsWithTrail, rows) << "the trail reaches from the feet to the screen's bottom";
    EXPECT_GT(middle, rows * 10) << "a ribbon, not a hairline";
    EXPECT_EQ(sides, 0) << "nothing pale beside the lane";
}

}  // namespace
