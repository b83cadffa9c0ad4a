// Bottom panels lifted for an advert banner, in the window: under a virtual X display the
// missions screen's HOME button, lifted clear of a bottom banner, still lies below the mission
// rows and above the banner, inside the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/window_shot.h"

namespace {

TEST(WindowBanner, TheMissionsScreensHomeRestsBelowTheRowsAndAboveTheBanner) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    testsupport::ClaimTodaysCalendarIn(dir.Path() / "data");
    // online, so a banner is allowed (outside the EEA as far as known); the missions button
    // shows once the tutorial run has been played, so the run goes home first
    const std::string script = std::string("@2 online yes\n") + testsupport::kAgeGate + testsupport::kIntoRun +
                               "@150 press MenuManager/HUDMenu/Panel/Pause\n"
                               "@200 press MenuManager/MenuPause/Panel/Bottom/Home\n"
                               "@240 press MenuManager/MessageBox/Dialog/Yes\n"
                               "@300 press MenuManager/MenuMain/Panel/Missions\n";
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootScript(dir.Path(), "missions", script, "--frames 400 --seed 9", &cmd)) << cmd;
    testsupport::Picture picture(dir.Path() / "missions.png");
    ASSERT_NE(picture.px, nullptr);
    ASSERT_EQ(picture.w, 540);
    ASSERT_EQ(picture.h, 960);
    const int w = picture.w;
    auto near = [&](int x, int y, int r, int g, int b) {  // y from the top
        const unsigned char* p = picture.px + (static_cast<size_t>(y) * w + x) * 3;
        return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 30;
    };
    // the mission rows' colour down their left edge: the lowest one is the third row's bottom
    int rowsBottom = -1;
    for (int y = 0; y < picture.h; ++y)
        if (near(15, y, 230, 219, 199)) rowsBottom = y;
    // HOME's red face down the middle
    int homeTop = -1, homeBottom = -1;
    for (int y = 0; y < picture.h; ++y)
        if (near(w / 2 - 80, y, 204, 64, 56)) {
            if (homeTop < 0) homeTop = y;
            homeBottom = y;
        }
    ASSERT_GT(rowsBottom, 0) << "no mission rows in the picture";
    ASSERT_GT(homeTop, 0) << "no HOME button in the picture";
    EXPECT_GT(homeTop, rowsBottom) << "HOME over the mission rows";
    // a 540-pixel-wide screen's banner is 84 pixels high, at the bottom
    EXPECT_LT(homeBottom, picture.h - 84) << "HOME behind the banner";
    // lifted, not resting where it does without a banner (860 to 930)
    EXPECT_LT(homeBottom, 860);
}

}  // namespace
