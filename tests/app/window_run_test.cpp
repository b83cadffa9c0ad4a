// A run in the window: under a virtual X display, a few seconds after the start the camera has
// swung round behind the runner, which stands in the middle lane on the track.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <stb/stb_image.h>

#include "support/engine_fixture.h"

namespace {

TEST(WindowRun, ShowsTheRunnerInItsLaneOnTheTrackSeenFromBehind) {
#ifndef LR_HAVE_WINDOW
    GTEST_SKIP() << "built without the window";
#endif
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    auto shot = dir.Path() / "run.png";
    auto script = dir.Path() / "run.txt";
    // a new player answers the age gate first (under 13: no consent form follows)
    std::ofstream(script) << "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
                             "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
                             "@5 run start\n";
    std::string cmd = "xvfb-run -a -s '-screen 0 600x1000x24' " + std::string(LR_BIN_DIR) +
                      "/lanerunner --start-scene main --frames 120 --size 540x960 --seed 9 --data " + (dir.Path() / "data").string() +
                      " --script " + script.string() + " --screenshot " + shot.string() + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 540);
    auto like = [&](int x, int y, const unsigned char* ref) {  // y from the top
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        return std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) < 24;
    };
    // the road's colour, near the bottom corner
    const unsigned char* road = px + (static_cast<size_t>(640) * w + 30) * 3;
    // across the lower half (below the title, above the play button): road at both sides,
    // the runner's back in the middle
    int left = 0, right = 0, runner = 0, runnerMinX = w, runnerMaxX = 0;
    for (int y = 420; y < 700; y += 4)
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
    const int rows = (700 - 420) / 4, sideCells = rows * 60;
    EXPECT_GT(left, sideCells * 9 / 10) << "road left of the runner";
    EXPECT_GT(right, sideCells * 9 / 10) << "road right of the runner";
    EXPECT_GT(runner, rows * 40) << "something stands on the road ahead of the camera";
    // in the middle lane: as far from the left edge as from the right
    EXPECT_NEAR((runnerMinX + runnerMaxX) / 2, w / 2, 20);
    stbi_image_free(px);
}

}  // namespace
