// The login calendar across UTC days, the game started afresh on the same data each time: one
// claim per date, the next slot whatever the days between, the card starting again after slot
// seven, a process killed right after a claim, and a year later to the day.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kPopup = "MenuManager/DailyRewardsPopup/Panel/Window";

std::string Session(const std::string& date, bool claim) {
    std::ostringstream s;
    s << "@1 clock set " << date << " 10:20:30\n";
    if (claim)
        s << "@60 press " << kPopup << "/Claim\n@62 press " << kPopup << "/Collection/Collect\n@200 press " << kPopup
          << "/Close\n";
    return s.str();
}

Json Play(const fs::path& dir, const std::string& script, int frames = 260) {
    auto r = testsupport::RunScript(dir / "s.txt", script, dir / "data", dir / "d.json", frames);
    EXPECT_EQ(r.code, 0) << r.output;
    return r.dump;
}

// A returning player: the age answered and the tutorial done (a run without the in-game tutorial).
void FirstSession(const fs::path& dir) {
    Play(dir,
         "@1 clock set 02/03/2025 09:00:00\n" + std::string(testsupport::kAgeGate) +
         "@5 remote set Tutorial_In_Game false\n@6 remote set Tutorial_Popup false\n@10 run start\n",
         60);
}

int Balance(const Json& d, const char* key) { return d["dailyRewards"][key].get<int>(); }

TEST(DailyRewardsFlow, OneClaimPerDateTheNextSlotAfterAnyGapAndTheCardStartsAgain) {
    testsupport::TempDir dir;
    FirstSession(dir.Path());
    struct Day {
        const char* date;
        int slot;  // the slot claimed (1..7), 0: nothing to claim
        const char* balance;
        int gain;
    };
    // 4 March and 3 April have the same day-plus-month, and the later one still pays
    const Day days[] = {{"04/03/2025", 1, "coins", 250}, {"04/03/2025", 0, "coins", 0},
                        {"03/04/2025", 2, "gems", 2}, {"20/04/2025", 3, "coins", 500},
                        {"21/04/2025", 4, "shields", 2},   {"22/04/2025", 5, "coins", 1000},
                        {"23/04/2025", 6, "gems", 5}};
    Json last = Play(dir.Path(), Session("03/03/2025", false), 5);
    for (const Day& d : days) {
        int before = Balance(last, d.balance);
        // a day already claimed shows the title, not the calendar
        last = Play(dir.Path(), Session(d.date, d.slot != 0));
        const Json& r = last["dailyRewards"];
        EXPECT_EQ(r["canClaim"], false) << d.date;
        EXPECT_EQ(Balance(last, d.balance) - before, d.gain) << d.date;
        if (!d.slot) continue;
        EXPECT_EQ(r["collected"][d.slot - 1], true) << d.date;
        EXPECT_EQ(r["currentDay"], d.slot) << d.date;
    }
    EXPECT_EQ(last["dailyRewards"]["totalDays"], 6);
    // slot seven pays one prize of its pool, then the next day's card starts at slot one
    Json seventh = Play(dir.Path(), Session("24/04/2025", true));
    EXPECT_EQ(seventh["dailyRewards"]["collected"][6], true);
    EXPECT_EQ(seventh["dailyRewards"]["totalDays"], 7);
    Json again = Play(dir.Path(), Session("25/04/2025", false));
    EXPECT_EQ(again["dailyRewards"]["canClaim"], true);
    EXPECT_EQ(again["dailyRewards"]["currentDay"], 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(again["dailyRewards"]["collected"][i], false) << i;
}

TEST(DailyRewardsFlow, AKillRightAfterAClaimLosesNothingAndPaysNothingTwiceAndAYearLaterPays) {
    testsupport::TempDir dir;
    FirstSession(dir.Path());
    const fs::path data = dir.Path() / "data";
    std::ofstream(dir.Path() / "claim.txt", std::ios::binary) << Session("05/05/2025", true);
    std::string cmd = std::string(LR_BIN_DIR) + "/lanerunner --headless --start-scene main --frames 50000000 --data " +
                      data.string() + " --script " + (dir.Path() / "claim.txt").string() + " >/dev/null 2>&1 & echo $!";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    int pid = 0;
    ASSERT_EQ(fscanf(p, "%d", &pid), 1);
    pclose(p);
    // killed as soon as the claim is reported, during its coin flight
    bool claimed = false;
    for (int i = 0; i < 600 && !claimed; ++i) {
        std::ifstream log(data / "log.txt");
        std::stringstream all;
        all << log.rdbuf();
        claimed = all.str().find("Day 1 collected.") != std::string::npos;
        if (!claimed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    std::system(("while kill -0 " + std::to_string(pid) + " 2>/dev/null; do sleep 0.05; done").c_str());
    ASSERT_TRUE(claimed) << "the claim was not made";

    Json after = Play(dir.Path(), Session("05/05/2025", false));
    EXPECT_EQ(Balance(after, "coins"), 250);
    EXPECT_EQ(after["dailyRewards"]["canClaim"], false);
    EXPECT_EQ(after["dailyRewards"]["totalDays"], 1);
    EXPECT_EQ(after["dailyRewards"]["collected"][1], false);

    Json year = Play(dir.Path(), Session("05/05/2026", true));
    EXPECT_EQ(year["dailyRewards"]["collected"][1], true);
    EXPECT_EQ(Balance(year, "gems") - Balance(after, "gems"), 2);
}

}  // namespace
