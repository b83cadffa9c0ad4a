// The character screen in the window: under a virtual X display the preview model stands
// between the top panel and the portrait strip, in front of the track's grass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <stb/stb_image.h>

#include "support/engine_fixture.h"
#include "support/run_game.h"

namespace {

TEST(WindowCharacters, TheCharacterScreenShowsItsPreviewModel) {
#ifndef LR_HAVE_WINDOW
    GTEST_SKIP() << "built without the window";
#endif
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    auto shot = dir.Path() / "characters.png";
    auto script = dir.Path() / "script.txt";
    std::ofstream(script) << "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
                             "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
                             "@40 characters open\n";
    std::string cmd = "xvfb-run -a -s '-screen 0 600x1000x24' " + std::string(LR_BIN_DIR) +
                      "/lanerunner --start-scene main --frames 120 --size 540x960 --data " + (dir.Path() / "data").string() +
                      " --script " + script.string() + " --screenshot " + shot.string() + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 540);
    auto at = [&](int x, int y, int c) { return static_cast<int>(px[(static_cast<size_t>(y) * w + x) * 3 + c]); };
    // the first pony's body (lilac) covers the grass (green) in the middle of the view
    int lilac = 0;
    for (int y = 330; y < 400; y += 5)
        for (int x = 200; x < 340; x += 5) lilac += at(x, y, 2) > at(x, y, 1) + 15 ? 1 : 0;
    EXPECT_GT(lilac, 100) << "no model in " << shot;
    // the back button: red at the bottom left
    EXPECT_GT(at(140, 890, 0), 150);
    EXPECT_LT(at(140, 890, 1), 90);
    stbi_image_free(px);
}

}  // namespace
