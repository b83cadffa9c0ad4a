/*
 * Checks the script commands that set up a run from outside: remote config, the dependency check,
 * reachability and save data. Two tests parse scripts inside the test process, where a line is
 * validated when parsed and takes effect when RunDue reaches its frame. The last test starts the
 * whole game headless with a script and a fresh data folder. It then reads back the dump and the
 * files the run left, so it covers what is written as well as what is in memory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "foundation/FoundationCommands.h"
#include "foundation/SaveData.h"
#include "foundation_fixture.h"
#include "platform/host/host_script.h"
#include "support/run_game.h"

using namespace Vantrel::GameEngine;

namespace {

// Registers the commands once the engine is up, before a test parses a script that uses them.
class FoundationCommandsTest : public testsupport::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        RegisterFoundationCommands();
    }
};

TEST_F(FoundationCommandsTest, ScriptDrivesTheStandIns) {
    eng::HostScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("@1 remote set Max_Speed \"0.9\"\n"
                             "@1 remote fetch throttled\n"
                             "@1 deps unavailable\n"
                             "@1 online no\n"
                             "@2 online carrier\n"
                             "@2 savedata gems 7\n",
                             error))
        << error;
    // Runs the lines due at frame 1 and leaves the @2 lines waiting. That is why reachability is
    // first NotReachable and turns to the carrier network only after the second call.
    script.RunDue(1, 0);
    EXPECT_EQ(eng::RemoteConfigService::Published().at("Max_Speed"), "0.9");
    EXPECT_EQ(eng::DependencyCheck::Answer(), eng::DependencyStatus::UnavailableOther);
    EXPECT_EQ(eng::Reachability::Current(), eng::NetworkReachability::NotReachable);
    script.RunDue(2, 0);
    EXPECT_EQ(eng::Reachability::Current(), eng::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(SaveData::Gems(), 7);
}

TEST_F(FoundationCommandsTest, BadLinesAreRefusedWithTheirReason) {
    // Each pair is a script line and a part of the message it must be refused with. The arguments
    // are checked during Parse, so a bad line fails before any frame has run.
    const char* cases[][2] = {
        {"@1 online maybe\n", "online takes yes|carrier|no"},
        {"@1 deps\n", "deps takes available|unavailable"},
        {"@1 remote fetch later\n", "remote fetch takes"},
        {"@1 remote set Max_Speed\n", "remote takes set KEY VALUE"},
        {"@1 savedata gems lots\n", "savedata takes show"},
    };
    for (auto& c : cases) {
        eng::HostScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c[0], error)) << c[0];
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
}

using testsupport::RunGame;
using testsupport::RunResult;

// Uses no fixture, as the engine under test lives in the game that RunGame starts.
TEST(FoundationHeadless, FreshDataFolderAndThePreferencesItWrites) {
    testsupport::TempDir dir;
    auto data = dir.Path() / "data";
    auto script = dir.Path() / "script.txt";
    auto dump = dir.Path() / "dump.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game opens it.
    std::ofstream(script) << "@1 savedata show\n"
                             "@2 savedata gems 7\n"
                             "@2 savedata coins 120\n"
                             "@3 online no\n"
                             "@3 remote set Max_Speed 0.9\n";
    // Five frames are enough for the script, whose last lines are due at frame 3.
    RunResult r = RunGame("--headless --frames 5 --data " + data.string() + " --script " + script.string() +
                          " --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto j = nlohmann::json::parse(std::ifstream(dump));

    bool sawFresh = false;
    // The show command runs at frame 1, before the script changes anything, so this line holds the
    // values of an empty save: 5 gems and no coins.
    for (auto& line : j["log"]) sawFresh |= line["text"] == "SaveData: Coins = 0, Gems = 5, Shield = 0";
    EXPECT_TRUE(sawFresh);

    const auto& prefs = j["prefs"];
    EXPECT_EQ(prefs["Coins"], 120);
    // Coins are stored plainly, but gems take two entries: the scrambled key holds the plain
    // number, and the plain key holds the scrambled number. Changing one side alone would break
    // the pair.
    EXPECT_EQ(prefs[SaveData::ScrambleStringFlip("GemValue")], 7);
    EXPECT_EQ(prefs["GemValue"], SaveData::ScrambleStringFlip("7"));

    std::ifstream events(data / "analytics.jsonl");
    std::stringstream all;
    all << events.rdbuf();
    EXPECT_NE(all.str().find("\"Gems_Applied\""), std::string::npos);
    // The amount is a JSON string in the event, hence the quotes around 120.
    EXPECT_NE(all.str().find("\"value\":\"120\""), std::string::npos);
    auto published = nlohmann::json::parse(std::ifstream(data / "remote_config.json"));
    EXPECT_EQ(published["Max_Speed"], "0.9");
}

}  // namespace
