// Whole runs through the game program, as a script drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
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

TEST(RunFlow, TenMinutesFromRunStartStreamAcrossAreasAndEndWithEverythingBack) {
    testsupport::TempDir dir;
    const std::string text = Play(dir.Path(), "long", "@2 run start\n", "--seed 5 --seconds 600");
    auto run = nlohmann::json::parse(text)["run"];
    EXPECT_EQ(run["state"], "Playing");
    EXPECT_EQ(run["levelData"], "loaded");
    EXPECT_EQ(run["distance"], 4500);  // 180 cells at the start speed
    EXPECT_GE(run["liveCells"].get<int>(), 7);
    EXPECT_LE(run["liveCells"].get<int>(), 24);

    // the same run ended near its end: the menu track holds only what a fresh track does
    const std::string ended = Play(dir.Path(), "ended", "@2 run start\n590s run end\n", "--seed 5 --seconds 600");
    auto e = nlohmann::json::parse(ended);
    EXPECT_EQ(e["run"]["state"], "MainMenu");
    EXPECT_EQ(e["run"]["distance"], 0);
    EXPECT_LE(e["run"]["handedOut"]["models"].get<int>(), 80);
    for (auto& l : e["log"]) EXPECT_NE(l["level"], "error") << l["text"];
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
}

TEST(RunFlow, RunCommandChecksItsArgument) {
    testsupport::TempDir dir;
    WriteFile(dir.Path() / "s.txt", "@2 run faster\n");
    RunResult r = RunGame("--headless --start-scene main --frames 3 --script " + (dir.Path() / "s.txt").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("run takes start|end"), std::string::npos) << r.output;
}

}  // namespace
