// The title in the window after a run looks as it did at start: under a virtual X display the
// title's character shows the same outline below the game's name on the first showing and
// after a run ended by a crash and Home on the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/window_shot.h"

namespace {

struct Box {
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    int count = 0;
};

// Where the character's colours lie in the band between the game's name and the top of the
// button grid that the title shows once the first run has been played: anything that is
// neither the sky, the grass nor the ground. Seen through a narrower lens the character grows
// about the screen's middle, and this band shows its body rather than its head.
Box CharacterBox(const testsupport::Picture& p) {
    auto at = [&](int x, int y) { return p.px + (static_cast<size_t>(y) * p.w + x) * 3; };
    auto near = [](const unsigned char* a, const unsigned char* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 40;
    };
    const unsigned char* sky = at(5, 120);
    const unsigned char* grass = at(5, 400);
    const unsigned char* ground = at(5, 650);
    Box b;
    for (int y = 228; y < 282; y += 2)
        for (int x = 0; x < p.w; x += 2) {
            const unsigned char* c = at(x, y);
            if (near(c, sky) || near(c, grass) || near(c, ground)) continue;
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
            ++b.count;
        }
    return b;
}

TEST(WindowTitle, AfterARunTheCharacterStandsWhereItStoodAtStart) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    // the calendar would cover the title after the run
    testsupport::ClaimTodaysCalendarIn(dir.Path() / "first" / "data");
    testsupport::ClaimTodaysCalendarIn(dir.Path() / "again" / "data");
    std::string cmd;
    ASSERT_TRUE(testsupport::ShootScript(dir.Path() / "first", "start", testsupport::kAgeGate, "--frames 120 --seed 9", &cmd))
        << cmd;
    const std::string run = std::string(testsupport::kAgeGate) + testsupport::kIntoRun +
                            "14s run decline\n"
                            "16s press MenuManager/MenuDeath/Panel/Bottom/Home\n";
    ASSERT_TRUE(testsupport::ShootScript(dir.Path() / "again", "after", run, "--frames 1100 --seed 9", &cmd)) << cmd;
    testsupport::Picture start(dir.Path() / "first" / "start.png"), after(dir.Path() / "again" / "after.png");
    ASSERT_NE(start.px, nullptr);
    ASSERT_NE(after.px, nullptr);
    const Box a = CharacterBox(start), b = CharacterBox(after);
    ASSERT_GT(a.count, 300) << "no character on the title at start";
    ASSERT_GT(b.count, 300) << "no character on the title after the run";
    // the same size and place, give or take the idle clip's sway
    EXPECT_NEAR(b.minX, a.minX, 12);
    EXPECT_NEAR(b.maxX, a.maxX, 12);
    EXPECT_NEAR(b.minY, a.minY, 12);
    EXPECT_NEAR(b.maxY, a.maxY, 12);
    EXPECT_NEAR(b.count, a.count, a.count / 10);
}

}  // namespace
