// Whole runs through the game program, as a script drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/run_game.h"

namespace {

using testsupport::RunGame;
using testsupport::RunResult;
namespace fs = std::filesystem;

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the script with that seed in a fresh data folder and returns the dump's text.
std::string Play(const fs::path& dir, const std::string& name, const std::string& script, const std::string& args) {
    WriteFile(dir / (name + ".txt"), script);
    const fs::path dump = dir / (name + ".json");
    RunResult r = RunGame("--headless --start-scene main --data " + (dir / (name + "-data")).string() + " --script " +
                          (dir / (name + ".txt")).string() + " --dump " + dump.string() + " " + args);
    EXPECT_EQ(r.code, 0) << r.output;
    return ReadFile(dump);
}

// Seed 9 lays a first segment from z = 100 to 420: a pond in the middle lane at 120, a bench
// there at 194, a tree on the right at 210, a log on the left at 240, a branch to slide under in
// the middle at 318 and trees on both outer lanes at 358.
TEST(RunFlow, AnUnsteeredRunDiesInItsFirstObstacleAndEndsWithEverythingBack) {
    testsupport::TempDir dir;
    // the crash comes at about 10.5 s; the save-me offer then stands for its 3-second countdown
    const std::string text = Play(dir.Path(), "idle", "@2 run start\n", "--seed 9 --seconds 13");
    auto d = nlohmann::json::parse(text);
    EXPECT_EQ(d["run"]["state"], "Playing");
    EXPECT_EQ(d["run"]["levelData"], "loaded");
    EXPECT_EQ(d["run"]["runner"], "Dead");
    // the pond lies in the fourth cell: three cells and the part of the fourth already run
    EXPECT_EQ(d["run"]["distance"], 86);
    EXPECT_EQ(d["run"]["saveMe"], true);
    EXPECT_EQ(d["run"]["lane"], 0.0);
    bool crashed = false;
    for (auto& l : d["log"]) crashed = crashed || l["text"] == "Runner crashed into Water";
    EXPECT_TRUE(crashed);

    // the same run ended: the menu track holds only what a fresh track does
    const std::string ended = Play(dir.Path(), "ended", "@2 run start\n50s run end\n", "--seed 9 --seconds 60");
    auto e = nlohmann::json::parse(ended);
    EXPECT_EQ(e["run"]["state"], "MainMenu");
    EXPECT_EQ(e["run"]["distance"], 0);
    EXPECT_LE(e["run"]["handedOut"]["models"].get<int>(), 80);
    for (auto& l : e["log"]) EXPECT_NE(l["level"], "error") << l["text"];
}

TEST(RunFlow, SwipesSteerTheSeededRunThroughItsFirstSegment) {
    testsupport::TempDir dir;
    // left round the pond, the bench and the tree; back to the middle before the log; under
    // the branch; between the trees
    const std::string steer = "@2 run start\n8s swipe left\n17s swipe right\n24.5s swipe down\n";
    auto early = nlohmann::json::parse(Play(dir.Path(), "early", "@2 run start\n8s swipe left\n", "--seed 9 --seconds 12"));
    EXPECT_EQ(early["run"]["lane"], -1.5);
    EXPECT_EQ(early["run"]["runner"], "Running");
    EXPECT_EQ(early["run"]["distance"], 100);  // past the pond, in the lane beside it
    auto through = nlohmann::json::parse(Play(dir.Path(), "through", steer, "--seed 9 --seconds 32"));
    EXPECT_EQ(through["run"]["runner"], "Running");
    EXPECT_EQ(through["run"]["lane"], 0.0);
    EXPECT_EQ(through["run"]["distance"], 250);  // past the trees at 358, the segment's last
}

int Count(const nlohmann::json& dump, const std::string& text) {
    int n = 0;
    for (auto& l : dump["log"]) n += l["text"] == text;
    return n;
}

TEST(RunFlow, ADeclinedSaveMeEndsTheRunAndSavesTheRecordsOnce) {
    testsupport::TempDir dir;
    // the decline given twice, as the screen's button and its countdown could both answer
    auto d = nlohmann::json::parse(
        Play(dir.Path(), "decline", "@2 run start\n12.5s run decline\n13s run decline\n", "--seed 9 --seconds 45"));
    EXPECT_EQ(d["run"]["state"], "Death");
    EXPECT_EQ(d["run"]["saveMe"], false);
    EXPECT_EQ(Count(d, "Runner crashed into Water"), 1);
    EXPECT_EQ(Count(d, "Runner: save-me offered"), 1);
    EXPECT_EQ(Count(d, "Runner: run ended at 86 m with 11 coins"), 1);
    EXPECT_EQ(d["prefs"]["FurthestDistance"], 86);
    EXPECT_EQ(d["prefs"]["TotalDistance"], 86);
    // every coin taken in the run is the run's coin count, and that is what the records hold
    EXPECT_EQ(d["prefs"]["MostCoins"], d["run"]["coins"]);
    EXPECT_GT(d["run"]["coins"].get<int>(), 0);
}

TEST(RunFlow, ARevivePutsTheRunnerBackOnTheTrackAndItRunsOn) {
    testsupport::TempDir dir;
    auto d = nlohmann::json::parse(Play(dir.Path(), "revive", "@2 run start\n12.5s run revive\n", "--seed 9 --seconds 18"));
    EXPECT_EQ(d["run"]["state"], "Playing");
    EXPECT_EQ(d["run"]["runner"], "Running");
    EXPECT_GT(d["run"]["distance"].get<int>(), 86);
    // the protection held over the revive cell and ended as the runner left it; the revive is
    // counted by the save-me screen and again as the runner leaves the revive cell
    EXPECT_EQ(d["run"]["revives"], 2);
    EXPECT_EQ(d["run"]["protected"], false);
    EXPECT_FALSE(d["prefs"].contains("FurthestDistance"));
}

TEST(RunFlow, OneSeedAndOneScriptGiveTheSameDump) {
    testsupport::TempDir dir;
    // the clock pinned too: the player data holds dates (the daily word's streak start)
    const std::string script = "@1 clock set 01/03/2025 09:00:00\n@2 run start\n20s focus lost\n21s focus gained\n";
    const std::string a = Play(dir.Path(), "a", script, "--seed 42 --seconds 40");
    const std::string b = Play(dir.Path(), "b", script, "--seed 42 --seconds 40");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    const std::string c = Play(dir.Path(), "c", script, "--seed 43 --seconds 40");
    EXPECT_NE(a, c);
    // the focus loss mid-run stored its marker and the run's unbanked coins
    auto prefs = nlohmann::json::parse(a)["prefs"];
    EXPECT_EQ(prefs["Quitting"], 1);
    EXPECT_TRUE(prefs.contains("SavedCoins"));
}

TEST(RunFlow, RejectedLevelFileLeavesNoLevelDataAndNoTrack) {
    testsupport::TempDir dir;
    const fs::path res = dir.Path() / "res";
    fs::create_directories(res);
    for (const char* sub : {"Models", "Profiles", "Characters", "Attachments", "Collectibles", "Pictures", "Sounds"})
        fs::create_directory_symlink(fs::path(LR_FIXTURES_DIR).parent_path().parent_path() / "resources" / sub, res / sub);
    WriteFile(res / "JSON/LevelData/ServerData_tiles.json",
              R"({"Tiles":[{"Name":"t","Type":"NotAType","Obstacles":[],"Powerups":[],"CoinSets":[],"CoinCurves":[]}]})");
    WriteFile(res / "JSON/LevelData/ServerData_segments.json", R"({"Segments":[]})");
    const std::string text = Play(dir.Path(), "bad", "@2 run start\n", "--seconds 2 --resources " + res.string());
    auto d = nlohmann::json::parse(text);
    EXPECT_EQ(d["run"]["state"], "MainMenu");
    EXPECT_EQ(d["run"]["liveCells"], 0);
    EXPECT_EQ(d["run"]["handedOut"]["coins"], 0);
    const std::string level = d["run"]["levelData"];
    EXPECT_EQ(level.rfind("none: ", 0), 0u) << level;
    EXPECT_NE(level.find("NotAType"), std::string::npos) << level;
    EXPECT_FALSE(testsupport::ActiveAt(d, "MenuManager/HUDMenu/Panel"));
    EXPECT_TRUE(testsupport::Logged(d, "VTMsgBox: LEVELS - The levels could not be loaded."));

    // Play on the title: no HUD over the empty scene, but the title with a message box that
    // says why; its OK leaves the title usable
    const std::string play = "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
                             "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
                             "@40 press MenuManager/MenuMain/Panel/Play\n";
    for (bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "answered" : "showing");
        const std::string script = play + (answered ? "@160 press MenuManager/MessageBox/Dialog/Ok\n" : "");
        auto t = nlohmann::json::parse(
            Play(dir.Path(), answered ? "play-ok" : "play", script, "--frames 200 --resources " + res.string()));
        EXPECT_EQ(t["run"]["state"], "MainMenu");
        EXPECT_FALSE(testsupport::ActiveAt(t, "MenuManager/HUDMenu/Panel"));
        EXPECT_TRUE(testsupport::ActiveAt(t, "MenuManager/MenuMain/Panel"));
        EXPECT_EQ(testsupport::ActiveAt(t, "MenuManager/MessageBox/Dialog"), !answered);
        EXPECT_TRUE(testsupport::Logged(t, "VTMsgBox: LEVELS - The levels could not be loaded."));
    }
}

TEST(RunFlow, RunCommandChecksItsArgument) {
    testsupport::TempDir dir;
    WriteFile(dir.Path() / "s.txt", "@2 run faster\n");
    RunResult r = RunGame("--headless --start-scene main --frames 3 --script " + (dir.Path() / "s.txt").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("run takes start|end"), std::string::npos) << r.output;
}

}  // namespace
