// The weekly challenge in the window: its rows are drawn as large as the star challenges'
// rows, their figures readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/window_shot.h"

namespace {

TEST(WindowWeekly, TheLaddersRowsAreDrawnLargeEnoughToRead) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(testsupport::MakeReturningPlayer(dir.Path()));
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootScript(dir.Path(), "weekly", "@30 press MenuManager/MenuMain/Panel/Weekly\n",
                                         "--frames 100", &cmd))
        << cmd;
    testsupport::Picture shot(dir.Path() / "weekly.png");
    ASSERT_NE(shot.px, nullptr);
    auto ink = [&](int x, int y) {
        const unsigned char* p = shot.px + (static_cast<size_t>(y) * shot.w + x) * 3;
        return p[0] < 90 && p[1] < 90 && p[2] < 90;
    };
    // the first row fills the viewport's width (x 20..520) from y 255 to 365; its coins
    // required ("300") stand left of the middle
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
    for (int y = 250; y < 370; ++y)
        for (int x = 110; x < 240; ++x)
            if (ink(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "no figures in the first row";
    EXPECT_GE(bottom - top, 14) << "the row's figures are too small to read";
    EXPECT_GE(right - left, 30);
    // the row's own face reaches across the viewport
    const unsigned char* edge = shot.px + (static_cast<size_t>(310) * shot.w + 26) * 3;
    EXPECT_GT(edge[0], 220) << "the row does not span the ladder";
}

}  // namespace
