// The mission table, its progress rule and set replacement, over a fresh preference store.
#include <gtest/gtest.h>

#include <string>

#include "foundation/SaveData.h"
#include "foundation/foundation_fixture.h"
#include "platform/services/analytics.h"
#include "progression/Mission.h"

namespace {

using namespace Vantrel::GameEngine;
using testsupport::FoundationTest;

// Counts the recorded analytics events that have exactly this name, so a test can tell an event
// sent once from one sent again.
int EventsNamed(const std::string& name) {
    int n = 0;
    for (auto& e : eng::Analytics::Events()) n += e.name == name ? 1 : 0;
    return n;
}

// The stored key is "CompletedM" followed by the mission's name, so row 0 gives "CompletedMMission
// 1" with a double M. The index must lie in the table, since At returns null outside it. Call this
// before LoadAll, which is when the store is read.
void MarkComplete(int index) { SaveData::SetBoolSecure("CompletedM" + Mission::At(index)->Name(), true); }

// A goal of 1 picks the singular wording and 12500 the plural, with the thousands grouped in
// nearly every text. The strings are compared exactly, spaces included, so a change to any wording
// has to be made here too.
TEST(MissionText, EveryTypeReadsAsWrittenForOneAndForMany) {
    struct Case {
        MissionType type;
        const char* one;   // goal 1, not one run
        const char* many;  // goal 12500, one run
    };
    const Case cases[] = {
        {MissionType::CollectCoins, "Collect 1  coin.", "Collect 12,500  coins in one run."},
        {MissionType::RunDistance, "Run 1  meter.", "Run 12,500  meters in one run."},
        {MissionType::GainPoints, "Score 1  point.", "Score 12,500  points in one run."},
        {MissionType::GainPointsWithMultiplier, "Score 1  point with 2X multiplier.",
         "Score 12,500  points with 2X multiplier in one run."},
        {MissionType::Jumps, "Jump 1  time.", "Jump 12,500  times in one run."},
        {MissionType::PlayGame, "Play the game1 time.", "Play the game12,500 times in one run."},
        {MissionType::PickupWithMagnet, "Collect 1 coins with Magnet Powerup.", " in one run."},
        {MissionType::PickupWithCoinMultiplier, "Collect 1 coin with Coin Multiplier Powerup.",
         "Collect 12,500 coins with Coin Multiplier Powerup in one run."},
        {MissionType::DistanceWithoutPowerup, "Run 1 meter without collecting a Powerup.",
         "Run 12,500 meters without collecting a Powerup in one run."},
        {MissionType::DistanceWithoutCoins, "Run 1 meter without collecting any Coins.",
         "Run 12,500 meters without collecting any Coins in one run."},
        {MissionType::UseHelmet, "Use 1 Rainbow Shield.", "Use 12,500 Rainbow Shields in one run."},
        {MissionType::PurchaseAndUseSuperBoost, "use 1 headstart.", "use 12,500 headstarts in one run."},
        {MissionType::PurchaseAnItem, "Purchase 1 Item from the Shop.", "Purchase 12,500 Items from the Shop in one run."},
        {MissionType::GainRank, "Gain 1 Rank.", "Gain 12,500 Ranks in one run."},
        {MissionType::Revive, "Resurrect 1 Time.", "Resurrect 12,500 Times in one run."},
        {MissionType::DoubleJump, "Double Jump 1 Time.", "Double Jump 12,500 Times in one run."},
        {MissionType::PickUpPowerup, "Pick Up 1 Powerup.", "Pick Up 12,500 Powerups in one run."},
        {MissionType::ChangeLanes, "Change Lanes 1 Time.", "Change Lanes 12,500 Times in one run."},
        {MissionType::Slide, "Slide 1 Time.", "Slide 12,500 Times in one run."},
        {MissionType::DailyTask, "Complete a daily word.", "Complete a daily word in one run."},
        {MissionType::JumpSlide, ".", " in one run."},
        {MissionType::SpendCoins, "Spend 1 coin.", "Spend 12,500 coins in one run."},
        {MissionType::Crash, "Crash 1 time.", "Crash 12,500 times in one run."},
        {MissionType::CollectLetters, "Collect 1 letter.", "Collect 12,500 letters in one run."},
        {MissionType::UseSlides, "Slide down 1 slide.", "Slide down 12,500 slides in one run."},
        {MissionType::RunAsFinalCharacter, "Run as Sweetie.", "Run as Sweetie in one run."},
        {MissionType::PickUpMagnet, "Pickup 1 magnet.", "Pickup 12,500 magnets in one run."},
        {MissionType::CollectMysteryBoxes, "Collect 1 gift box.", "Collect 12,500 gift boxes in one run."},
        {MissionType::PickupDoubleScore, "Collect 1 double score.", "Collect 12,500 double scores in one run."},
        {MissionType::PickupDoubleJump, "Collect 1 double jump.", "Collect 12,500 double jumps in one run."},
        {MissionType::BuyGiftBox, "Buy 1 Gift box.", "Buy 12,500 Gift boxes in one run."},
        {MissionType::DieBefore100, "Crash in the first 100m.", "Crash in the first 100m in one run."},
        {MissionType::GiftBoxCoins, "Earn 1 coins from gift boxes.", "Earn 12,500 coins from gift boxes in one run."},
        {MissionType::JumpsRabbit, "JumpsRabbit: 1 units.", "JumpsRabbit: 12500 units in one run."},
        {MissionType::MultPowerUps, "Have 2 powers active at once.", "Have 2 powers active at once in one run."},
        {MissionType::MagnetCoins, "Collect 1 coin with the magnet.", "Collect 12,500 coins with the magnet in one run."},
        {MissionType::NoMoreMissions, "More Missions Coming Soon.", "More Missions Coming Soon in one run."},
    };
    // Ties the table to the number of mission types: a type added to the enum fails here until it
    // has a row.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(kMissionTypeCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MissionTypeName(c.type)));
        EXPECT_EQ(Mission::GenerateDescriptionFromMission(Mission("t", c.type, 1, 0, false)), c.one);
        // The last constructor argument marks a mission for one run, and it puts " in one run"
        // before the full stop: "Crash 12,500 times" becomes "Crash 12,500 times in one run."
        EXPECT_EQ(Mission::GenerateDescriptionFromMission(Mission("t", c.type, 12500, 0, true)), c.many);
    }
}

// A row's number and its name drift apart along the table: row 3 is Mission 4, but row 8 is
// Mission 10 and row 57 is Mission 60. Saved progress is keyed by name, so a key must be built
// from Name() and not from the index.
TEST(MissionTable, CarriesTheRowsAndRanks) {
    ASSERT_EQ(Mission::MissionList().size(), 61u);
    const Mission& r3 = *Mission::At(3);
    EXPECT_EQ(r3.Name(), "Mission 4");
    EXPECT_EQ(Mission::GenerateDescriptionFromMission(r3), "Jump 20  times in one run.");
    EXPECT_EQ(Mission::At(8)->Name(), "Mission 10");
    EXPECT_EQ(Mission::At(57)->Name(), "Mission 60") << "rows 56 and 57 keep keys of their own";
    EXPECT_EQ(Mission::At(58)->Cost(), 999999999);
    EXPECT_EQ(Mission::At(60)->Type(), MissionType::NoMoreMissions);
    // Valid rows are 0 to 60; an index on either side gives null instead of a neighbouring row.
    EXPECT_EQ(Mission::At(-1), nullptr);
    EXPECT_EQ(Mission::At(61), nullptr);
    ASSERT_EQ(Mission::Ranks().size(), 99u);
    EXPECT_EQ(Mission::Ranks()[0].Name, "RANK 1");
    // Ranks are numbered from 1 but stored from 0, so rank 99 sits at index 98.
    EXPECT_EQ(Mission::Ranks()[98].Name, "RANK 99");
    EXPECT_EQ(Mission::Ranks()[98].StarsInLevel, 3);
}

// The current set, rank and multiplier are static members of Mission, shared by the whole process.
// A test that needs earlier progress writes it to the store first, then calls LoadAll and
// UpdateCurrentMissionSet in that order.
class MissionProgress : public FoundationTest {};

// The rank counts from 1 and the multiplier from 0, so a new player has rank 1 with multiplier 0.
TEST_F(MissionProgress, AFreshStoreStartsOnTheFirstThreeRowsAtRankOne) {
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
    EXPECT_EQ(Mission::CurrentMissionA, 0);
    EXPECT_EQ(Mission::CurrentMissionB, 1);
    EXPECT_EQ(Mission::CurrentMissionC, 2);
    EXPECT_EQ(Mission::CurrentRank, 1);
    EXPECT_EQ(Mission::CurrentMultiplier, 0);
}

// Row 0 asks for 500 coins. The first 600 are cut to 500 and complete it; the 50 that follow
// change nothing and send no second completion event.
TEST_F(MissionProgress, ProgressClampsAtTheGoalAndACompleteMissionIgnoresMore) {
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
    Mission::AddProgressToMissions(MissionType::CollectCoins, 600);
    Mission::AddProgressToMissions(MissionType::CollectCoins, 50);
    const Mission& m = *Mission::At(0);
    EXPECT_TRUE(m.IsComplete());
    EXPECT_FLOAT_EQ(m.Progress(), 500);
    EXPECT_EQ(EventsNamed("award_complete"), 1);
    // saved at once, without waiting for the run's end
    EXPECT_EQ(SaveData::GetIntSecure("MMission 1", 0), 500);
    EXPECT_TRUE(SaveData::GetBoolSecure("CompletedMMission 1", false));
}

// Rows 1 and 2 are done beforehand, so 600 coins finish row 0 and with it the whole set. Rows
// already complete are skipped when the next three are picked, which is why 3 to 5 are passed over
// for 6, 7 and 8.
TEST_F(MissionProgress, TheThirdCompletionReplacesTheSetAndTheSameCallFeedsTheNewOne) {
    // rows 3 to 5 done earlier: the next set is rows 6, 7 (coins) and 8
    for (int i : {1, 2, 3, 4, 5}) MarkComplete(i);
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
    // The call works through the slots in turn. Slot A completes the set and the slots are
    // refilled, and then slot B already holds row 7, a coins mission, which receives the full 600
    // and not what was left over from row 0.
    Mission::AddProgressToMissions(MissionType::CollectCoins, 600);
    EXPECT_EQ(Mission::CurrentMissionA, 6);
    EXPECT_EQ(Mission::CurrentMissionB, 7);
    EXPECT_EQ(Mission::CurrentMissionC, 8);
    EXPECT_EQ(Mission::CurrentRank, 2);
    EXPECT_EQ(Mission::CurrentMultiplier, 1);
    EXPECT_FLOAT_EQ(Mission::At(7)->Progress(), 600) << "step B fed the new mission at B";
    EXPECT_FLOAT_EQ(Mission::At(6)->Progress(), 0);
    int levelUps = 0;
    for (auto& e : eng::Analytics::Events())
        if (e.name == "level_up") {
            ++levelUps;
            // Asserted because the next line reads the first parameter.
            ASSERT_EQ(e.params.size(), 1u);
            // The event carries the level just finished, 1, while the current rank has already
            // moved on to 2.
            EXPECT_EQ(e.params[0], std::make_pair(std::string("level_number"), std::string("1")));
        }
    EXPECT_EQ(levelUps, 1);
    // the rank is stored with the new set, not only at the end of the run
    EXPECT_EQ(SaveData::GetIntSecure("CurrentRank", 0), 2);
    // The stored default is 0, so reading 7 shows that the new set was really written.
    EXPECT_EQ(SaveData::GetIntSecure("CurrentMissionB", 0), 7);
}

// Completing row 0 moves the player to rank 2 and rows 3 to 5. The second load must take these as
// they were stored: replacing the set again would give rank 3, and losing it would give rank 1.
TEST_F(MissionProgress, AStartAfterASetChangeKeepsRankAndSet) {
    for (int i : {1, 2}) MarkComplete(i);
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
    Mission::AddProgressToMissions(MissionType::CollectCoins, 500);
    // a new process: nothing but the store
    Mission::ResetForTests();
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
    EXPECT_EQ(Mission::CurrentRank, 2);
    EXPECT_EQ(Mission::CurrentMultiplier, 1);
    EXPECT_EQ(Mission::CurrentMissionA, 3);
}

// The store already holds 12 when the run ends, so the reset has to be written over it; clearing
// only the value in memory would bring the old progress back at the next load. The 12.75 jumps
// stay below the goal of 20, so the mission is not complete and can be reset.
TEST_F(MissionProgress, TheOneRunResetReachesTheStoreAfterAnEarlierSave) {
    SaveData::SetIntSecure("CurrentMissionA", 3);  // row 3: 20 jumps in one run
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
    Mission::AddProgressToMissions(MissionType::Jumps, 12.75f);
    Mission::SaveAll();  // a skip during the run
    EXPECT_EQ(SaveData::GetIntSecure("MMission 4", -1), 12) << "stored without the fraction";
    Mission::ResetOneRunMissions();
    Mission::SaveAll();
    // The default of -1 shows that a real 0 was stored and the key is not just absent.
    EXPECT_EQ(SaveData::GetIntSecure("MMission 4", -1), 0);
}

// Neither -3 nor 70 is a row. They must not be pulled to the nearest valid one either: -3 held to
// 0 would land on the first coins mission, which these 600 coins would complete.
TEST_F(MissionProgress, StoredIndicesOutOfTheTableAdvanceNothing) {
    SaveData::SetIntSecure("CurrentMissionA", -3);
    SaveData::SetIntSecure("CurrentMissionB", 70);
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
    Mission::AddProgressToMissions(MissionType::CollectCoins, 600);
    EXPECT_FLOAT_EQ(Mission::At(0)->Progress(), 0);
    EXPECT_EQ(Mission::CurrentRank, 1);
}

// Rows 54 and 55 are already done, so the 6 letters finish row 56 and close the set. The rows left
// are 57, the last that can be completed, and the placeholders that fill the other two slots.
TEST_F(MissionProgress, AfterTheLastRealSetOnlyTheLastCoinsRowAndPlaceholdersRemain) {
    // Stops at 55 so that row 56 is the one mission still open in the stored set.
    for (int i = 0; i <= 55; ++i) MarkComplete(i);
    SaveData::SetIntSecure("CurrentMissionA", 54);
    SaveData::SetIntSecure("CurrentMissionB", 55);
    SaveData::SetIntSecure("CurrentMissionC", 56);
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
    Mission::AddProgressToMissions(MissionType::CollectLetters, 6);
    EXPECT_EQ(Mission::CurrentMissionA, 57);
    EXPECT_EQ(Mission::CurrentMissionB, 58);
    EXPECT_EQ(Mission::CurrentMissionC, 59);
    EXPECT_FALSE(Mission::At(57)->IsComplete()) << "row 57 no longer reads row 56's completion";
    // Completing row 57 does not end the set, because all three slots have to be complete before
    // it is replaced.
    Mission::AddProgressToMissions(MissionType::CollectCoins, 10000);
    EXPECT_TRUE(Mission::At(57)->IsComplete());
    EXPECT_EQ(Mission::CurrentMissionA, 57) << "the placeholders never complete, so the set stays";
}

}  // namespace
