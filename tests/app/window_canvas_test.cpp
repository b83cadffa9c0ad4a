// The window draws the interface canvas: under a virtual X display, the title's play button is
// a green rectangle where the layout puts it, with its caption's white pixels inside; labels
// draw their size, bold and slant tags rather than showing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

// A message from outside the game in the message box: four groups of upright strokes, plain,
// bold, slanted and larger. Read back as groups of dark columns in the dialog, each drawn in its
// own style and none with a tag written out.
TEST(WindowCanvas, LabelsDrawSizeBoldAndSlantTags) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    const std::string script = std::string(testsupport::kAgeGate) +
                               "@20 message MessageBox ShowOkDialogFromExternalRequest \"Type#<size=80>IIII</size>   "
                               "<size=80><b>IIII</b></size>   <size=80><i>IIII</i></size>   <size=120>IIII</size>\"\n";
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootScript(dir.Path(), "type", script, "--frames 90", &cmd)) << cmd;
    testsupport::Picture picture(dir.Path() / "type.png");
    ASSERT_NE(picture.px, nullptr);
    auto ink = [&](int x, int y) {
        const unsigned char* p = picture.px + (static_cast<size_t>(y) * picture.w + x) * 3;
        return p[0] < 120 && p[1] < 120 && p[2] < 120;
    };
    // the dialog's text, above its OK button: x 50..490, y 330..530 from the top
    const int x0 = 50, x1 = 490, y0 = 330, y1 = 530;
    struct Group {
        int left = 0, right = 0, top = 1 << 30, bottom = -1, count = 0;
        double topX = 0, bottomX = 0;  // mean x of the ink in the group's top and bottom rows
    };
    std::vector<Group> groups;
    int gap = 1 << 30;
    for (int x = x0; x < x1; ++x) {
        int column = 0;
        for (int y = y0; y < y1; ++y) column += ink(x, y);
        if (!column) {
            ++gap;
            continue;
        }
        if (gap >= 12) groups.push_back({x, x});  // strokes of one group stand closer than that
        gap = 0;
        Group& g = groups.back();
        g.right = x;
        for (int y = y0; y < y1; ++y)
            if (ink(x, y)) {
                ++g.count;
                g.top = std::min(g.top, y);
                g.bottom = std::max(g.bottom, y);
            }
    }
    ASSERT_EQ(groups.size(), 4u) << "four groups of strokes and nothing else (no tag written out)";
    for (Group& g : groups) {
        int topN = 0, bottomN = 0;
        const int band = std::max(2, (g.bottom - g.top) / 5);
        for (int x = g.left; x <= g.right; ++x)
            for (int y = g.top; y <= g.bottom; ++y) {
                if (!ink(x, y)) continue;
                if (y < g.top + band) g.topX += x, ++topN;
                if (y > g.bottom - band) g.bottomX += x, ++bottomN;
            }
        g.topX /= std::max(topN, 1);
        g.bottomX /= std::max(bottomN, 1);
    }
    const Group &plain = groups[0], &bold = groups[1], &slanted = groups[2], &large = groups[3];
    const int plainH = plain.bottom - plain.top;
    EXPECT_GT(plainH, 20) << "the size tag sets the strokes' height";
    EXPECT_GT(bold.count, plain.count * 13 / 10) << "bold strokes are thicker";
    EXPECT_NEAR(bold.bottom - bold.top, plainH, 3);
    EXPECT_LT(std::abs(plain.topX - plain.bottomX), 1.5) << "upright strokes stand straight";
    EXPECT_GT(slanted.topX - slanted.bottomX, 3) << "slanted strokes lean right";
    EXPECT_NEAR(static_cast<double>(large.bottom - large.top) / plainH, 1.5, 0.15);
}

// In a landscape window the game keeps its portrait frame: the title is drawn in the centred
// 9:16 frame and nothing at its sides, neither the 3D view nor the character offer's panels
// that wait slid out to the left and right of the layout.
TEST(WindowCanvas, AWideWindowShowsNothingOutsideTheCentredPortraitFrame) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(testsupport::MakeReturningPlayer(dir.Path()));
    const auto shot = dir.Path() / "wide.png";
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootWindowSized("--start-scene main --frames 90 --data " + (dir.Path() / "data").string(),
                                              1280, 720, shot, &cmd))
        << cmd;
    testsupport::Picture picture(shot);
    ASSERT_NE(picture.px, nullptr);
    ASSERT_EQ(picture.w, 1280);
    ASSERT_EQ(picture.h, 720);
    auto at = [&](int x, int y) {
        const unsigned char* p = picture.px + (static_cast<size_t>(y) * picture.w + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    // the frame: 1080 x 1920 units at 0.375 pixels each, 405 pixels wide from x 437
    int drawnAside = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            if (x >= 437 && x < 843) continue;
            Pixel p = at(x, y);
            drawnAside += p.r > 8 || p.g > 8 || p.b > 8;
        }
    EXPECT_EQ(drawnAside, 0);
    // inside it, the title: the play button's green face 600 x 200 units at (0, -600)
    Pixel face = at(560, 585);
    EXPECT_NEAR(face.r, 56, 8);
    EXPECT_NEAR(face.g, 179, 8);
    EXPECT_NEAR(face.b, 77, 8);
    // and the 3D view fills the frame to its edges
    Pixel edge = at(440, 360), other = at(839, 360);
    EXPECT_GT(edge.r + edge.g + edge.b, 60);
    EXPECT_GT(other.r + other.g + other.b, 60);
}

}  // namespace
