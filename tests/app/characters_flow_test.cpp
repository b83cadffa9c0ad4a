// The character screens driven through the game program as a player would, starting from the
// title's characters button, with restarts on one data folder in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
using testsupport::ClaimTodaysCalendarIn;
using testsupport::RunGame;

using Played = testsupport::FlowRun;

// One process on the shared data folder; every script ends by logging the characters' state.
Played Play(const testsupport::TempDir& dir, const std::string& name, const std::string& script, int frames) {
    auto r = testsupport::RunScript(dir.Path() / (name + ".txt"),
                                    script + "@" + std::to_string(frames - 1) + " characters state\n", dir.Path() / "data",
                                    dir.Path() / (name + ".json"), frames);
    EXPECT_EQ(r.code, 0) << name << ": " << r.output;
    return r;
}

constexpr const char* kSelect = "MenuManager/MenuCharacterSelect/Panel/";
constexpr const char* kCustomise = "MenuManager/MenuCustomise/Panel/";

std::string P(const char* screen, const std::string& rest) { return std::string(screen) + rest; }

// A new player answers the age gate, and the first run completes the tutorial, after which the
// title shows its characters button; today's calendar has been claimed.
void FirstRun(const testsupport::TempDir& dir) {
    Play(dir, "first", std::string(testsupport::kAgeGate) + testsupport::kIntoRun, 120);
    ClaimTodaysCalendarIn(dir.Path() / "data");
}

TEST(CharactersFlow, BoughtCharactersStayOwnedAndSelectedAfterARestart) {
    testsupport::TempDir dir;
    FirstRun(dir);
    Played buy = Play(dir, "buy",
                   "@2 savedata coins 2500\n"
                   "@2 savedata gems 25\n"
                   "@40 press MenuManager/MenuMain/Panel/Characters\n"
                   "@100 press " + P(kSelect, "BottomCenter/Strip/Juniper") + "\n"
                   "@101 press " + P(kSelect, "Top/Buy") + "\n"
                   "@102 press " + P(kSelect, "BottomCenter/Strip/Moonpetal") + "\n"
                   "@103 press " + P(kSelect, "Top/Buy") + "\n"
                   "@104 savedata show\n",
                   120);
    EXPECT_NE(buy.output.find("Characters: selected 3 (Moonpetal), owned 0,1,3"), std::string::npos) << buy.output;
    EXPECT_TRUE(ActiveAt(buy.dump, P(kSelect, "Top/Selected")));
    Played after = Play(dir, "after", "", 20);
    EXPECT_NE(after.output.find("Characters: selected 3 (Moonpetal), owned 0,1,3"), std::string::npos) << after.output;
}

TEST(CharactersFlow, TryingOnKeepsTheStoredChoiceAndABoughtOneIsWornInTheRun) {
    testsupport::TempDir dir;
    FirstRun(dir);
    const std::string open =
        "@40 press MenuManager/MenuMain/Panel/Characters\n"
        "@100 press " + P(kSelect, "Top/Customise") + "\n";
    Played tried = Play(dir, "tried",
                     open + "@160 press \"" + P(kCustomise, "BottomCenter/Strip/Plaited Tail") + "\"\n"
                     "@161 press " + P(kCustomise, "Bottom/Back") + "\n",
                     220);
    EXPECT_NE(tried.output.find("Attachments: Tail 0, Saddle 0, Mane 0"), std::string::npos) << tried.output;
    EXPECT_TRUE(ActiveAt(tried.dump, P(kSelect, "Top/Customise")));  // back on the character screen

    Played bought = Play(dir, "bought",
                      "@2 savedata coins 1500\n" + open +
                      "@160 press \"" + P(kCustomise, "BottomCenter/Strip/Plaited Tail") + "\"\n"
                      "@161 press " + P(kCustomise, "Top/Buy") + "\n"
                      "@162 press " + P(kCustomise, "Bottom/Back") + "\n"
                      "@220 press " + P(kSelect, "Bottom/Play") + "\n",
                      300);
    EXPECT_NE(bought.output.find("Attachments: Tail 1, Saddle 0, Mane 0"), std::string::npos) << bought.output;
    EXPECT_EQ(bought.dump["run"]["state"], "Playing");
    // the runner's model shows its second tail only
    EXPECT_TRUE(ActiveAt(bought.dump, "Bramble/Tails/Tail2"));
    EXPECT_FALSE(ActiveAt(bought.dump, "Bramble/Tails/Tail1"));
}

}  // namespace
