// Each kind of reward shows its own picture: the login calendar's day slots in the window show
// a coin, a gem, a shield and a pile of coins where they pay coins, gems, shields and many coins.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/window_shot.h"

namespace {

TEST(WindowRewards, TheCalendarsSlotsShowTheirRewardsKinds) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    {
        // a returning player whose last day was long ago: today's claim is due
        auto r = testsupport::RunScript(dir.Path() / "first.txt",
                                        "@1 clock set 02/03/2025 09:00:00\n" + std::string(testsupport::kAgeGate) +
                                            "@5 remote set Tutorial_In_Game false\n@6 remote set Tutorial_Popup false\n@10 run start\n",
                                        dir.Path() / "data", dir.Path() / "first.json", 60);
        ASSERT_EQ(r.code, 0) << r.output;
    }
    const auto shot = dir.Path() / "calendar.png";
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootWindow("--start-scene main --frames 60 --data " + (dir.Path() / "data").string(), shot, &cmd))
        << cmd;
    testsupport::Picture p(shot);
    ASSERT_NE(p.px, nullptr);
    struct Rgb {
        int r, g, b;
    };
    auto at = [&](int x, int y) {
        const unsigned char* px = p.px + (static_cast<size_t>(y) * p.w + x) * 3;
        return Rgb{px[0], px[1], px[2]};
    };
    auto gold = [](Rgb c) { return c.r > 200 && c.g > 140 && c.b < 100; };
    auto cyan = [](Rgb c) { return c.b > 200 && c.g > 170 && c.r < 160; };
    auto purple = [](Rgb c) { return c.b > 150 && c.r > 100 && c.g < 120; };
    // the slots' icons, 90 units square, 10 above each slot's middle
    struct Slot {
        const char* what;
        int x, y;
        bool (*is)(Rgb);
    } slots[] = {
        {"day 1, 250 coins: a coin", 97, 340, +gold},   {"day 2, 2 gems: a gem", 212, 342, +cyan},
        {"day 3, 500 coins: a coin", 327, 340, +gold},  {"day 4, 2 shields: a shield", 442, 340, +purple},
        {"day 6, 5 gems: a gem", 212, 507, +cyan},
    };
    for (const Slot& s : slots) {
        Rgb c = at(s.x, s.y);
        EXPECT_TRUE(s.is(c)) << s.what << " (" << c.r << "," << c.g << "," << c.b << ")";
    }
    // many coins are a pile: its lower coins reach out to the side, 23 pixels right of the
    // icon's middle and 9 below it, where a single coin (day 1) shows its slot behind it
    const Rgb pile = at(120, 521), single = at(120, 349);
    EXPECT_TRUE(gold(pile)) << "day 5, 1000 coins, is no pile (" << pile.r << "," << pile.g << "," << pile.b << ")";
    EXPECT_FALSE(gold(single)) << "day 1 shows more than one coin";
}

}  // namespace
