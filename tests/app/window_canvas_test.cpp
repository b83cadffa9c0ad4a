// The window draws the interface canvas: under a virtual X display, the title's play button is
// a green rectangle where the layout puts it, with its caption's white pixels inside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <stb/stb_image.h>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/window_shot.h"
#include "support/run_game.h"

namespace {

struct Pixel {
    int r, g, b;
};

TEST(WindowCanvas, DrawsTheTitlesPlayButtonAndItsCaption) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    auto shot = dir.Path() / "shot.png";
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootScript(dir.Path(), "shot", testsupport::kAgeGate, "--frames 60", &cmd)) << cmd;
    testsupport::Picture picture(shot);
    ASSERT_NE(picture.px, nullptr);
    ASSERT_EQ(picture.w, 540);
    ASSERT_EQ(picture.h, 960);
    const int w = picture.w;
    const unsigned char* px = picture.px;
    auto at = [&](int x, int y) {  // y from the top, as the picture is stored
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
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
}

// Started as a player starts it: the loading picture with a hint under it first, then the title.
TEST(WindowCanvas, ShowsTheLoadingPictureAndHintThenTheTitle) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    auto shoot = [&](int frames, const std::string& name) {
        auto shot = dir.Path() / name;
        std::string cmd;
        EXPECT_TRUE(testsupport::ShootWindow(
            "--frames " + std::to_string(frames) + " --data " + (dir.Path() / "data").string(), shot, &cmd))
            << cmd;
        return shot;
    };
    Pixel expected{};
    {
        testsupport::Picture source(std::string(LR_RESOURCES_DIR) + "/Pictures/Glimmerhoof/LoadingScreen.png");
        ASSERT_NE(source.px, nullptr);
        const unsigned char* mid = source.px + (static_cast<size_t>(source.h / 2) * source.w + source.w / 2) * 3;
        expected = {mid[0], mid[1], mid[2]};
    }

    // a returning player: the age gate was answered in an earlier session, so the title follows
    {
        std::ofstream(dir.Path() / "gate.txt") << testsupport::kAgeGate;
        auto r = testsupport::RunGame("--headless --start-scene main --frames 30 --data " + (dir.Path() / "data").string() +
                                      " --script " + (dir.Path() / "gate.txt").string());
        ASSERT_EQ(r.code, 0) << r.output;
    }
    auto at = [](const testsupport::Picture& picture, int x, int y) {
        const unsigned char* p = picture.px + (static_cast<size_t>(y) * picture.w + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    testsupport::Picture first(shoot(20, "loading.png"));
    ASSERT_NE(first.px, nullptr);
    Pixel centre = at(first, 270, 480);
    EXPECT_NEAR(centre.r, expected.r, 12);
    EXPECT_NEAR(centre.g, expected.g, 12);
    EXPECT_NEAR(centre.b, expected.b, 12);
    // the hint: white letters on its dark strip, 1000 x 120 canvas units at (0, -800)
    int white = 0;
    for (int y = 852; y < 908; ++y)
        for (int x = 30; x < 510; ++x) {
            Pixel p = at(first, x, y);
            white += p.r > 220 && p.g > 220 && p.b > 220;
        }
    EXPECT_GT(white, 100) << "the hint is drawn";

    testsupport::Picture later(shoot(240, "title.png"));
    ASSERT_NE(later.px, nullptr);
    Pixel face = at(later, 130, 740);  // the title's play button
    EXPECT_NEAR(face.g, 179, 6);
    EXPECT_NEAR(face.r, 56, 6);
}

}  // namespace
