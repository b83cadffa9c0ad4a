// The results screen's exits without a claim: the run's coins end with the run, so a focus
// loss on the way out and a restart through the loading scene credit nothing.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

using testsupport::ActiveAt;
using Json = nlohmann::json;

testsupport::FlowRun Play(const testsupport::TempDir& dir, const std::string& name, const std::string& script, int frames,
                          const std::string& args = "--seed 9 --start-scene main") {
    return testsupport::RunScript(dir.Path() / (name + ".txt"), script, dir.Path() / "data", dir.Path() / (name + ".json"),
                                  frames, args);
}

int Coins(const Json& dump) { return dump["prefs"].contains("Coins") ? dump["prefs"]["Coins"].get<int>() : 0; }

TEST(ResultsFlow, LeavingTheResultsWithoutAClaimEndsTheRunsCoins) {
    const struct {
        const char* exit;
        const char* lands;  // a panel the exit opens
    } cases[] = {
        {"Home", "MenuManager/MenuMain/Panel"},
        {"Characters", "MenuManager/MenuCharacterSelect/Panel"},
        {"Shop", "MenuManager/MenuShop/Panel"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.exit);
        testsupport::TempDir dir;
        // a first run completes the tutorial, so the results offer all their exits
        testsupport::FlowRun first = Play(dir, "first", std::string(testsupport::kAgeGate) + "@10 run start\n@20 run end\n", 60);
        ASSERT_EQ(first.code, 0) << first.output;
        testsupport::ClaimTodaysCalendarIn(dir.Path() / "data");
        const int before = Coins(first.dump);

        // 26 coins taken and the save-me declined whenever it is offered (the first crash comes
        // before 20 s); the results left by the exit, then the focus lost
        std::string script = "@2 run start\n@100 collect coins 26\n";
        for (int s = 10; s < 25; ++s) script += std::to_string(s) + "s run decline\n";
        script += "27s press MenuManager/MenuDeath/Panel/Bottom/" + std::string(k.exit) + "\n29s focus lost\n";
        testsupport::FlowRun left = Play(dir, "left", script, 31 * 60);
        ASSERT_EQ(left.code, 0) << left.output;
        EXPECT_TRUE(ActiveAt(left.dump, k.lands));
        EXPECT_EQ(left.dump["run"]["coins"], 0);
        EXPECT_EQ(left.dump["prefs"]["SavedCoins"], 0);
        EXPECT_EQ(Coins(left.dump), before);

        testsupport::FlowRun restarted = Play(dir, "restarted", "", 240, "--seed 9");
        ASSERT_EQ(restarted.code, 0) << restarted.output;
        // the focus loss marked the run as interrupted, with nothing left in it
        for (auto& l : restarted.dump["log"]) {
            const std::string text = l["text"];
            if (text.rfind("LoadGame: credited", 0) == 0) {
                EXPECT_EQ(text, "LoadGame: credited 0 coins of the interrupted run");
            }
        }
        EXPECT_EQ(Coins(restarted.dump), before);
    }
}

}  // namespace
