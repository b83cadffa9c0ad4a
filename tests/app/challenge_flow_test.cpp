// The star challenges and the weekly coin challenge driven through the game program from the
// title: a challenge won (stars, the reward once, doubled by a scripted video), one lost, and
// the weekly ladder claimed and then renewed after a week of clock moves.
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
using Json = nlohmann::json;

using GameRun = testsupport::FlowRun;

GameRun Play(const testsupport::TempDir& dir, const std::string& name, const std::string& script, int frames) {
    return testsupport::RunScript(dir.Path() / (name + ".txt"), script, dir.Path() / "data", dir.Path() / (name + ".json"),
                                  frames);
}

// A new player answers the age gate and plays a first run, which completes the tutorial: the
// title then offers the challenge buttons. Today's calendar is claimed too.
void NewPlayer(const testsupport::TempDir& dir) {
    GameRun first = Play(dir, "first", std::string(testsupport::kAgeGate) + "@10 run start\n", 30);
    ASSERT_EQ(first.code, 0) << first.output;
    ClaimTodaysCalendarIn(dir.Path() / "data");
}

int PrefInt(const Json& dump, const std::string& key) {
    const Json& p = dump["prefs"];
    if (!p.contains(key)) return 0;
    return p[key].is_number() ? p[key].get<int>() : std::stoi(p[key].get<std::string>());
}

std::string Analytics(const testsupport::TempDir& dir) {
    std::ifstream in(dir.Path() / "data" / "analytics.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* kList = "MenuManager/ChallengeMenu/Panel/Window/Viewport/Content/";
const char* kEnd = "MenuManager/ChallengeEndMenu/Panel/Window/";

TEST(ChallengeFlow, AWonChallengePaysItsRewardOnceDoubledByAVideo) {
    testsupport::TempDir dir;
    NewPlayer(dir);
    // challenge 1: travel 75, 150 and 225 metres for 100 coins; claim and double are pressed
    // again while the screen slides out
    const std::string end = kEnd;
    GameRun r = Play(dir, "won",
                 "@1 ads create\n"
                 "@60 press MenuManager/MenuMain/Panel/Challenges\n"
                 "@150 press " + std::string(kList) + "Row1/Left\n"
                 "@160 press MenuManager/ChallengeMenu/Panel/Bottom/Play\n"
                 "@200 challenges progress 225\n"
                 "@400 ads video reward 4\n"
                 "@401 press " + end + "Double\n"
                 "@420 press " + end + "Claim\n"
                 "@421 press " + end + "Double\n"
                 "@440 press " + end + "Claim\n",
                 700);
    ASSERT_EQ(r.code, 0) << r.output;
    const Json& c = r.dump["challenges"];
    EXPECT_EQ(c["rows"][0]["stars"], 3);
    EXPECT_EQ(c["rows"][0]["completed"], true);
    EXPECT_EQ(c["complete"], 1);
    EXPECT_EQ(c["end"], "result=winner claimed=1 value=200");
    EXPECT_EQ(PrefInt(r.dump, "Coins"), 200);  // the run's own coins are not banked
    EXPECT_NE(Analytics(dir).find(R"("DoubleButton":"200")"), std::string::npos);
    // the claim leads back to the list
    EXPECT_TRUE(ActiveAt(r.dump, "MenuManager/ChallengeMenu/Panel"));
    EXPECT_FALSE(ActiveAt(r.dump, "MenuManager/ChallengeEndMenu/Panel"));

    // a replay of the won challenge shows the already-won panel and pays nothing
    GameRun again = Play(dir, "again",
                     "@60 press MenuManager/MenuMain/Panel/Challenges\n"
                     "@150 press " + std::string(kList) + "Row1/Left\n"
                     "@160 press MenuManager/ChallengeMenu/Panel/Bottom/Play\n"
                     "@200 challenges progress 225\n"
                     "@400 press " + end + "Claim\n",
                     500);
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.dump["challenges"]["end"], "result=alreadywon claimed=0 value=0");
    EXPECT_TRUE(ActiveAt(again.dump, end + "AlreadyWon"));
    EXPECT_TRUE(ActiveAt(again.dump, end + "Retry"));
    EXPECT_EQ(PrefInt(again.dump, "Coins"), 200);
    EXPECT_EQ(again.dump["challenges"]["complete"], 1);
}

TEST(ChallengeFlow, ALostChallengeShowsTheFailedPanelAndPaysNothing) {
    testsupport::TempDir dir;
    NewPlayer(dir);
    const std::string end = kEnd;
    // challenge 2: 25, 50 and 75 coins; 30 are collected, then the revive offer is declined
    GameRun r = Play(dir, "lost",
                 "@60 press MenuManager/MenuMain/Panel/Challenges\n"
                 "@150 press " + std::string(kList) + "Row2/Left\n"
                 "@160 press MenuManager/ChallengeMenu/Panel/Bottom/Play\n"
                 "@200 collect coins 30\n"
                 "@220 challenges end\n"
                 "@300 press " + end + "Claim\n"
                 "@301 press " + end + "Double\n",
                 330);
    ASSERT_EQ(r.code, 0) << r.output;
    const Json& c = r.dump["challenges"];
    EXPECT_EQ(c["rows"][1]["stars"], 1);
    EXPECT_EQ(c["rows"][1]["completed"], false);
    EXPECT_EQ(c["end"], "result=failed claimed=0 value=0");
    EXPECT_TRUE(ActiveAt(r.dump, end + "Failed"));
    EXPECT_TRUE(ActiveAt(r.dump, end + "Exit"));
    EXPECT_EQ(PrefInt(r.dump, "Coins"), 0);
    EXPECT_EQ(c["complete"], 0);
}

TEST(ChallengeFlow, TheWeeklyLadderIsClaimedThenRenewedAfterAWeek) {
    testsupport::TempDir dir;
    NewPlayer(dir);
    const std::string rows = "MenuManager/WeeklyChallengeMenu/Panel/Window/Viewport/Content/Holder/";
    GameRun r = Play(dir, "weekly",
                 "@50 weekly coins 700\n"
                 "@60 press MenuManager/MenuMain/Panel/Weekly\n"
                 "@150 press " + rows + "Row0/WeeklyChallenge/Claim\n"
                 "@151 press " + rows + "Row1/WeeklyChallenge/Claim\n",
                 200);
    ASSERT_EQ(r.code, 0) << r.output;
    const Json& w = r.dump["weekly"];
    ASSERT_EQ(w["rows"].size(), 30u);
    EXPECT_EQ(w["rows"][0]["claimed"], true);
    EXPECT_EQ(w["rows"][1]["claimed"], true);
    EXPECT_EQ(w["rows"][2]["claimed"], false);  // 900 needed
    EXPECT_FALSE(ActiveAt(r.dump, rows + "Row2/WeeklyChallenge/Claim"));
    EXPECT_EQ(PrefInt(r.dump, "Coins"), 300);  // row 0 pays 300 coins, once
    EXPECT_EQ(w["coins"], 700);
    EXPECT_EQ(w["rows"][29]["needs"], 9000);
    EXPECT_EQ(w["rows"][29]["reward"], "MysteryBox");

    // six days on the week goes on; the seventh ends while the screen is open, and the title
    // that the exit leads to starts a new week. By then it is a new day, so the exit opens the
    // login calendar over the title first: the player claims it (the first slot's 250 coins)
    // and closes it.
    const std::string calendar = "MenuManager/DailyRewardsPopup/Panel/Window/";
    GameRun later = Play(dir, "later",
                     "@10 clock advance 518400\n"
                     "@60 press MenuManager/MenuMain/Panel/Weekly\n"
                     "@100 clock advance 86400\n"
                     "@150 press MenuManager/WeeklyChallengeMenu/Panel/Window/Exit\n"
                     "@220 press " + calendar + "Claim\n"
                     "@222 press " + calendar + "Collection/Collect\n"
                     "@360 press " + calendar + "Close\n",
                     460);
    ASSERT_EQ(later.code, 0) << later.output;
    EXPECT_TRUE(ActiveAt(later.dump, "MenuManager/MenuMain/Panel"));
    EXPECT_FALSE(ActiveAt(later.dump, "MenuManager/DailyRewardsPopup/Panel"));
    EXPECT_EQ(later.dump["weekly"]["coins"], 0);
    EXPECT_EQ(later.dump["weekly"]["canClaim"], false);
    for (auto& row : later.dump["weekly"]["rows"]) EXPECT_EQ(row["claimed"], false);
    EXPECT_EQ(PrefInt(later.dump, "Coins"), 550);  // 300 + 250; nothing from the renewal
}

}  // namespace
