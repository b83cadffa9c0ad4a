// The daily word across UTC days, with the game started afresh each day on the same data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One day's play: start a run and take every letter the word has (at most nine).
Json PlayDay(const fs::path& dir, const std::string& date, bool collect = true) {
    std::ostringstream s;
    s << "@1 clock set " << date << " 09:00:00\n@5 run start\n";
    if (collect)
        for (int i = 0; i < 9; ++i) s << "@" << 20 + 2 * i << " daily letter\n@" << 21 + 2 * i << " daily pickup\n";
    s << "@60 shopping add 2\n@61 daily panel show\n";
    std::ofstream(dir / "s.txt") << s.str();
    auto r = testsupport::RunGame("--headless --start-scene main --seed 7 --frames 70 --data " + (dir / "data").string() + " --script " +
                                  (dir / "s.txt").string() + " --dump " + (dir / "d.json").string());
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(dir / "d.json");
    return Json::parse(in);
}

TEST(DailyFlow, FiveDayStreakAcrossRestartsThenAMissedDayAndAYearAway) {
    testsupport::TempDir dir;
    const char* days[] = {"01/03/2025", "02/03/2025", "03/03/2025", "04/03/2025", "05/03/2025"};
    const int coins[] = {500, 1250, 2300, 3800, 3800};
    for (int d = 0; d < 5; ++d) {
        Json dump = PlayDay(dir.Path(), days[d]);
        EXPECT_EQ(dump["daily"]["daysCompleted"], d + 1) << days[d];
        EXPECT_EQ(dump["daily"]["spawning"], false) << days[d];
        EXPECT_EQ(dump["prefs"]["Coins"], coins[d]) << days[d];
        EXPECT_EQ(dump["prefs"]["ShoppingItem1Current"], d + 1);
    }
    Json boxes = PlayDay(dir.Path(), "05/03/2025", false);
    EXPECT_EQ(boxes["prefs"]["UnopenedBoxes"], 1);
    // the sixth day starts a new streak, which a missed day restarts again
    EXPECT_EQ(PlayDay(dir.Path(), "06/03/2025")["daily"]["daysCompleted"], 1);
    Json missed = PlayDay(dir.Path(), "08/03/2025", false);
    EXPECT_EQ(missed["daily"]["daysCompleted"], 0);
    EXPECT_EQ(missed["daily"]["spawning"], true);
    EXPECT_EQ(PlayDay(dir.Path(), "08/03/2025")["daily"]["daysCompleted"], 1);
    Json year = PlayDay(dir.Path(), "08/03/2026", false);
    EXPECT_EQ(year["daily"]["daysCompleted"], 0);
    EXPECT_EQ(year["daily"]["dayIntoStreak"], 0);
    EXPECT_EQ(year["daily"]["spawning"], true);
}

}  // namespace
