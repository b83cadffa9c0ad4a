// The character screen in the window: under a virtual X display the preview model stands whole
// between the top panel and the portrait strip, in front of the track's grass.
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

TEST(WindowCharacters, TheCharacterScreenShowsItsPreviewModel) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    auto shot = dir.Path() / "characters.png";
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootScript(dir.Path(), "characters", std::string(testsupport::kAgeGate) + "@40 characters open\n",
                                         "--frames 120", &cmd))
        << cmd;
    testsupport::Picture picture(shot);
    ASSERT_NE(picture.px, nullptr);
    ASSERT_EQ(picture.w, 540);
    const int w = picture.w;
    const unsigned char* px = picture.px;
    auto at = [&](int x, int y, int c) { return static_cast<int>(px[(static_cast<size_t>(y) * w + x) * 3 + c]); };
    // the first pony's body (lilac) covers the grass (green) in the middle of the view
    int lilac = 0;
    for (int y = 330; y < 400; y += 5)
        for (int x = 200; x < 340; x += 5) lilac += at(x, y, 2) > at(x, y, 1) + 15 ? 1 : 0;
    EXPECT_GT(lilac, 100) << "no model in " << shot;
    // the top panel keeps above the model: the head, from about 255 px down, shows under it
    int head = 0;
    for (int y = 258; y < 278; y += 2)
        for (int x = 140; x < 250; x += 2) head += at(x, y, 2) > at(x, y, 1) + 15 && at(x, y, 0) > 70 ? 1 : 0;  // not the panel's navy
    EXPECT_GT(head, 300) << "the top panel hides the model's head in " << shot;
    // the back button: red at the bottom left
    EXPECT_GT(at(140, 890, 0), 150);
    EXPECT_LT(at(140, 890, 1), 90);
}

}  // namespace
