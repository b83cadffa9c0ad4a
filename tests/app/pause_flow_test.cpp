// A run paused by focus loss and by its button, resumed through the countdown, and left for the
// title with its coins banked exactly once (also when the process is killed afterwards); three
// missions skipped on the missions screen, whose raised rank survives a kill; the music switch
// kept across a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/prefs/prefs.h"
#include "platform/time/clock.h"
#include "progression/DailyRewardsPopup.h"
#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/run_game.h"

namespace {

using testsupport::Find;
using testsupport::ActiveAt;
using testsupport::TextOf;
namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::RunGame;

using testsupport::kAgeGate;
using testsupport::kIntoRun;

// pause by the HUD's button, then home and yes: the way back to the title
std::string Home(int at) {
    return "@" + std::to_string(at) + " press MenuManager/HUDMenu/Panel/Pause\n@" + std::to_string(at + 50) +
           " press MenuManager/MenuPause/Panel/Bottom/Home\n@" + std::to_string(at + 90) +
           " press MenuManager/MessageBox/Dialog/Yes\n";
}

// Every player here has claimed today's login calendar already, so the title that a run comes
// back to (once the tutorial run is played) is not covered by it: a data folder gets the claim,
// stored as the calendar stores it (the UTC date as yyyymmdd under its own key), before its
// first start. The headless clock starts at the system's UTC time.
void ClaimTodaysCalendarOnce(const fs::path& data) {
    if (!fs::exists(data / "prefs.db")) testsupport::ClaimTodaysCalendarIn(data);
}

Json Play(const fs::path& data, const fs::path& dir, const std::string& name, const std::string& script, int frames,
          const std::string& extra = "--start-scene main") {
    ClaimTodaysCalendarOnce(data);
    auto r = testsupport::RunScript(dir / (name + ".txt"), script, data, dir / (name + ".json"), frames, "--seed 9 " + extra);
    EXPECT_EQ(r.code, 0) << r.output;
    return r.dump;
}

// Runs the script in a process of its own and kills it once the analytics log holds the marker.
bool RunUntilThenKill(const fs::path& data, const fs::path& dir, const std::string& script, const std::string& marker) {
    ClaimTodaysCalendarOnce(data);
    auto file = dir / "killed.txt";
    std::ofstream(file, std::ios::binary) << script;
    std::string cmd = std::string(LR_BIN_DIR) + "/lanerunner --headless --seed 9 --start-scene main --frames 50000000 --data " +
                      data.string() + " --script " + file.string() + " >/dev/null 2>&1 & echo $!";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    int pid = 0;
    const bool started = fscanf(p, "%d", &pid) == 1;
    pclose(p);
    if (!started) return false;
    bool seen = false;
    for (int i = 0; i < 600 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream events(data / "analytics.jsonl");
        std::stringstream all;
        all << events.rdbuf();
        seen = all.str().find(marker) != std::string::npos;
    }
    kill(pid, SIGKILL);
    std::system(("while kill -0 " + std::to_string(pid) + " 2>/dev/null; do sleep 0.05; done").c_str());
    return seen;
}

bool Logged(const Json& dump, const std::string& text) {
    for (auto& l : dump["log"])
        if (l["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

const std::string kPausedByFocus = std::string(kAgeGate) + kIntoRun +
                                   "@150 collect coins 50\n@200 focus lost\n@201 focus gained\n"
                                   "@260 press MenuManager/MenuPause/Panel/Bottom/Resume\n";

TEST(PauseFlow, FocusLossPausesTheCountdownHoldsTheRunAndHomeBanksTheCoinsOnce) {
    testsupport::TempDir dir;
    auto data = [&](const char* n) { return dir.Path() / n; };
    Json paused = Play(data("a"), dir.Path(), "paused", std::string(kAgeGate) + kIntoRun + "@150 collect coins 50\n@200 focus lost\n", 240);
    EXPECT_EQ(paused["run"]["state"], "Pause");
    EXPECT_TRUE(ActiveAt(paused, "MenuManager/MenuPause/Panel/Bottom/Home"));
    EXPECT_FALSE(ActiveAt(paused, "MenuManager/HUDMenu/Panel"));
    // the 50 scripted coins and whatever the runner took from the track on its way
    const int runCoins = paused["run"]["coins"].get<int>();
    EXPECT_GE(runCoins, 50);
    EXPECT_EQ(TextOf(paused, "MenuManager/MenuPause/Panel/Main/MissionPanel/Mission1/Progress"),
              std::to_string(runCoins) + " / 500");
    EXPECT_EQ(TextOf(paused, "MenuManager/MenuPause/Panel/Main/Word"), paused["daily"]["word"].get<std::string>());
    EXPECT_EQ(paused["prefs"]["Quitting"], 1);
    EXPECT_EQ(paused["prefs"]["SavedCoins"], runCoins);

    // resumed: the HUD is back, but the run stands still for the whole countdown, then moves on
    Json early = Play(data("b"), dir.Path(), "early", kPausedByFocus, 330);
    Json late = Play(data("c"), dir.Path(), "late", kPausedByFocus, 470);
    Json after = Play(data("d"), dir.Path(), "after", kPausedByFocus, 560);
    EXPECT_TRUE(ActiveAt(early, "MenuManager/HUDMenu/Panel"));
    EXPECT_EQ(early["run"]["state"], "Pause");
    EXPECT_EQ(late["run"]["state"], "Pause");
    EXPECT_EQ(early["run"]["score"], late["run"]["score"]);
    EXPECT_EQ(early["run"]["handedOut"], late["run"]["handedOut"]);
    EXPECT_EQ(after["run"]["state"], "Playing");
    EXPECT_GT(after["run"]["score"].get<double>(), late["run"]["score"].get<double>());

    // paused again by the button, then home: the coins are the player's and the record is cleared
    const std::string home = kPausedByFocus + Home(600);
    Json title = Play(data("e"), dir.Path(), "title", home, 760);
    EXPECT_EQ(title["run"]["state"], "MainMenu");
    EXPECT_EQ(title["run"]["coins"], 0);
    EXPECT_TRUE(ActiveAt(title, "MenuManager/MenuMain/Panel"));
    EXPECT_FALSE(ActiveAt(title, "MenuManager/MenuPause/Panel"));
    const int banked = title["prefs"]["Coins"].get<int>();
    EXPECT_GE(banked, 50);
    EXPECT_EQ(title["prefs"]["Quitting"], 0);
    EXPECT_EQ(title["prefs"]["SavedCoins"], 0);

    // killed right after the return, then started through the loading scene: nothing is credited twice
    ASSERT_TRUE(RunUntilThenKill(data("f"), dir.Path(), home, "{\"ButtonClicked\":\"MainMenu\"}")) << "the run never reached the title";
    Json restarted = Play(data("f"), dir.Path(), "restarted", "", 240, "");
    EXPECT_FALSE(Logged(restarted, "credited"));
    EXPECT_EQ(restarted["prefs"]["Coins"], banked);  // the same seed and script banked the same
}

TEST(PauseFlow, ASkippedSetShowsTheNextAndItsRankSurvivesAKill) {
    testsupport::TempDir dir;
    const std::string rows = "MenuManager/MenuMissions/Panel/Missions/MissionPanel/";
    // the missions button shows once the tutorial run has been played
    const std::string script = std::string(kAgeGate) + "@10 savedata coins 3001\n" + kIntoRun + Home(150) +
                               "@300 press MenuManager/MenuMain/Panel/Missions\n"
                               "@360 press " + rows + "Mission1/SkipButton\n"
                               "@361 press " + rows + "Mission2/SkipButton\n"
                               "@362 press " + rows + "Mission3/SkipButton\n";
    Json dump = Play(dir.Path() / "a", dir.Path(), "skipped", script, 380);
    // three prices of 1,000 from 3,001 and the few coins the tutorial run banked
    const int left = dump["prefs"]["Coins"].get<int>();
    EXPECT_GE(left, 1);
    EXPECT_LT(left, 1000);
    EXPECT_EQ(dump["missions"]["rank"], 2);
    EXPECT_EQ(dump["missions"]["current"][0]["index"], 3);
    EXPECT_EQ(TextOf(dump, rows + "Mission1/SkipButton/Label"), "SKIP");
    EXPECT_EQ(TextOf(dump, rows + "Mission1/Progress"), "0 / 20");
    EXPECT_EQ(TextOf(dump, rows + "Multiplier"), "x2");
    EXPECT_EQ(TextOf(dump, rows + "ProgressToNext"), "0/3");
    EXPECT_EQ(TextOf(dump, rows + "SetText"), "Set 2 - Complete:");

    // one coin short of the next price: the screen slides out and the store popup opens
    Json shortOf = Play(dir.Path() / "a", dir.Path(), "short", "@40 press MenuManager/MenuMain/Panel/Missions\n"
                                                               "@100 press " + rows + "Mission1/SkipButton\n", 160);
    EXPECT_EQ(shortOf["prefs"]["Coins"], left);
    EXPECT_FALSE(ActiveAt(shortOf, "MenuManager/MenuMissions/Panel"));
    EXPECT_TRUE(ActiveAt(shortOf, "MenuManager/PurchasesPopup"));

    testsupport::TempDir killed;
    ASSERT_TRUE(RunUntilThenKill(killed.Path(), killed.Path(), script, "level_up")) << "the set was not skipped";
    Json restarted = Play(killed.Path(), killed.Path(), "restarted", "", 5);
    EXPECT_EQ(restarted["missions"]["rank"], 2);
    EXPECT_EQ(restarted["missions"]["current"][0]["index"], 3);
    EXPECT_EQ(restarted["missions"]["current"][2]["index"], 5);
}

TEST(PauseFlow, MusicSwitchFromThePauseScreenIsKeptAcrossARestart) {
    testsupport::TempDir dir;
    const std::string settings = "MenuManager/MenuSettings/Panel/Window/";
    const std::string script = std::string(kAgeGate) + kIntoRun + "@150 press MenuManager/HUDMenu/Panel/Pause\n"
                               "@200 press MenuManager/MenuPause/Panel/Bottom/Settings\n"
                               "@240 press " + settings + "Music\n";
    Json muted = Play(dir.Path() / "a", dir.Path(), "muted", script, 260);
    EXPECT_EQ(muted["prefs"]["AudioManager: Mute Music"], 1);
    EXPECT_EQ(TextOf(muted, settings + "Music/Label"), "ON");
    // a paused run offers neither the age question nor the consent form (both end on the title)
    EXPECT_FALSE(ActiveAt(muted, settings + "Consent"));
    EXPECT_FALSE(ActiveAt(muted, settings + "Age"));
    Json closed = Play(dir.Path() / "b", dir.Path(), "closed", script + "@260 press " + settings + "Close\n", 300);
    EXPECT_TRUE(ActiveAt(closed, "MenuManager/MenuPause/Panel"));
    EXPECT_FALSE(ActiveAt(closed, "MenuManager/MenuSettings/Panel"));
    EXPECT_EQ(closed["run"]["state"], "Pause");

    Json again = Play(dir.Path() / "a", dir.Path(), "again", "@40 press MenuManager/MenuMain/Panel/Settings\n", 80);
    EXPECT_EQ(TextOf(again, settings + "Music/Label"), "ON");
    EXPECT_TRUE(ActiveAt(again, settings + "Consent"));
    EXPECT_TRUE(ActiveAt(again, settings + "Version"));
}

}  // namespace
