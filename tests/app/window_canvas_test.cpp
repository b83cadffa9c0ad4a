// The window draws the interface canvas: under a virtual X display, the title's play button is
// a green rectangle where the layout puts it, with its caption's white pixels inside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <stb/stb_image.h>

#include "support/engine_fixture.h"
#include "support/run_game.h"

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
    // a new player answers the age gate first (under 13: no consent form follows)
    auto script = dir.Path() / "script.txt";
    std::ofstream(script) << "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
                             "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n";
    std::string cmd = "xvfb-run -a -s '-screen 0 600x1000x24' " + std::string(LR_BIN_DIR) +
                      "/lanerunner --start-scene main --frames 60 --size 540x960 --data " + (dir.Path() / "data").string() +
                      " --script " + script.string() + " --screenshot " + shot.string() + " >/dev/null 2>&1";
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

// Started as a player starts it: the loading picture with a hint under it first, then the title.
TEST(WindowCanvas, ShowsTheLoadingPictureAndHintThenTheTitle) {
#ifndef LR_HAVE_WINDOW
    GTEST_SKIP() << "built without the window";
#endif
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    auto shoot = [&](int frames, const std::string& name) {
        auto shot = dir.Path() / name;
        std::string cmd = "xvfb-run -a -s '-screen 0 600x1000x24' " + std::string(LR_BIN_DIR) + "/lanerunner --frames " +
                          std::to_string(frames) + " --size 540x960 --data " + (dir.Path() / "data").string() +
                          " --screenshot " + shot.string() + " >/dev/null 2>&1";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        return shot;
    };
    int w = 0, h = 0, n = 0;
    std::string source = std::string(LR_RESOURCES_DIR) + "/Pictures/Glimmerhoof/LoadingScreen.png";
    unsigned char* pic = stbi_load(source.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pic, nullptr);
    unsigned char* mid = pic + (static_cast<size_t>(h / 2) * w + w / 2) * 3;
    Pixel expected{mid[0], mid[1], mid[2]};
    stbi_image_free(pic);

    // a returning player: the age gate was answered in an earlier session, so the title follows
    {
        std::ofstream(dir.Path() / "gate.txt") << "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
                                                  "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n";
        auto r = testsupport::RunGame("--headless --start-scene main --frames 30 --data " + (dir.Path() / "data").string() +
                                      " --script " + (dir.Path() / "gate.txt").string());
        ASSERT_EQ(r.code, 0) << r.output;
    }
    auto first = shoot(20, "loading.png");
    unsigned char* px = stbi_load(first.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) {
        unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    Pixel centre = at(270, 480);
    EXPECT_NEAR(centre.r, expected.r, 12);
    EXPECT_NEAR(centre.g, expected.g, 12);
    EXPECT_NEAR(centre.b, expected.b, 12);
    // the hint: white letters on its dark strip, 1000 x 120 canvas units at (0, -800)
    int white = 0;
    for (int y = 852; y < 908; ++y)
        for (int x = 30; x < 510; ++x) {
            Pixel p = at(x, y);
            white += p.r > 220 && p.g > 220 && p.b > 220;
        }
    EXPECT_GT(white, 100) << "the hint is drawn";
    stbi_image_free(px);

    auto later = shoot(240, "title.png");
    px = stbi_load(later.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    Pixel face = at(130, 740);  // the title's play button
    EXPECT_NEAR(face.g, 179, 6);
    EXPECT_NEAR(face.r, 56, 6);
    stbi_image_free(px);
}

}  // namespace
