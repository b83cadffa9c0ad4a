// The window draws the interface canvas: under a virtual X display, the title's play button is
// a green rectangle where the layout puts it, with its caption's white pixels inside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <stb/stb_image.h>

#include "support/engine_fixture.h"

namespace {

struct Pixel {
    int r, g, b;
};

TEST(WindowCanvas, DrawsTheTitlesPlayButtonAndItsCaption) {
#ifndef LR_HAVE_WINDOW
    GTEST_SKIP() << "built without the window";
#endif
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    auto shot = dir.Path() / "shot.png";
    std::string cmd = "xvfb-run -a -s '-screen 0 600x1000x24' " + std::string(LR_BIN_DIR) +
                      "/lanerunner --start-scene main --frames 20 --size 540x960 --data " + (dir.Path() / "data").string() +
                      " --screenshot " + shot.string() + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    auto at = [&](int x, int y) {  // y from the top, as the picture is stored
        unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    // the play button: 600 x 200 canvas units at (0, -600) of 1080 x 1920, so half that in
    // pixels, centred 300 px below the middle: x 120..420, y 730..830 from the top
    Pixel face = at(130, 740);
    EXPECT_NEAR(face.r, 56, 6);
    EXPECT_NEAR(face.g, 179, 6);
    EXPECT_NEAR(face.b, 77, 6);
    Pixel outside = at(100, 740);
    EXPECT_FALSE(std::abs(outside.g - 179) < 6 && std::abs(outside.r - 56) < 6) << "the face spills over its edge";
    int white = 0, whiteOutside = 0;
    for (int y = 730; y < 830; ++y)
        for (int x = 120; x < 420; ++x) {
            Pixel p = at(x, y);
            if (p.r > 230 && p.g > 230 && p.b > 230) ++white;
        }
    for (int y = 730; y < 830; ++y)
        for (int x = 0; x < 110; ++x) {
            Pixel p = at(x, y);
            if (p.r > 230 && p.g > 230 && p.b > 230) ++whiteOutside;
        }
    EXPECT_GT(white, 300) << "the caption PLAY is drawn inside the button";
    EXPECT_EQ(whiteOutside, 0);
    stbi_image_free(px);
}

}  // namespace
