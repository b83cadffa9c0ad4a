// The daily word's panel: the word's markup, the countdown, and the day tabs with the prize.
#include <gtest/gtest.h>

#include "foundation/PoolingManager.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/prefs/prefs.h"
#include "platform/text/datetime_text.h"
#include "platform/ui/Label.h"
#include "progression/DailyTaskManager.h"
#include "progression/DailyTaskPanel.h"
#include "menus/MenuManager.h"
#include "scenes/main_interface.h"
#include "support/engine_fixture.h"

namespace {

using namespace Vantrel::GameEngine;
using eng::DateTime;
using eng::DateTimeKind;

// The letters found so far stay plain and the rest go inside the colour tag, all in upper case
// whatever the stored case. With 2 of DREAM collected the split falls after DR, leaving EAM faded.
// A count past the end is held to the word's length, so 9 for WISH reads like 4, and the tag is
// written even with nothing left inside it.
TEST(DailyPanelText, WordMarkupFadesTheLettersStillToFind) {
    struct Case { const char* word; int collected; const char* shown; };
    const Case cases[] = {
        {"dream", 0, "<color=#A021A1A1>DREAM</color>"},
        {"DREAM", 2, "DR<color=#A021A1A1>EAM</color>"},
        {"Wish", 4, "WISH<color=#A021A1A1></color>"},
        {"WISH", 9, "WISH<color=#A021A1A1></color>"},
        {"", 0, "<color=#A021A1A1></color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyTaskPanel::WordMarkup(c.word, c.collected), c.shown) << c.word;
}

// The time left runs to the start of the next UTC day, each part padded to two digits. From
// 21:00:05 that is 2 hours, 59 minutes and 55 seconds. Midnight itself counts as the start of a
// full day and reads 24:00:00, not zero, and the last day of December runs into the new year in
// the same way.
TEST(DailyPanelText, CountdownToTheNextUtcMidnight) {
    struct Case { DateTime now; const char* shown; };
    const Case cases[] = {
        {DateTime(2025, 3, 1, 21, 0, 5, DateTimeKind::Utc), "02:59:55"},
        {DateTime(2025, 3, 1, 0, 0, 0, DateTimeKind::Utc), "24:00:00"},
        {DateTime(2025, 3, 1, 23, 59, 59, DateTimeKind::Utc), "00:00:01"},
        {DateTime(2024, 12, 31, 16, 55, 1, DateTimeKind::Utc), "07:04:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyTaskPanel::Countdown(c.now), c.shown);
}

class DailyPanel : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::CreateGameObject("PoolingManager")->AddComponent<PoolingManager>();
    }
    void Build(DateTime now) {
        // The clock is set before anything is built, so code that reads the date during building
        // already sees the day of the case.
        clock->SetUtcNow(now);
        root = eng::CreateGameObject("MenuManager");
        panel = scenes::BuildDailyTaskPanel(&root->transform());
        panel->gameObject()->SetActive(true);
        // Refreshed by hand because the tab test reads the labels straight after Build, with no
        // frame run in between.
        panel->Refresh();
    }
    std::string Label(const std::string& path) {
        eng::Transform* t = panel->transform().Find(path);
        return t ? t->gameObject()->GetComponent<eng::Label>()->text : "<none>";
    }
    bool Active(const std::string& path) {
        eng::Transform* t = panel->transform().Find(path);
        // Only the object's own flag is read, and a missing path also counts as inactive, so a
        // false here does not prove that the object exists.
        return t && t->gameObject()->ActiveSelf();
    }
    // A streak started days ago with done days completed (the same stored keys the game writes).
    void Streak(int daysAgo, int done, bool todayDone) {
        // A finished day is stored as an empty current word; MAGIC stands for one still to be
        // found.
        eng::Prefs::SetString("CurrentWord", todayDone ? "" : "MAGIC");
        eng::Prefs::SetInt("CurrentDay", done);
        // The start is counted back from 10 March, the day the tab test runs on, so daysAgo has to
        // stay below 10. Two days ago gives 8 March at 09:00.
        eng::Prefs::SetString("StartingDate", eng::DateTimeToString(DateTime(2025, 3, 10 - daysAgo, 9, 0, 0)));
        for (int i = 0; i < 5; ++i) eng::Prefs::SetInt(DailyTaskPanel::Day::CompletedKey(i), i < done ? 1 : 0);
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

// The streak holds while the days since its start match the days done. Started 2 days ago with 2
// done, tab index 2 is today and its prize is 1050. Once today's word is done the prize is the
// next day's, 1500, and after the fifth day it wraps round to the first, 500. Three days ago with
// only 2 done is a broken streak, so everything returns to day 1.
TEST_F(DailyPanel, TabsAndPrizeFollowTheStreak) {
    struct Case {
        const char* name;
        int daysAgo, done;
        bool todayDone;
        int greyed;  // tabs 1..greyed are greyed (from the first)
        int today;   // index of the tab labelled "Today"
        const char* title;
        const char* prize;
        int picture;  // the one prize picture shown
    };
    const Case cases[] = {
        {"day 3, word to find", 2, 2, false, 2, 2, "Win:", "1050", 2},
        {"day 3, word done", 2, 3, true, 3, 2, "Come back and win:", "1500", 3},
        {"day 5 done", 4, 5, true, 5, 4, "Come back and win:", "500", 0},
        {"a day missed", 3, 2, false, 0, 0, "Win:", "500", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys left by the case before would otherwise leak into this one.
        eng::Prefs::DeleteAll();
        Streak(c.daysAgo, c.done, c.todayDone);
        Build(DateTime(2025, 3, 10, 15, 0, 0, DateTimeKind::Utc));
        // Asserted, not expected, because the loop below indexes five entries.
        ASSERT_EQ(panel->_dayList.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            const DailyTaskPanel::Day& d = panel->_dayList[static_cast<size_t>(i)];
            EXPECT_EQ(d.GreyedOut(), i < c.greyed) << "tab " << i + 1;
            EXPECT_EQ(d.Today, i == c.today) << "tab " << i + 1;
            const std::string label = "Days/Day" + std::to_string(i + 1) + "/DayText";
            EXPECT_EQ(Label(label), i == c.today ? "Today" : "Day " + std::to_string(i + 1));
            EXPECT_EQ(Active("Reward/Pictures/Prize" + std::to_string(i + 1)), i == c.picture) << "picture " << i + 1;
        }
        EXPECT_EQ(Label("Reward/Title"), c.title);
        EXPECT_EQ(Label("Reward/Prize"), c.prize);
        EXPECT_EQ(Active("Letters"), !c.todayDone);
        EXPECT_EQ(Active("Tomorrow"), c.todayDone);
        eng::Destroy(root);
        // The manager is destroyed through its static pointer as well as the panel's root, so the
        // next case builds both again from the stored keys.
        eng::Destroy(DailyTaskManager::Manager->gameObject());
        Frames(1);
    }
}

// Starting at 21:00:04.5 leaves 2:59:55.5, shown as 55 because the fraction is dropped. The half
// second keeps the start away from a change of the label: 30 frames in all still show 55, and 61
// are enough to reach 54.
TEST_F(DailyPanel, CountdownRunsOnceStartedAndIsWrittenOnceASecond) {
    Build(DateTime(2025, 3, 1, 21, 0, 4, 500, DateTimeKind::Utc));
    Tick(1);
    EXPECT_EQ(Label("TimeRemaining"), "02:59:55");
    Tick(29);  // under half a second: the same second of the countdown
    EXPECT_EQ(Label("TimeRemaining"), "02:59:55");
    Tick(31);
    EXPECT_EQ(Label("TimeRemaining"), "02:59:54");
}

}  // namespace
