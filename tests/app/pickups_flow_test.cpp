// Pickups and the rainbow road as a player meets them: the spawn intervals come from the
// published tuning values (read at start-up, so a first program run publishes them), and a
// rainbow-road pickup puts the run on the rainbow road and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/engine_fixture.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::RunGame;

// Publishes the values into a fresh data folder, as the remote service would.
void Publish(const fs::path& data, const std::string& commands) {
    const fs::path script = data.parent_path() / "publish.txt";
    std::ofstream(script) << commands;
    auto r = RunGame("--headless --start-scene main --frames 3 --data " + data.string() + " --script " + script.string());
    ASSERT_EQ(r.code, 0) << r.output;
}

// One run of the game from its loading screen in a copy of the data folder, dumped at the end.
Json PlayFor(const fs::path& data, const std::string& script, double seconds, const std::string& name) {
    const fs::path dir = data.parent_path();
    const fs::path copy = dir / (name + "-data");
    fs::copy(data, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(dir / (name + ".txt")) << script;
    auto r = RunGame("--headless --seed 9 --seconds " + std::to_string(seconds) + " --data " + copy.string() +
                     " --script " + (dir / (name + ".txt")).string() + " --dump " + (dir / (name + ".json")).string());
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(dir / (name + ".json"));
    return Json::parse(in);
}

bool AnyActive(const Json& objects, const std::string& name) {
    for (const auto& o : objects) {
        if (o["name"] == name && o["activeInHierarchy"] == true) return true;
        if (AnyActive(o["children"], name)) return true;
    }
    return false;
}

bool Shown(const Json& d, const std::string& name) {
    for (const auto& scene : d["scene"])
        if (AnyActive(scene["objects"], name)) return true;
    return false;
}

TEST(PickupsFlow, SpawnTimersFollowThePublishedIntervalsAndFillTheSpots) {
    testsupport::TempDir dir;
    const fs::path data = dir.Path() / "data";
    Publish(data, "@1 remote set PowerUp_Delay 3\n@1 remote set Shopping_Delay 2\n@1 remote set Letter_Delay 7\n"
                  "@1 remote set RainbowRoad_SpawnTime 11\n");
    // the run starts at 3 s; 1.5 s later each countdown is its interval less 1.5 s
    const Json d = PlayFor(data, "3s run start\n", 4.5, "timers");
    const Json& spawn = d["run"]["spawn"];
    EXPECT_NEAR(spawn["powerUp"]["countdown"].get<double>(), 1.5, 0.1) << spawn;
    EXPECT_NEAR(spawn["shopping"]["countdown"].get<double>(), 0.5, 0.1) << spawn;
    EXPECT_NEAR(spawn["letter"]["countdown"].get<double>(), 5.5, 0.1) << spawn;
    EXPECT_NEAR(spawn["rainbowRoad"]["countdown"].get<double>(), 9.5, 0.1) << spawn;

    // further on, the spots ahead carry what the raised flags gave them
    const Json later = PlayFor(data, "3s run start\n", 9, "later");
    EXPECT_EQ(later["run"]["state"], "Playing");
    EXPECT_FALSE(later["run"]["pickups"].empty()) << later["run"];
    for (const auto& p : later["run"]["pickups"]) {
        EXPECT_TRUE(p["x"] == -1.5 || p["x"] == 0 || p["x"] == 1.5) << p;
        EXPECT_NE(p["kind"], "Invincibility") << p;  // never among the spawned kinds
    }
}

bool LoggedWarning(const Json& d, const std::string& text) {
    for (const auto& l : d["log"])
        if (l["level"] == "warning" && l["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

TEST(PickupsFlow, ASpawnIntervalOfZeroOrLessKeepsItsDefaultAndTheRunGoesOn) {
    // such an interval would raise its flag without ever waiting a frame: the run would hang
    for (const char* key : {"PowerUp_Delay", "Letter_Delay", "Shopping_Delay", "RainbowRoad_SpawnTime"})
        for (const char* value : {"0", "-1"}) {
            SCOPED_TRACE(std::string(key) + " " + value);
            testsupport::TempDir dir;
            const fs::path data = dir.Path() / "data";
            Publish(data, std::string("@1 remote set ") + key + " " + value + "\n");
            std::ofstream(dir.Path() / "run.txt") << "3s run start\n";
            auto r = RunGame("--headless --seed 9 --frames 1000 --data " + data.string() + " --script " +
                             (dir.Path() / "run.txt").string() + " --dump " + (dir.Path() / "d.json").string());
            ASSERT_EQ(r.code, 0) << r.output;
            std::ifstream in(dir.Path() / "d.json");
            const Json d = Json::parse(in);
            EXPECT_EQ(d["run"]["state"], "Playing");
            EXPECT_TRUE(LoggedWarning(d, std::string(" of ") + key + " is outside the range the game can use"));
        }
}

TEST(PickupsFlow, AnUnusableTopSpeedKeepsTheDefaultAndTheRunsFiguresStayFinite) {
    testsupport::TempDir dir;
    const fs::path data = dir.Path() / "data";
    Publish(data, "@1 remote set Max_Speed 3e38\n");
    const Json d = PlayFor(data, "3s run start\n", 23, "fast");
    EXPECT_TRUE(LoggedWarning(d, " of Max_Speed is outside the range the game can use, keeping the default 0.7"));
    const double score = d["run"]["score"].get<double>(), speed = d["run"]["speed"].get<double>();
    EXPECT_GT(score, 0);
    EXPECT_LT(score, 1e6);
    // on the ramp from 0.3 towards the default 0.7 (the runner may have met an obstacle on the way)
    EXPECT_GT(speed, 0.3);
    EXPECT_LT(speed, 0.7);
}

TEST(PickupsFlow, ARainbowRoadPickupSwitchesTheTrackAndBackKeepingTheRunsFigures) {
    testsupport::TempDir dir;
    const fs::path data = dir.Path() / "data";
    Publish(data, "@1 remote set RainbowRoad_Duration 5\n@2 savedata shield 2\n");
    const std::string script = "3s run start\n5s run pickup RainbowRoad\n";

    const Json before = PlayFor(data, script, 5.5, "before");
    EXPECT_EQ(before["run"]["theme"], "NewYork");
    const int distance = before["run"]["distance"];
    const int coins = before["run"]["coins"];

    // the pickup is taken on the cell ahead; behind the fade the track is the rainbow road, and
    // the shield button goes with the switch (before the shield's own delayed refresh)
    const Json mid = PlayFor(data, script, 9, "mid");
    EXPECT_EQ(mid["run"]["theme"], "RainbowRoad");
    EXPECT_FALSE(Shown(mid, "Shields"));
    const Json on = PlayFor(data, script, 11, "on");
    EXPECT_EQ(on["run"]["theme"], "RainbowRoad");
    EXPECT_EQ(on["run"]["runner"], "Running");
    EXPECT_GT(on["run"]["rainbowRoad"].get<double>(), 0);
    EXPECT_NEAR(on["run"]["speed"].get<double>(), 0.45, 0.001);  // the start speed 0.3 x 1.5
    EXPECT_TRUE(on["run"]["pickups"].empty());
    EXPECT_GE(on["run"]["distance"].get<int>(), distance);
    EXPECT_GE(on["run"]["coins"].get<int>(), coins);
    EXPECT_TRUE(Shown(on, "Wings"));
    EXPECT_FALSE(Shown(on, "Shields"));  // no shield on the rainbow road

    // five seconds of play and a fade later the run is back on the normal road, figures kept
    const Json back = PlayFor(data, script, 22, "back");
    EXPECT_EQ(back["run"]["theme"], "NewYork");
    EXPECT_EQ(back["run"]["runner"], "Running");
    EXPECT_EQ(back["run"]["rainbowRoad"], 0);
    EXPECT_GT(back["run"]["distance"].get<int>(), on["run"]["distance"].get<int>());
    EXPECT_GE(back["run"]["coins"].get<int>(), on["run"]["coins"].get<int>());
    EXPECT_FALSE(Shown(back, "Wings"));
    EXPECT_TRUE(Shown(back, "Shields"));
    EXPECT_LT(back["run"]["speed"].get<double>(), 0.45);
}

}  // namespace
