// Star challenges and the weekly coin challenge: the generated sets against their tables, the
// stored progress and its counting, the mystery box's draws and the weekly timer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "foundation/SaveData.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/prefs/prefs.h"
#include "progression/Challenge.h"
#include "progression/ChallengeMenu.h"
#include "progression/WeeklyChallenge.h"
#include "progression/WeeklyChallengeMenu.h"
#include "support/engine_fixture.h"

namespace {

using namespace Vantrel::GameEngine;

// Fixture for the star challenges. The list it builds has its challenges but no visible rows, so
// the tests reach the rules without any layout.
class ChallengeTest : public testsupport::EngineTest {
protected:
    // A list screen with thirty authored challenges and no rows.
    ChallengeMenu* MakeList(const char* name = "ChallengeMenu") {
        eng::GameObject* go = eng::CreateGameObject(name);
        // The object stays off while the component is added and given its challenges, so whatever
        // the menu does on becoming active finds the list filled.
        go->SetActive(false);
        auto* m = go->AddComponent<ChallengeMenu>();
        m->challenges = ChallengeMenu::AuthoredSet();
        go->SetActive(true);
        // Ties each challenge to this list, which keeps the count of completed ones; the null
        // stands in place of a row.
        for (auto& c : m->challenges) c->Initialise(m, nullptr);
        return m;
    }
};

// Generates the set from several seeds and checks the parts that must not depend on the draw, then
// shows that one seed gives one set.
TEST_F(ChallengeTest, TheGeneratorWritesTheFixedRowsOfItsTable) {
    // One expected challenge. Fields that are drawn at random carry a marker, so the loop below
    // knows to leave them out.
    struct Row {
        int id;
        ChallengeType kind;
        std::vector<int> milestones;  // empty: a random base, only the count is fixed
        size_t count;
        int unlock;
        float speed;
        RewardType reward;
        int value;  // -1: random
    };
    // In these rows the kind repeats every four ids. Speed grows by 0.15 with each Time challenge
    // and by 0.025 with each of the others: id 12 is the third Time one, 1.1 + 3 * 0.15 = 1.55,
    // and id 21 is the sixteenth of the rest, 1 + 16 * 0.025 = 1.4. The number of milestones goes
    // from 3 to 4 at id 11 and to 5 at id 21.
    const Row rows[] = {
        {1, ChallengeType::Distance, {75, 150, 225}, 3, 0, 1.025f, RewardType::Coins, 100},
        {2, ChallengeType::Coins, {25, 50, 75}, 3, 0, 1.05f, RewardType::Gems, 1},
        {3, ChallengeType::Tokens, {3, 6, 9}, 3, 0, 1.075f, RewardType::Coins, -1},
        {4, ChallengeType::Time, {6, 12, 18}, 3, 0, 1.25f, RewardType::Shields, 1},
        {5, ChallengeType::Distance, {}, 3, 0, 1.1f, RewardType::Coins, -1},
        {7, ChallengeType::Tokens, {5, 10, 15}, 3, 0, 1.15f, RewardType::Coins, -1},
        {8, ChallengeType::Time, {8, 16, 24}, 3, 0, 1.4f, RewardType::Boosts, 2},
        {10, ChallengeType::Coins, {}, 3, 9, 1.2f, RewardType::MysteryBox, 1},
        {11, ChallengeType::Tokens, {7, 14, 21, 28}, 4, 10, 1.225f, RewardType::Coins, -1},
        {12, ChallengeType::Time, {10, 20, 30, 40}, 4, 10, 1.55f, RewardType::Shields, -1},
        {20, ChallengeType::Time, {14, 28, 42, 56}, 4, 19, 1.85f, RewardType::MysteryBox, 1},
        {21, ChallengeType::Distance, {}, 5, 20, 1.4f, RewardType::Coins, -1},
        {30, ChallengeType::Coins, {}, 5, 29, 1.575f, RewardType::MysteryBox, 1},
    };
    ChallengeMenu* m = MakeList();
    // The same list is generated again for each seed, so every pass must also overwrite whatever
    // the one before it left.
    for (uint32_t seed : {1u, 9u, 77u}) {
        eng::RandomSource random(seed);
        ASSERT_TRUE(m->GenerateChallenges(random));
        for (const Row& r : rows) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " id " + std::to_string(r.id));
            Challenge* c = m->GetChallenge(r.id);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->challengeType, r.kind);
            EXPECT_EQ(c->challengeMilestones.size(), r.count);
            if (!r.milestones.empty()) EXPECT_EQ(c->challengeMilestones, r.milestones);
            // Holds for random bases too: each milestone is a multiple of the first, as in 7, 14,
            // 21, 28.
            for (size_t j = 0; j < c->challengeMilestones.size(); ++j)
                EXPECT_EQ(c->challengeMilestones[j], static_cast<int>(j + 1) * c->challengeMilestones[0]);
            EXPECT_EQ(c->levelToUnlock, r.unlock);
            EXPECT_NEAR(c->runSpeed, r.speed, 0.0005);
            EXPECT_EQ(c->rewardType, r.reward);
            if (r.value >= 0) EXPECT_EQ(c->rewardValue, r.value);
        }
        // id 3's coins are 100 plus one step
        const int third = m->GetChallenge(3)->rewardValue;
        // The possible steps are 75, 100 and 125.
        EXPECT_TRUE(third == 175 || third == 200 || third == 225) << third;
        // unlock levels by block: 1-9 need 0, 10 needs 9, 11-19 need 10, 20 needs 19, 21-29 need 20
        for (int id = 1; id <= 30; ++id) {
            // The integer division drops the remainder: id 29 gives 28 / 10 * 10 = 20, while id 30
            // takes the other branch and needs 29.
            const int want = id % 10 == 0 ? id - 1 : (id - 1) / 10 * 10;
            EXPECT_EQ(m->GetChallenge(id)->levelToUnlock, want) << id;
        }
    }
    // the same seed, the same set
    eng::RandomSource a(5), b(5);
    m->GenerateChallenges(a);
    // Plain copies, because the next generation writes into these same challenges.
    const int d5 = m->GetChallenge(5)->challengeMilestones[0], c30 = m->GetChallenge(30)->challengeMilestones[0];
    m->GenerateChallenges(b);
    EXPECT_EQ(m->GetChallenge(5)->challengeMilestones[0], d5);
    // The second pass started from another set than the first did and still matches, so the result
    // depends on the seed alone.
    EXPECT_EQ(m->GetChallenge(30)->challengeMilestones[0], c30);
}

// The refusal has to come before anything is written: the call returns false and the old
// milestones are still in place.
TEST_F(ChallengeTest, ABlockSizeBelowOneIsRefused) {
    ChallengeMenu* m = MakeList();
    const auto before = m->GetChallenge(11)->challengeMilestones;
    m->unlockChallengesEvery = 0;
    eng::RandomSource random(3);
    EXPECT_FALSE(m->GenerateChallenges(random));
    EXPECT_EQ(m->GetChallenge(11)->challengeMilestones, before);
}

// Completion and stars are kept apart: a replay takes the stars back to zero but not the
// completion, so reaching three again must not raise the count.
TEST_F(ChallengeTest, CompletionCountsOnceAndTheLastChallengeStaysPlayable) {
    ChallengeMenu* m = MakeList();
    Challenge* c = m->GetChallenge(1);
    c->SetStars(3);
    EXPECT_TRUE(c->Completed());
    EXPECT_EQ(m->ChallengesComplete(), 1);
    c->SetStars(0);  // a replay
    c->SetStars(3);
    EXPECT_EQ(m->ChallengesComplete(), 1);
    EXPECT_TRUE(c->Completed());

    // 29 completions unlock the last challenge without replacing the set under it
    for (int id = 2; id <= 29; ++id) m->GetChallenge(id)->SetCompleted(true);
    // One from the stars above and 28 set directly, ids 2 to 29.
    EXPECT_EQ(m->ChallengesComplete(), 29);
    EXPECT_EQ(m->UnlockChallenges(), 0);
    // TotalStars is asked for instead of writing a number, as challenges do not all have the same
    // count of stars.
    m->GetChallenge(30)->SetStars(m->GetChallenge(30)->TotalStars());
    // UnlockChallenges answers 1 only when all thirty are done; with 29 it was still 0. The
    // finished set stays in place until InitialiseChallenges runs.
    EXPECT_EQ(m->UnlockChallenges(), 1);

    // the next show starts a new set from nothing
    m->InitialiseChallenges();
    EXPECT_EQ(m->ChallengesComplete(), 0);
    EXPECT_EQ(m->UnlockChallenges(), 0);
    for (auto& ch : m->challenges) {
        EXPECT_FALSE(ch->Completed());
        EXPECT_EQ(ch->Stars(), 0);
    }
}

// A restart is imitated by building a second authored set in the same process. Nothing links it to
// the generated one except the stored preferences, so matching values must have been read back
// from there.
TEST_F(ChallengeTest, AGeneratedSetSurvivesARestart) {
    ChallengeMenu* m = MakeList();
    eng::RandomSource random(11);
    m->GenerateChallenges(random);
    const auto milestones = m->GetChallenge(21)->challengeMilestones;
    const int value = m->GetChallenge(3)->rewardValue;

    // the next start has the authored set until the stored one is read back
    auto fresh = ChallengeMenu::AuthoredSet();
    // The set is in id order from 1, so id 21 sits at index 20, and likewise 3 at 2 and 4 at 3.
    Challenge& c21 = *fresh[20];
    ASSERT_EQ(c21.challengeMilestones.size(), 5u);
    ASSERT_TRUE(c21.LoadGenerated());
    ASSERT_TRUE(fresh[2]->LoadGenerated());
    EXPECT_EQ(c21.challengeMilestones, milestones);
    EXPECT_EQ(fresh[2]->rewardValue, value);
    // These are not random, so they can be checked against the generator's table directly.
    EXPECT_EQ(c21.levelToUnlock, 20);
    EXPECT_NEAR(c21.runSpeed, 1.4f, 0.0005);

    // a damaged record leaves the authored challenge as it was
    eng::Prefs::SetString("Challenge (Vantrel.GameEngine.Challenge): Generated 4", "x y");
    Challenge& c4 = *fresh[3];
    // A copy, not a reference, or the comparison below would hold whatever LoadGenerated did.
    const auto authored = c4.challengeMilestones;
    // The record is replaced by text that does not parse. LoadGenerated must report that and leave
    // the milestones alone, not stop halfway with some of them changed.
    EXPECT_FALSE(c4.LoadGenerated());
    EXPECT_EQ(c4.challengeMilestones, authored);
}

// TaskText fills the caller's string and returns whether it knew the kind, so the text may be used
// only after a true result.
TEST(ChallengeRowText, GoalsByKind) {
    std::string out;
    ASSERT_TRUE(ChallengeObject::TaskText(18, ChallengeType::Time, out));
    EXPECT_EQ(out, "Run 18 Seconds");
    ASSERT_TRUE(ChallengeObject::TaskText(225, ChallengeType::Distance, out));
    EXPECT_EQ(out, "Travel 225m");
    ASSERT_TRUE(ChallengeObject::TaskText(75, ChallengeType::Coins, out));
    EXPECT_EQ(out, "Collect 75 Coins");
    ASSERT_TRUE(ChallengeObject::TaskText(9, ChallengeType::Tokens, out));
    EXPECT_EQ(out, "Collect 9 Tokens");
    // an unknown kind is refused (and the row skipped), not a crash
    EXPECT_FALSE(ChallengeObject::TaskText(1, static_cast<ChallengeType>(7), out));
    // The picture index is a position in a list of pictures; -1 says that the reward has none and
    // must not be used as an index.
    EXPECT_EQ(ChallengeObject::RewardPictureIndex(RewardType::MysteryBox), 4);
    EXPECT_EQ(ChallengeObject::RewardPictureIndex(RewardType::SpinWheel), -1);
}

// ---------------------------------------------------------------- weekly

class WeeklyTest : public testsupport::EngineTest {
protected:
    // Makes the weekly menu with a minimal row template. The WeeklyChallenge sits on a child of
    // the row, not on the row itself, so the menu has to look below the top object to find it.
    WeeklyChallengeMenu* MakeWeekly() {
        eng::GameObject* go = eng::CreateGameObject("WeeklyChallengeMenu");
        auto* m = go->AddComponent<WeeklyChallengeMenu>();
        m->challenge = eng::MakeTemplate("test/weeklyrow", [] {
            eng::GameObject* slot = eng::CreateGameObject("Row");
            eng::CreateGameObject("WeeklyChallenge", &slot->transform())->AddComponent<WeeklyChallenge>();
            return slot;
        });
        return m;
    }
};

// Checks all thirty rows for two seeds: requirement and reward kind are fixed, while the coin
// amounts are partly drawn.
TEST_F(WeeklyTest, TheLadderFollowsItsTable) {
    WeeklyChallengeMenu* m = MakeWeekly();
    for (uint32_t seed : {2u, 40u}) {
        eng::RandomSource random(seed);
        m->GenerateClaims(random);
        // Thirty again on the second seed: generating replaces the old rows and does not add to
        // them.
        ASSERT_EQ(m->_challenges.size(), 30u);
        // The lists below cover rows 0 to 29 once each. A row left out would make at() throw
        // instead of passing unnoticed.
        std::map<int, RewardType> fixed;
        for (int r : {2, 6, 8, 10, 12, 16, 18, 20, 22, 26, 28, 0}) fixed[r] = RewardType::Coins;
        for (int r : {1, 5, 13, 17, 21, 25}) fixed[r] = RewardType::Gems;
        for (int r : {3, 11, 23}) fixed[r] = RewardType::Shields;
        for (int r : {7, 15, 27}) fixed[r] = RewardType::Boosts;
        for (int r : {4, 14, 24}) fixed[r] = RewardType::ScratchCard;
        for (int r : {9, 19, 29}) fixed[r] = RewardType::MysteryBox;
        int lastCoins = 0, lastGems = 0;
        for (int i = 0; i < 30; ++i) {
            WeeklyChallenge* row = m->_challenges[static_cast<size_t>(i)].Get();
            SCOPED_TRACE("seed " + std::to_string(seed) + " row " + std::to_string(i));
            // An even climb, from 300 coins on row 0 to 9000 on row 29.
            EXPECT_EQ(row->CoinsRequired(), 300 * (i + 1));
            EXPECT_EQ(row->GetRewardType(), fixed.at(i));
            EXPECT_FALSE(row->Unlocked());
            if (row->GetRewardType() == RewardType::Coins) {
                EXPECT_GT(row->RewardValue(), lastCoins);
                // The step is counted from the last coin row, not from the row just above: row 2
                // is compared with row 0, as row 1 pays gems. The first coin row has nothing to be
                // compared with and is skipped.
                if (lastCoins) EXPECT_TRUE(std::set<int>({75, 100, 125}).count(row->RewardValue() - lastCoins));
                lastCoins = row->RewardValue();
            }
            if (row->GetRewardType() == RewardType::Gems) {
                // Unlike coins, gems may stay level from one gem row to the next; they just never
                // drop.
                EXPECT_GE(row->RewardValue(), lastGems);
                lastGems = row->RewardValue();
            }
        }
        EXPECT_EQ(m->_challenges[0]->RewardValue(), 300);
        EXPECT_EQ(m->_challenges[1]->RewardValue(), 1);
        EXPECT_EQ(m->_challenges[3]->RewardValue(), 1);
        EXPECT_EQ(m->_challenges[7]->RewardValue(), 2);
        const int row2 = m->_challenges[2]->RewardValue();
        // Row 0 always pays 300, so the next coin row is 300 plus one of the three steps.
        EXPECT_TRUE(row2 == 375 || row2 == 400 || row2 == 425) << row2;
        for (int r : {4, 9}) EXPECT_EQ(m->_challenges[static_cast<size_t>(r)]->RewardValue(), 1);
    }
}

// The requirement has to be passed, not just met: with 300 needed, 300 coins are not enough and
// 301 are.
TEST_F(WeeklyTest, ARowIsClaimablePastItsRequirementAndPaysOnce) {
    WeeklyChallengeMenu* m = MakeWeekly();
    eng::RandomSource random(1);
    m->GenerateClaims(random);
    WeeklyChallenge* row0 = m->_challenges[0].Get();
    SaveData::SetCoinsThisWeek(300);
    EXPECT_FALSE(row0->CanClaim());
    SaveData::SetCoinsThisWeek(301);
    EXPECT_TRUE(row0->CanClaim());
    // Read before claiming, so that the check is on the difference and not on what the save starts
    // with.
    const int coins = SaveData::Coins();
    row0->ClaimButtonOnClick();
    row0->ClaimButtonOnClick();  // a second press before the button hides pays nothing more
    EXPECT_EQ(SaveData::Coins(), coins + 300);
    // Unlocked marks a row as claimed, which is why the same row can no longer be claimed although
    // the coins still suffice.
    EXPECT_TRUE(row0->Unlocked());
    EXPECT_FALSE(row0->CanClaim());
}

// ConvertMysteryBox turns a box on the weekly ladder into coins or gems, with amounts that depend
// on the row. Rows 9, 19 and 29 are the ladder's box rows, and each pays more than the one before.
TEST(WeeklyMysteryBox, DrawsFollowTheStepTable) {
    struct Case {
        int row;
        std::set<int> coins, gems;
    };
    const Case cases[] = {
        {9, {1000, 1500, 2000}, {5, 8, 10}},
        {19, {2000, 2500, 3000}, {10, 13, 15}},
        {29, {3000, 3500, 4000}, {15, 18, 20}},
    };
    for (const Case& c : cases) {
        // A fixed seed for each row, so the draws and the counts below are the same on every run.
        eng::RandomSource random(static_cast<uint32_t>(c.row));
        std::map<int, int> seenCoins, seenGems;
        for (int i = 0; i < 4000; ++i) {
            WeeklyChallenge::Box b = WeeklyChallenge::ConvertMysteryBox(c.row, random);
            if (b.type == RewardType::Coins) {
                ASSERT_TRUE(c.coins.count(b.amount)) << c.row << " coins " << b.amount;
                ++seenCoins[b.amount];
            } else {
                // The box holds nothing but coins or gems; any other kind stops the test.
                ASSERT_EQ(b.type, RewardType::Gems);
                ASSERT_TRUE(c.gems.count(b.amount)) << c.row << " gems " << b.amount;
                ++seenGems[b.amount];
            }
        }
        // every step comes up; gems favour the lowest (4, 2 and 1 chances in 7)
        EXPECT_EQ(seenCoins.size(), 3u) << c.row;
        EXPECT_EQ(seenGems.size(), 3u) << c.row;
        // A set is sorted, so begin is the smallest amount and rbegin the largest. Their chances
        // are 4 to 1; asking for just over twice as many leaves room for the spread of the draws.
        EXPECT_GT(seenGems[*c.gems.begin()], seenGems[*c.gems.rbegin()] * 2) << c.row;
    }
    eng::RandomSource random(1);
    // Row 4 holds a scratch card on the ladder, not a box, so there is nothing to convert and the
    // amount is 0.
    EXPECT_EQ(WeeklyChallenge::ConvertMysteryBox(4, random).amount, 0);
}

// The text names only the largest unit that reaches one, with the rest cut off and not rounded: 2
// days and 5 hours read "2 Days", 5 hours 30 minutes read "5 Hours". Less than a second, or a time
// already past, reads "Reset".
TEST(WeeklyTimer, TextAndFill) {
    struct Case {
        eng::TimeSpan left;
        const char* text;
    };
    const Case cases[] = {
        {eng::TimeSpan(2, 5, 0, 0), "2 Days"},
        {eng::TimeSpan(0, 5, 30, 0), "5 Hours"},
        {eng::TimeSpan(0, 0, 59, 0), "59 Mins"},
        {eng::TimeSpan(0, 0, 0, 12), "12 Secs"},
        {eng::TimeSpan(400), "Reset"},
        {eng::TimeSpan(-5000), "Reset"},
    };
    for (const Case& c : cases) {
        char buf[32];
        WeeklyChallengeMenu::TimeLeftText(c.left, buf);
        EXPECT_STREQ(buf, c.text);
    }
    const eng::TimeSpan week = eng::TimeSpan::FromDays(7);
    // The fill shows how much of the week is gone, so it is 0 with all of it left and grows
    // towards 1.
    EXPECT_FLOAT_EQ(WeeklyChallengeMenu::TimerFill(week, week), 0);
    // worked out in floating point: halfway through is a half, not a whole
    EXPECT_FLOAT_EQ(WeeklyChallengeMenu::TimerFill(eng::TimeSpan::FromHours(84), week), 0.5f);
    // By exact share this would be 1 - 30 / 10080, about 0.997. The bar already counts as full in
    // the last half hour.
    EXPECT_FLOAT_EQ(WeeklyChallengeMenu::TimerFill(eng::TimeSpan::FromMinutes(30), week), 1);
}

// Moves the test clock through one week. InitialiseWeeklyRewards is called each time the way a
// show would do it, and decides between restoring the stored week and starting a new one.
TEST_F(WeeklyTest, ANewWeekStartsWhenTheStoredOneHasEnded) {
    WeeklyChallengeMenu* m = MakeWeekly();
    m->InitialiseWeeklyRewards();
    ASSERT_EQ(m->_challenges.size(), 30u);
    // 700 passes rows 0 and 1, which need 300 and 600, but not row 2 at 900. Claiming row 0 leaves
    // exactly one row waiting.
    SaveData::SetCoinsThisWeek(700);
    m->_challenges[0]->ClaimButtonOnClick();
    clock->Advance(6 * 86400.0);
    m->InitialiseWeeklyRewards();  // the same week: restored
    // Still 700 after the claim paid 300 coins: rewards do not count towards the week's own total.
    EXPECT_EQ(SaveData::CoinsThisWeek(), 700);
    EXPECT_TRUE(m->_challenges[0]->Unlocked());
    EXPECT_TRUE(m->CanClaim);  // row 1 (600) waits
    // Together with the six days this is one second past seven days from the start, just beyond
    // the end of the stored week.
    clock->Advance(86400.0 + 1);
    m->InitialiseWeeklyRewards();
    EXPECT_EQ(SaveData::CoinsThisWeek(), 0);
    EXPECT_FALSE(m->CanClaim);
    // A new week clears the claims along with the coins, so the same rows can be earned again.
    for (auto& r : m->_challenges) EXPECT_FALSE(r->Unlocked());
    // a damaged end date counts as an ended week
    eng::Prefs::SetString(m->ToString() + ": Last Weekly Reset", "not a date");
    // Set to something other than zero so that the reset can be seen; the last start had left it
    // at 0.
    SaveData::SetCoinsThisWeek(50);
    m->InitialiseWeeklyRewards();
    EXPECT_EQ(SaveData::CoinsThisWeek(), 0);
}

}  // namespace
