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
#include "progression/Challenge.h"
#include "progression/ChallengeMenu.h"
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

// The list's count of completed challenges, stored as the list screen stores it, so that the
// later blocks of the first set are unlocked.
void StoreChallengesComplete(const testsupport::TempDir& dir, int count) {
    ASSERT_TRUE(eng::Prefs::Open(dir.Path() / "data" / "prefs.db"));
    eng::Prefs::SetInt("ChallengeMenu (Vantrel.GameEngine.ChallengeMenu): Challenges Complete", count);
    eng::Prefs::Save();
    eng::Prefs::Close();
}

// Plays challenge `id` of the first set from the list, its measure raised to each milestone in
// turn, one a second from frame 200; the end screen is up 200 frames after the last.
std::string MilestonesScript(int id) {
    const auto set = Vantrel::GameEngine::ChallengeMenu::AuthoredSet();
    std::string script = "@60 press MenuManager/MenuMain/Panel/Challenges\n"
                         "@150 press " + std::string(kList) + "Row" + std::to_string(id) + "/Left\n"
                         "@160 press MenuManager/ChallengeMenu/Panel/Bottom/Play\n";
    int frame = 200;
    for (int m : set.at(id - 1)->challengeMilestones) {
        script += "@" + std::to_string(frame) + " challenges progress " + std::to_string(m) + "\n";
        frame += 60;
    }
    return script;
}

int EndScreenUp(int milestones) { return 200 + 60 * (milestones - 1) + 200; }

// The end screen shows `count` star slots, evenly spaced and centred on the row.
void ExpectCentredStarRow(const Json& xs, int count) {
    ASSERT_EQ(xs.size(), static_cast<size_t>(count)) << xs;
    const float step = xs[1].get<float>() - xs[0].get<float>();
    EXPECT_GT(step, 100) << "the slots stand apart";
    for (int i = 1; i < count; ++i) EXPECT_FLOAT_EQ(xs[i].get<float>() - xs[i - 1].get<float>(), step) << xs;
    EXPECT_NEAR(xs[0].get<float>() + xs[count - 1].get<float>(), 0, 1e-3) << "centred: " << xs;
}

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
                     "@200 challenges progress 225\n",
                     500);
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.dump["challenges"]["end"], "result=alreadywon claimed=0 value=0");
    EXPECT_TRUE(ActiveAt(again.dump, end + "AlreadyWon"));
    EXPECT_TRUE(ActiveAt(again.dump, end + "Retry"));
    EXPECT_FALSE(ActiveAt(again.dump, end + "Claim"));  // no reward is offered
    EXPECT_FALSE(ActiveAt(again.dump, end + "Double"));
    ExpectCentredStarRow(again.dump["challenges"]["endStars"], 3);
    EXPECT_EQ(PrefInt(again.dump, "Coins"), 200);
    EXPECT_EQ(again.dump["challenges"]["complete"], 1);
}

// The later blocks of the set have four and five milestones: every one of them wins a star and
// the last completes the challenge; the end screen's star row is centred for their count.
TEST(ChallengeFlow, ChallengesOfFourAndFiveMilestonesAreWonWithAllTheirStars) {
    testsupport::TempDir dir;
    NewPlayer(dir);
    StoreChallengesComplete(dir, 20);
    const struct {
        int id;
        int stars;
    } cases[] = {{11, 4}, {21, 5}};
    int complete = 20;
    for (const auto& k : cases) {
        SCOPED_TRACE("challenge " + std::to_string(k.id));
        GameRun r = Play(dir, "challenge" + std::to_string(k.id), MilestonesScript(k.id), EndScreenUp(k.stars));
        ASSERT_EQ(r.code, 0) << r.output;
        const Json& row = r.dump["challenges"]["rows"][k.id - 1];
        ASSERT_EQ(row["milestones"].size(), static_cast<size_t>(k.stars));
        EXPECT_EQ(row["stars"], k.stars);
        EXPECT_EQ(row["completed"], true);
        EXPECT_EQ(r.dump["challenges"]["complete"], ++complete);
        EXPECT_EQ(r.dump["challenges"]["end"].get<std::string>().rfind("result=winner", 0), 0u) << r.dump["challenges"]["end"];
        EXPECT_TRUE(ActiveAt(r.dump, std::string(kEnd) + "Winner"));
        EXPECT_TRUE(ActiveAt(r.dump, std::string(kEnd) + "Claim"));
        EXPECT_TRUE(ActiveAt(r.dump, std::string(kEnd) + "Double"));
        EXPECT_FALSE(ActiveAt(r.dump, std::string(kEnd) + "Retry"));
        ExpectCentredStarRow(r.dump["challenges"]["endStars"], k.stars);
    }
}

// A scratch card won on the weekly ladder or from a challenge's mystery box is the player's from
// the claim on: the game stopped during the screen's slide-out keeps it.
TEST(ChallengeFlow, AScratchCardClaimedIsKeptWhenTheGameStopsDuringTheSlideOut) {
    const std::string rows = "MenuManager/WeeklyChallengeMenu/Panel/Window/Viewport/Content/Holder/";
    const struct {
        const char* name;
        std::string script;
        int claimAt;
    } cases[] = {
        // row 4 pays a scratch card for 1500 coins this week
        {"weekly", "@50 weekly coins 1600\n@60 press MenuManager/MenuMain/Panel/Weekly\n", 150},
        // challenge 30 pays a mystery box
        {"mystery box", MilestonesScript(30), EndScreenUp(5)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        testsupport::TempDir dir;
        NewPlayer(dir);
        StoreChallengesComplete(dir, 29);
        const std::string claim = std::string(k.name) == "weekly" ? rows + "Row4/WeeklyChallenge/Claim" : std::string(kEnd) + "Claim";
        GameRun r = Play(dir, "claim", k.script + "@" + std::to_string(k.claimAt) + " press " + claim + "\n", k.claimAt + 2);
        ASSERT_EQ(r.code, 0) << r.output;
        GameRun next = Play(dir, "next", "", 30);
        ASSERT_EQ(next.code, 0) << next.output;
        EXPECT_EQ(PrefInt(next.dump, "ScratchCardTotal"), 1);
        if (std::string(k.name) == "mystery box") {
            // the set's last challenge won: the next show of the list brings a new set
            EXPECT_EQ(next.dump["challenges"]["complete"], 30);
            EXPECT_EQ(next.dump["challenges"]["unlock"], 1);
        }
    }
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
                 "@220 challenges end\n",
                 330);
    ASSERT_EQ(r.code, 0) << r.output;
    const Json& c = r.dump["challenges"];
    EXPECT_EQ(c["rows"][1]["stars"], 1);
    EXPECT_EQ(c["rows"][1]["completed"], false);
    EXPECT_EQ(c["end"], "result=failed claimed=0 value=0");
    EXPECT_TRUE(ActiveAt(r.dump, end + "Failed"));
    EXPECT_TRUE(ActiveAt(r.dump, end + "Exit"));
    EXPECT_FALSE(ActiveAt(r.dump, end + "Claim"));  // no reward is offered
    EXPECT_FALSE(ActiveAt(r.dump, end + "Double"));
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
