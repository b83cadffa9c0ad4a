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
#include <utility>
#include <vector>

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

// Every label of the dumped scenes with its path.
void Labels(const Json& objects, const std::string& at, std::vector<std::pair<std::string, std::string>>& out) {
    for (auto& o : objects) {
        const std::string path = at + "/" + o["name"].get<std::string>();
        for (auto& c : o["components"])
            if (c["class"] == "eng.Label") out.emplace_back(path, c.value("text", ""));
        Labels(o["children"], path, out);
    }
}

// No label of the dump shows a style tag as text: the tags style the window's drawing only.
void ExpectNoMarkup(const Json& dump) {
    std::vector<std::pair<std::string, std::string>> labels;
    for (auto& scene : dump["scene"]) Labels(scene["objects"], "", labels);
    ASSERT_FALSE(labels.empty());
    for (auto& [path, text] : labels)
        for (const char* tag : {"<size", "</size", "<b>", "</b>", "<i>", "</i>", "<color", "</color"})
            EXPECT_EQ(text.find(tag), std::string::npos) << path << " reads \"" << text << "\"";
}

TEST(DailyRewardsFlow, AClaimDueShowsClaimAloneAndTheCountdownFollowsTheClaimWithoutMarkup) {
    testsupport::TempDir dir;
    FirstSession(dir.Path());
    const std::string window = kPopup;
    // the next day: the claim is due, so its button shows and no countdown does
    Json due = Play(dir.Path(), "@1 clock set 03/03/2025 10:20:30\n", 50);
    EXPECT_TRUE(testsupport::ActiveAt(due, window + "/Claim"));
    EXPECT_FALSE(testsupport::ActiveAt(due, window + "/Close"));
    EXPECT_FALSE(testsupport::ActiveAt(due, window + "/ReturnLater"));
    std::vector<std::pair<std::string, std::string>> labels;
    for (auto& scene : due["scene"]) Labels(scene["objects"], "", labels);
    for (auto& [path, text] : labels)
        EXPECT_EQ(text.find("Return for another reward in"), std::string::npos) << path;
    ExpectNoMarkup(due);

    // claimed: the countdown takes the claim button's place, its time in large type in the
    // window and as plain text in the dump
    Json claimed = Play(dir.Path(),
                        "@1 clock set 03/03/2025 10:20:30\n@60 press " + window + "/Claim\n@62 press " + window +
                            "/Collection/Collect\n",
                        170);
    EXPECT_FALSE(testsupport::ActiveAt(claimed, window + "/Claim"));
    EXPECT_TRUE(testsupport::ActiveAt(claimed, window + "/ReturnLater"));
    // 170 frames, nearly three seconds, after 10:20:30
    EXPECT_EQ(testsupport::TextOf(claimed, window + "/ReturnLater"), "Return for another reward in:\n13:39:27");
    ExpectNoMarkup(claimed);

    // a run with the daily word's letter notification, then the pause screen's word: their
    // coloured letters carry no tags into the dump either
    Json paused = Play(dir.Path(),
                       "@1 clock set 03/03/2025 11:00:00\n@5 run start\n@30 daily letter\n@31 daily pickup\n"
                       "@40 press MenuManager/HUDMenu/Panel/Pause\n",
                       100);
    EXPECT_TRUE(testsupport::ActiveAt(paused, "MenuManager/MenuPause/Panel"));
    ExpectNoMarkup(paused);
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
