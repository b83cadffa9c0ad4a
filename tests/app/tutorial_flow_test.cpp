// A new player's first run with the in-game tutorial switched on: the run is the tutorial, the
// runner halts in each slow zone until the prompt is followed, and once the prompts are done the
// completion is kept for the next start of the game.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/run_game.h"

namespace {

using Json = nlohmann::json;

// From the start-up scene, so the remote switch is fetched before the main scene reads it; a
// script that follows the prompts: left in the first slow zone, then right, jump and slide,
// and the double tap once halted in the second zone.
constexpr const char* kFirstRun[] = {
    "@1 remote set Tutorial_In_Game 1",
    "@200 slide MenuManager/AgeVerificationMenu/Panel/Slider 10",
    "@201 press MenuManager/AgeVerificationMenu/Panel/Continue",
    "@260 press MenuManager/MenuMain/Panel/Play",
    "@300 press MenuManager/TutorialPopup/Continue",
    "@850 swipe left",
    "@950 swipe right",
    "@1050 swipe up",
    "@1150 swipe down",
    "@2100 tap 270 600",
    "@2106 tap 270 600",
};

// The first run as far as the given frame, on a data folder of its own.
Json FirstRunUntil(const testsupport::TempDir& dir, int frames, const std::string& data) {
    std::ostringstream script;
    for (const char* line : kFirstRun)
        if (std::stoi(std::string(line + 1)) <= frames) script << line << '\n';
    const auto file = dir.Path() / (data + ".txt");
    std::ofstream(file, std::ios::binary) << script.str();
    const auto dump = dir.Path() / (data + ".json");
    auto r = testsupport::RunGame("--headless --frames " + std::to_string(frames) + " --data " + (dir.Path() / data).string() +
                                  " --script " + file.string() + " --dump " + dump.string());
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(dump);
    return in ? Json::parse(in) : Json();
}

TEST(TutorialFlow, ANewPlayersFirstRunIsTheTutorialAndFollowingItsPromptsCompletesIt) {
    testsupport::TempDir dir;

    // halted in the first slow zone, asked to move left, the other controls still locked
    Json zone0 = FirstRunUntil(dir, 800, "zone0");
    const Json& t0 = zone0["tutorial"];
    EXPECT_EQ(zone0["run"]["state"], "Playing");
    EXPECT_EQ(zone0["run"]["subArea"], "Tutorial");
    EXPECT_EQ(t0["stage"], 1);
    EXPECT_EQ(t0["prompt"], "Swipe Left To Move!");
    EXPECT_LT(t0["speed"].get<float>(), 0.05f);
    EXPECT_EQ(t0["zoneEntered"][0], true);
    EXPECT_EQ(t0["completed"], false);

    // moved on through the swipes to the second zone, halted there until the double tap
    Json zone1 = FirstRunUntil(dir, 2099, "zone1");
    const Json& t1 = zone1["tutorial"];
    EXPECT_EQ(t1["stage"], 6);
    EXPECT_EQ(t1["prompt"], "Double Tap For Rainbow Shield!");
    EXPECT_LT(t1["speed"].get<float>(), 0.05f);
    EXPECT_EQ(t1["zoneComplete"][0], true);
    EXPECT_EQ(t1["zoneEntered"][1], true);
    EXPECT_EQ(zone1["run"]["lane"], 0.0);
    EXPECT_EQ(zone1["run"]["runner"], "Running");

    // the shield carries the runner on; the prompts end and the tutorial is done
    Json done = FirstRunUntil(dir, 2700, "done");
    const Json& t2 = done["tutorial"];
    EXPECT_EQ(t2["stage"], 10);
    EXPECT_EQ(t2["zoneComplete"][1], true);
    EXPECT_EQ(t2["completed"], true);
    EXPECT_EQ(t2["showing"], false);
    EXPECT_EQ(t2["prompt"], "");
    EXPECT_EQ(done["run"]["runner"], "Running");
    EXPECT_GT(done["run"]["distance"].get<int>(), 200);
    std::ifstream events(dir.Path() / "done" / "analytics.jsonl");
    std::stringstream all;
    all << events.rdbuf();
    EXPECT_NE(all.str().find("\"tutorial_begin\""), std::string::npos);
    EXPECT_NE(all.str().find("\"Invincibility\""), std::string::npos);

    // the next start of the game finds it complete and lays the ordinary track
    std::ofstream(dir.Path() / "again.txt", std::ios::binary) << "@1 remote set Tutorial_In_Game 1\n";
    auto r = testsupport::RunGame("--headless --frames 400 --data " + (dir.Path() / "done").string() + " --script " +
                                  (dir.Path() / "again.txt").string() + " --dump " + (dir.Path() / "again.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(dir.Path() / "again.json");
    Json again = Json::parse(in);
    EXPECT_EQ(again["tutorial"]["completed"], true);
    EXPECT_EQ(again["tutorial"]["showing"], false);
    EXPECT_NE(again["run"]["subArea"], "Tutorial");
}

}  // namespace
