// The word of the day: days, the streak and its rewards, and the letter on the track.
#include <gtest/gtest.h>

#include <string>

#include "foundation/PoolingManager.h"
#include "foundation/SaveData.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/prefs/prefs.h"
#include "platform/render/material.h"
#include "platform/text/datetime_text.h"
#include "progression/DailyTaskManager.h"
#include "progression/DailyTaskPanel.h"
#include "run/PowerUpObject.h"
#include "run/stCell.h"
#include "menus/MenuManager.h"
#include "scenes/main_interface.h"
#include "support/engine_fixture.h"

namespace {

using namespace Vantrel::GameEngine;
using eng::DateTime;
using eng::DateTimeKind;

// The default hour of 9 is the one the tests expect back in the stored starting date.
DateTime Utc(int y, int m, int d, int h = 9) { return DateTime(y, m, d, h, 0, 0, DateTimeKind::Utc); }

// Each test plays a player's days by calling Start with a new date. Only the objects are rebuilt;
// the preference store is left alone unless a test clears it, so whatever carries over from one
// start to the next has come through the stored keys.
class DailyWord : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::CreateGameObject("PoolingManager")->AddComponent<PoolingManager>();
        PowerUpObject::InstallCellHooks();
    }
    // The panel and its manager as the main scene lays them out; a second call is the next start
    // of the game on the same player data.
    DailyTaskManager* Start(DateTime now) {
        // The old panel and manager go first, with a frame run before the new ones are built.
        // Pointers from an earlier Start are dead after this, which is why the tests take the
        // manager again from each call.
        if (root) {
            eng::Destroy(root);
            if (auto* m = DailyTaskManager::Manager.Get()) eng::Destroy(m->gameObject());
            Frames(1);
        }
        clock->SetUtcNow(now);
        root = eng::CreateGameObject("MenuManager");
        panel = scenes::BuildDailyTaskPanel(&root->transform());
        return DailyTaskManager::Manager.Get();
    }
    // Picks up every letter left of today's word.
    void CompleteWord(DailyTaskManager* m) {
        // The length is read once, before the loop, because the last letter completes the word and
        // a new one may be drawn at that moment. Counting starts from the letters already held, so
        // a five-letter word with one collected takes four awards.
        const size_t n = m->GetCurrentWord().size();
        for (size_t i = static_cast<size_t>(m->GetNumLettersCollected()); i < n; ++i) m->AwardLetter();
    }
    // Frames with the router's per-frame list run after each, as the main scene runs it.
    void Tick(int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            MenuManager::onUpdate.Invoke();
        }
    }
    eng::GameObject* root = nullptr;
    DailyTaskPanel* panel = nullptr;
};

// With nothing stored, the first start draws a word, sets every count to zero and records the
// current time as the start of the streak.
TEST_F(DailyWord, FreshPlayerGetsAWordAndTheStreakStartsToday) {
    DailyTaskManager* m = Start(Utc(2025, 3, 1));
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->GetCurrentWord().empty());
    EXPECT_EQ(m->GetNumLettersCollected(), 0);
    EXPECT_EQ(m->GetDaysCompleted(), 0);
    EXPECT_EQ(m->GetCurrentDayIntoStreak(), 0);
    EXPECT_TRUE(DailyTaskManager::SpawningLetters);
    // The date is stored day first: 01/03 is the first of March.
    EXPECT_EQ(eng::Prefs::GetString("StartingDate"), "01/03/2025 09:00:00");
}

TEST_F(DailyWord, FiveDaysInARowPayTheLadderThenTheStreakStartsAgain) {
    struct Day { int coins; int boxes; const char* analytics; };
    // The first four days pay coins only; the fifth pays one unopened box and no coins.
    const Day ladder[] = {{500, 0, "Day_1"}, {750, 0, "Day_2"}, {1050, 0, "Day_3"}, {1500, 0, "Day_4"}, {0, 1, "Day_5"}};
    for (int d = 0; d < 5; ++d) {
        DailyTaskManager* m = Start(Utc(2025, 3, 1 + d));
        ASSERT_EQ(m->GetDaysCompleted(), d) << "day " << d + 1;
        ASSERT_TRUE(DailyTaskManager::SpawningLetters);
        // Balances are taken just before the word is completed, so the checks measure what this
        // one day paid, not the running total.
        const int coins = SaveData::Coins(), boxes = SaveData::UnopenedBoxes();
        CompleteWord(m);
        EXPECT_EQ(SaveData::Coins() - coins, ladder[d].coins) << "day " << d + 1;
        EXPECT_EQ(SaveData::UnopenedBoxes() - boxes, ladder[d].boxes) << "day " << d + 1;
        EXPECT_FALSE(DailyTaskManager::SpawningLetters);
        EXPECT_TRUE(m->TodayComplete());
        EXPECT_EQ(eng::Prefs::GetInt(DailyTaskPanel::Day::CompletedKey(d)), 1);
        // a second start on the same day keeps the letters stopped
        m = Start(Utc(2025, 3, 1 + d, 20));
        EXPECT_FALSE(DailyTaskManager::SpawningLetters) << "day " << d + 1;
        EXPECT_EQ(m->GetDaysCompleted(), d + 1);
    }
    // On the sixth day the five completed days are cleared and the ladder starts from the bottom.
    DailyTaskManager* m = Start(Utc(2025, 3, 6));
    EXPECT_EQ(m->GetDaysCompleted(), 0);
    EXPECT_EQ(m->GetCurrentDayIntoStreak(), 0);
    EXPECT_TRUE(DailyTaskManager::SpawningLetters);
    // The default of -1 tells a flag written back as 0 from one that was never stored.
    EXPECT_EQ(eng::Prefs::GetInt("Vantrel.GameEngine.DailyTaskPanel+Day: Day Complete 0", -1), 0);
}

// One day is completed on 1 March, so only a return on 2 March would continue the streak. Each
// case comes back on another date: 3 March is two days on with one done, and the same date a year
// later would pass for the first day if the year were ignored. The return then becomes the new
// starting date.
TEST_F(DailyWord, ReturnsThatRestartTheStreak) {
    struct Case { const char* name; DateTime back; };
    const Case cases[] = {
        {"a day missed", Utc(2025, 3, 3)},
        {"ten days later", Utc(2025, 3, 11)},
        {"a year later to the day", Utc(2026, 3, 1)},
        {"the clock set before the start", Utc(2025, 2, 27)},
    };
    for (const Case& c : cases) {
        eng::Prefs::DeleteAll();
        DailyTaskManager* m = Start(Utc(2025, 3, 1));
        CompleteWord(m);
        ASSERT_EQ(m->GetDaysCompleted(), 1);
        m = Start(c.back);
        EXPECT_EQ(m->GetDaysCompleted(), 0) << c.name;
        EXPECT_EQ(m->GetCurrentDayIntoStreak(), 0) << c.name;
        EXPECT_TRUE(DailyTaskManager::SpawningLetters) << c.name;
        EXPECT_EQ(eng::Prefs::GetString("StartingDate"), eng::DateTimeToString(c.back)) << c.name;
    }
}

// The clock goes from 23:00 to midnight with the same manager alive, so the change of day has to
// be noticed by the per-frame list and not by a restart. One day done and one day into the streak
// agree, so the streak goes on.
TEST_F(DailyWord, MidnightWhileRunningDrawsTheNextWord) {
    DailyTaskManager* m = Start(Utc(2025, 3, 1, 23));
    CompleteWord(m);
    EXPECT_FALSE(DailyTaskManager::SpawningLetters);
    Tick(2);
    EXPECT_FALSE(DailyTaskManager::SpawningLetters);  // the word drawn after completion waits
    clock->Advance(3600);
    Tick(2);
    EXPECT_TRUE(DailyTaskManager::SpawningLetters);
    EXPECT_EQ(m->GetDaysCompleted(), 1);
    EXPECT_EQ(m->GetCurrentDayIntoStreak(), 1);
    EXPECT_FALSE(m->TodayComplete());
}

// Day, month and year all have to match, while the hour does not: a claim at 00:00 counts for a
// clock standing at 09:00.
TEST_F(DailyWord, TodayCompleteComparesTheWholeDate) {
    DailyTaskManager* m = Start(Utc(2025, 3, 15));
    m->SetLastDateClaimed(Utc(2025, 2, 15));  // same day of last month
    EXPECT_FALSE(m->TodayComplete());
    m->SetLastDateClaimed(Utc(2024, 3, 15));
    EXPECT_FALSE(m->TodayComplete());
    m->SetLastDateClaimed(Utc(2025, 3, 15, 0));
    EXPECT_TRUE(m->TodayComplete());
    eng::Prefs::SetString("DailyTaskManager (Vantrel.GameEngine.DailyTaskManager): Last Date Claimed", "garbage");
    EXPECT_FALSE(m->TodayComplete());  // unreadable: yesterday
}

// 25 February is four days before 1 March, which is still inside a five-day streak, so the stored
// count of 9 is the only value out of range. Completing the word then must not look up a reward
// beyond the fifth.
TEST_F(DailyWord, StoredDayCountOutsideTheStreakIsHeldToIt) {
    eng::Prefs::SetString("CurrentWord", "WISH");
    eng::Prefs::SetInt("CurrentDay", 9);
    eng::Prefs::SetString("StartingDate", "25/02/2025 09:00:00");
    DailyTaskManager* m = Start(Utc(2025, 3, 1));
    EXPECT_LE(m->GetDaysCompleted(), 5);
    CompleteWord(m);  // no reward read from past the ladder's end
    EXPECT_LE(m->GetDaysCompleted(), 5);
}

TEST_F(DailyWord, OneLetterOutAtATimeAndAReleasedCellGivesItBack) {
    eng::Prefs::SetString("CurrentWord", "DREAM");
    // One letter of DREAM is already held, so the next to come out is R.
    eng::Prefs::SetInt("NumLetters", 1);
    DailyTaskManager* m = Start(Utc(2025, 3, 1));
    ASSERT_EQ(m->GetCurrentWord(), "DREAM");
    stCell cell(0, 0, 40, CellType::Run, nullptr);
    // Emptied here so that the count of release messages further down covers this test's letters
    // only.
    eng::Log::ClearRecent();
    m->SpawnLetter(cell, {1.5f, 0, 40});
    ASSERT_NE(DailyTaskManager::LetterObject, nullptr);
    ASSERT_EQ(cell.PowerUps.size(), 1u);
    EXPECT_EQ(cell.PowerUps[0]->type, PowerUpType::DailyTaskLetter);
    const eng::Vector3 at = DailyTaskManager::LetterObject->transform()->Position();
    // The letter keeps the x it was given and is raised from 0 to 1 in y.
    EXPECT_FLOAT_EQ(at.y, 1);
    EXPECT_FLOAT_EQ(at.x, 1.5f);
    ASSERT_NE(m->letterMat, nullptr);
    EXPECT_NE(m->letterMat->mainTexture(), nullptr);  // "Letters/R"
    m->SpawnLetter(cell, {0, 0, 45});  // one is out already
    EXPECT_EQ(cell.PowerUps.size(), 1u);

    // Releasing the cell clears the shared letter pointer without awarding anything, so the count
    // stays at 1 and the same letter can come out again.
    cell.Release();
    EXPECT_EQ(DailyTaskManager::LetterObject, nullptr);
    EXPECT_EQ(m->GetNumLettersCollected(), 1);
    stCell next(0, 0, 80, CellType::Run, nullptr);
    const auto firstPicture = m->letterMat->mainTexture();
    m->SpawnLetter(next, {0, 0, 80});
    EXPECT_EQ(m->letterMat->mainTexture(), firstPicture) << "the letter's picture is decoded once and kept";
    int released = 0;
    for (const auto& l : eng::Log::Recent())
        released += l.text == "DailyTaskManager (Vantrel.GameEngine.DailyTaskManager): Released Daily Letter - \"R\"." ? 1 : 0;
    // Two messages for three calls: the spawn refused while a letter was out logs no release.
    EXPECT_EQ(released, 2);  // the same letter again

    m->AwardLetter();
    EXPECT_EQ(DailyTaskManager::LetterObject, nullptr);
    EXPECT_EQ(m->GetCurrentProgress(), "DR");
    // Asking also clears the answer, so the second call gives false until another letter is
    // collected.
    EXPECT_TRUE(m->LettersCollectedSinceLastCheck());
    EXPECT_FALSE(m->LettersCollectedSinceLastCheck());
    // This cell's letter has already been taken, and releasing the cell has to cope with that.
    next.Release();
}

// The next letter of A7 is the 7, which has no picture. The letter object and its material are
// still made, only with no texture, so the word can still be finished.
TEST_F(DailyWord, ALetterWithoutItsPictureStillComesOutBlank) {
    eng::Prefs::SetString("CurrentWord", "A7");
    eng::Prefs::SetInt("NumLetters", 1);
    DailyTaskManager* m = Start(Utc(2025, 3, 1));
    stCell cell(0, 0, 40, CellType::Run, nullptr);
    m->SpawnLetter(cell, {0, 0, 40});
    ASSERT_NE(DailyTaskManager::LetterObject, nullptr);
    EXPECT_EQ(m->letterMat->mainTexture(), nullptr);
    cell.Release();
}

}  // namespace
