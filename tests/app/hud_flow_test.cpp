// From the title into a run through the pre-run popup, the HUD following the run's figures, a
// coins mission completing with its notice, and the rank of a completed set surviving a process
// killed right after it.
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
#include "support/window_shot.h"
#include "support/flow.h"
#include "support/run_game.h"

namespace {

using testsupport::Find;
using testsupport::ActiveAt;
using testsupport::TextOf;
using testsupport::RunGame;

using testsupport::kAgeGate;
using testsupport::kIntoRun;

// Runs the game once in its own data folder and returns the dump. The name keeps the script, data
// and dump of several runs in one temporary folder apart. A bad exit code is recorded as a failure
// but does not stop the caller, which still gets whatever dump there is.
nlohmann::json Play(const testsupport::TempDir& dir, const std::string& name, const std::string& script, int frames,
                   int* code = nullptr) {
    // each run a new player: the first run completes the tutorial, which changes the play button's way
    auto r = testsupport::RunScript(dir.Path() / (name + ".txt"), kAgeGate + script, dir.Path() / (name + "_data"),
                                    dir.Path() / (name + ".json"), frames);
    if (code) *code = r.code;
    EXPECT_EQ(r.code, 0) << r.output;
    return r.dump;
}

// A dump shows only the last frame, so each moment is a separate run that stops there: the title,
// the popup, early in the run and late in it.
TEST(HudFlow, PlayGoesThroughThePopupIntoARunWhoseHudFollowsItsFigures) {
    testsupport::TempDir dir;
    nlohmann::json title = Play(dir, "title", "", 30);
    EXPECT_TRUE(ActiveAt(title, "MenuManager/MenuMain/Panel/Play"));
    EXPECT_FALSE(ActiveAt(title, "MenuManager/HUDMenu/Panel"));
    EXPECT_EQ(title["run"]["state"], "MainMenu");

    // The press at frame 40 leaves 30 frames for the popup to come up. The state must still be
    // MainMenu, as the run does not start until the popup is answered.
    nlohmann::json popup = Play(dir, "popup", "@40 press MenuManager/MenuMain/Panel/Play\n", 70);
    EXPECT_TRUE(ActiveAt(popup, "MenuManager/TutorialPopup/Continue"));
    EXPECT_EQ(popup["run"]["state"], "MainMenu");

    const std::string script = std::string(kIntoRun) + "@150 collect coins 1234\n";
    // Ends at frame 120, before the script of the late run hands out coins at 150, so its coin
    // label must read 0.
    nlohmann::json early = Play(dir, "early", kIntoRun, 120);
    nlohmann::json late = Play(dir, "late", script, 400);
    EXPECT_EQ(late["run"]["state"], "Playing");
    EXPECT_TRUE(ActiveAt(late, "MenuManager/HUDMenu/Panel"));
    EXPECT_FALSE(ActiveAt(late, "MenuManager/MenuMain/Panel"));
    const long long earlyScore = early["run"]["score"].get<long long>();
    const long long lateScore = late["run"]["score"].get<long long>();
    EXPECT_GT(lateScore, earlyScore);
    // Removes the thousands separators first, because stoll stops at a comma and would read
    // "1,234" as 1.
    auto digits = [](std::string s) {
        std::erase(s, ',');
        return std::stoll(s);
    };
    // the label rounds, the dump cuts the fraction
    EXPECT_NEAR(digits(TextOf(Find(late, "MenuManager/HUDMenu/Panel/TopRight/Score"))), lateScore, 1);
    EXPECT_EQ(TextOf(Find(early, "MenuManager/HUDMenu/Panel/TopRight/Coins")), "0");
    // the given coins and those the runner took on the track since
    EXPECT_EQ(digits(TextOf(Find(late, "MenuManager/HUDMenu/Panel/TopRight/Coins"))), late["run"]["coins"].get<long long>());
    EXPECT_GE(late["run"]["coins"].get<int>(), 1234);
}

TEST(HudFlow, ACoinsMissionCompletesWithItsNoticeAndTheSetsRankSurvivesAKill) {
    testsupport::TempDir dir;
    // The dump is taken 50 frames after the coins arrive, while the notice is still on screen.
    const std::string shown = std::string(kIntoRun) + "@150 collect coins 500\n";
    nlohmann::json notice = Play(dir, "notice", shown, 200);
    EXPECT_EQ(TextOf(Find(notice, "MenuManager/HUDMenu/Panel/Notification/Title")), "Mission Complete");
    EXPECT_EQ(TextOf(Find(notice, "MenuManager/HUDMenu/Panel/Notification/Description")), "Collect 500  coins.");
    EXPECT_EQ(notice["missions"]["current"][0]["complete"], true);

    // a fresh player completes the whole first set in a run, and the process is killed at once
    testsupport::TempDir killed;
    auto data = killed.Path() / "data";
    auto script = killed.Path() / "set.txt";
    // One line for each mission of the set, on successive frames, so the set is complete by frame
    // 152.
    std::ofstream(script, std::ios::binary) << kAgeGate << kIntoRun << "@150 collect coins 500\n"
                                            << "@151 mission report RunDistance 1000\n"
                                            << "@152 mission report DailyTask 1\n";
    // The shell starts the game in the background and prints its process id, the only thing to
    // come through the pipe. The game's own output is sent away so that it does not write into a
    // pipe that is closed soon after.
    std::string cmd = std::string(LR_BIN_DIR) + "/lanerunner --headless --start-scene main --frames 50000000 --data " + data.string() +
                      " --script " + script.string() + " >/dev/null 2>&1 & echo $!";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    int pid = 0;
    // Must stop the test here: with pid left at 0, the kill below would signal the test's own
    // process group.
    ASSERT_EQ(fscanf(p, "%d", &pid), 1);
    pclose(p);
    bool levelUp = false;
    // Waits up to 30 s, 600 rounds of 50 ms. The file is opened afresh each round, and while it
    // does not exist yet the text is simply empty.
    for (int i = 0; i < 600 && !levelUp; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream events(data / "analytics.jsonl");
        std::stringstream all;
        all << events.rdbuf();
        levelUp = all.str().find("level_up") != std::string::npos;
    }
    // SIGKILL cannot be caught, so the game gets no chance to save on the way out. Whatever the
    // restart finds was already written when the set was completed.
    kill(pid, SIGKILL);
    // The game is the shell's child and not the test's, so it cannot be waited for directly.
    // Signal 0 only asks whether the process exists; the loop ends once it is gone, before the
    // next process opens the same data folder.
    std::system(("while kill -0 " + std::to_string(pid) + " 2>/dev/null; do sleep 0.05; done").c_str());
    // Checked only after the kill, so a failure here does not leave the game running.
    ASSERT_TRUE(levelUp) << "the set was not completed";

    auto after = killed.Path() / "after.json";
    std::ofstream(killed.Path() / "none.txt") << "";
    // No script is passed, so the rank can come only from the data folder.
    auto r = RunGame("--headless --start-scene main --frames 5 --data " + data.string() + " --dump " + after.string());
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(after);
    nlohmann::json restarted = nlohmann::json::parse(in);
    EXPECT_EQ(restarted["missions"]["rank"], 2);
    // Indices 3 and 5 in the first and third places show that the next set has replaced the
    // finished one.
    EXPECT_EQ(restarted["missions"]["current"][0]["index"], 3);
    EXPECT_EQ(restarted["missions"]["current"][2]["index"], 5);
}

// Each letter of the daily word taken in a run drops a notice that spells the word, the letters
// collected so far in the label's own colour and the rest greyed; two letters taken at once show
// one notice after the other.
TEST(HudFlow, ADailyLetterNoticeSpellsTheWordWithTheLettersCollected) {
    // The clock is set first so that every run plays on the same day. Both letters are taken by
    // frame 43, well before either dump.
    const std::string script = std::string("@1 clock set 01/03/2025 09:00:00\n") + kAgeGate +
                               "@10 run start\n@40 daily letter\n@41 daily pickup\n@42 daily letter\n@43 daily pickup\n";
    const struct {
        int frames;
        size_t letters;  // shown as collected
    } cases[] = {{120, 1}, {300, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.frames);
        testsupport::TempDir dir;
        auto r = testsupport::RunScript(dir.Path() / "s.txt", script, dir.Path() / "data", dir.Path() / "d.json", k.frames);
        ASSERT_EQ(r.code, 0) << r.output;
        const std::string word = r.dump["daily"]["word"];
        // With more than two letters, some of the word is still left to grey in the second case.
        ASSERT_GT(word.size(), 2u);
        EXPECT_EQ(r.dump["daily"]["letters"], 2);
        const std::string note = "MenuManager/HUDMenu/Panel/Notification";
        ASSERT_TRUE(ActiveAt(r.dump, note));
        const nlohmann::json* label = Find(r.dump, note + "/Word");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(TextOf(label), word);
        std::string markup;
        for (auto& c : (*label)["components"])
            if (c["class"] == "eng.Label") markup = c.value("markup", "");
        // For a word ABCDE and one letter, this expects A, then the colour tag around BCDE. The
        // label's plain text, checked above, is the whole word without the tags.
        EXPECT_EQ(markup, word.substr(0, k.letters) + "<color=#A021A1A1>" + word.substr(k.letters) + "</color>");
        EXPECT_EQ(TextOf(r.dump, note + "/Title"), "");
    }
}

TEST(HudFlow, WindowShowsTheTitleAndARunWithItsHud) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    auto script = dir.Path() / "run.txt";
    std::ofstream(script, std::ios::binary) << kAgeGate << kIntoRun << "@150 collect coins 250\n";
    auto gate = dir.Path() / "gate.txt";
    std::ofstream(gate, std::ios::binary) << kAgeGate;
    // When the variable is set, the pictures go to that folder to be looked at afterwards;
    // otherwise they go to the test's temporary folder.
    const char* keep = std::getenv("LR_SCREENSHOT_DIR");
    std::filesystem::path out = keep ? std::filesystem::path(keep) : dir.Path();
    for (const auto& [name, extra] : {std::pair<std::string, std::string>{"title", "--start-scene main --frames 60 --script " + gate.string()},
                                      std::pair<std::string, std::string>{"run_hud", "--start-scene main --frames 240 --script " + script.string()}}) {
        auto shot = out / (name + ".png");
        std::string cmd;
        // Each picture has its own data folder, so the second run also starts as a new player and
        // meets the age gate its script answers.
        ASSERT_TRUE(testsupport::ShootWindow(extra + " --data " + (dir.Path() / ("data_" + name)).string(), shot, &cmd))
            << cmd;
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    }
}

}  // namespace
