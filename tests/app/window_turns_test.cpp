// The window draws turned pictures turned: the prize wheel's segments stand at its centre and
// reach their wedges only through their turns, and the tutorial's arrow picture points the way
// of the swipe it asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/window_shot.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const testsupport::Picture& p, int x, int y) {  // y from the top
    const unsigned char* px = p.px + (static_cast<size_t>(y) * p.w + x) * 3;
    return {px[0], px[1], px[2]};
}

TEST(WindowTurns, TheWheelsPrizesSitOnTheirWedgesAllRoundTheRim) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(testsupport::MakeReturningPlayer(dir.Path()));
    std::string cmd;
    // Seeded: the prizes are dealt at random, and one of them (a saddle's lilac square) is too
    // near a wedge's own lilac to be told from it, so an unseeded deal lets the check pass or fail
    // by chance. The seed deals the same eight prizes however fast the window's frames go.
    ASSERT_TRUE(testsupport::ShootScript(dir.Path(), "wheel",
                                         "@30 press MenuManager/MenuMain/Panel/Wheel\n"
                                         "@90 press MenuManager/MessageBox/Dialog/Ok\n",
                                         "--frames 160 --seed 1", &cmd))
        << cmd;
    testsupport::Picture shot(dir.Path() / "wheel.png");
    ASSERT_NE(shot.px, nullptr);
    // the wheel's centre: canvas (0, 200), so (270, 380) in the 540 x 960 window; each prize 310
    // units (155 pixels) out, in the middle of a 45-degree wedge
    const double pi = 3.14159265358979;
    for (int m = 0; m < 8; ++m) {
        const double clockwise = (22.5 + 45.0 * m) * pi / 180;
        const int x = static_cast<int>(std::lround(270 + 155 * std::sin(clockwise)));
        const int y = static_cast<int>(std::lround(380 - 155 * std::cos(clockwise)));
        // a prize's picture around there, not only the disc's two lilac wedges
        int prize = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const Rgb p = At(shot, x + dx, y + dy);
                auto far = [&](Rgb w) { return std::abs(p.r - w.r) + std::abs(p.g - w.g) + std::abs(p.b - w.b) > 60; };
                prize += far({104, 72, 176}) && far({196, 176, 236});
            }
        EXPECT_GT(prize, 40) << "no prize at " << x << "," << y;
    }
    // the arrow, not yet turned, points straight up from the hub
    const Rgb up = At(shot, 270, 318), down = At(shot, 270, 430);
    EXPECT_GT(up.r, 150);
    EXPECT_LT(up.g, 100);
    EXPECT_FALSE(down.r > 150 && down.g < 100) << "the arrow points down too";
}

// A new player's first run is the tutorial: halted in its first slow zone, it asks for a swipe
// to the left with the arrow turned to point left.
TEST(WindowTurns, TheTutorialsArrowPointsTheWayOfTheSwipe) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    const std::string script =
        "@1 remote set Tutorial_In_Game 1\n"
        "@200 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
        "@201 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
        "@260 press MenuManager/MenuMain/Panel/Play\n"
        "@300 press MenuManager/TutorialPopup/Continue\n";
    // started as a player starts it, through the loading scene, as the tutorial's flow test does
    std::ofstream(dir.Path() / "tutorial.txt") << script;
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootWindow("--frames 820 --data " + (dir.Path() / "data").string() + " --script " +
                                             (dir.Path() / "tutorial.txt").string(),
                                         dir.Path() / "tutorial.png", &cmd))
        << cmd;
    testsupport::Picture shot(dir.Path() / "tutorial.png");
    ASSERT_NE(shot.px, nullptr);
    // the arrow's gold, around its place at canvas (110, 260): (325, 350) in the window
    auto gold = [&](int x, int y) {
        const Rgb p = At(shot, x, y);
        return p.r > 200 && p.g > 140 && p.b < 110;
    };
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    for (int y = 290; y < 410; ++y)
        for (int x = 250; x < 410; ++x)
            if (gold(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no arrow drawn";
    EXPECT_GT(right - left, (bottom - top) * 13 / 10) << "the arrow lies on its side";
    auto height = [&](int x) {
        int n = 0;
        for (int y = top; y <= bottom; ++y) n += gold(x, y);
        return n;
    };
    // its head, the tall end, is on the left; the narrow shaft on the right
    const int w = right - left;
    EXPECT_GT(height(left + w * 40 / 100), 2 * height(left + w * 80 / 100));
}

}  // namespace
