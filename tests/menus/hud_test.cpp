// The in-run HUD as the scene lays it out: power bars, the word line of letter notices, the
// notice queue, the pause slide-out and the resume countdown.
#include <gtest/gtest.h>

#include "foundation/TempData.h"
#include "menus/HUDMenu.h"
#include "menus/UIPopup.h"
#include "menus/menus_fixture.h"
#include "progression/Challenge.h"
#include "platform/core/engine.h"
#include "platform/services/analytics.h"
#include "platform/ui/Label.h"
#include "run/player/PlayerController.h"
#include "scenes/main_interface.h"

namespace {

using namespace Vantrel::GameEngine;

// Tests the HUD built on its own under a bare root, with no router to show or cover it. Each HUD
// test calls its methods directly, moves time on with Frames at 60 a second, and reads the labels,
// bars and animations. The HUD takes timers and game state from the static TempData, so those are
// set before the call that reads them. Show does more than reveal the panel: called again, it
// drops the running notice and brings the pause button back, and two tests rely on that.
class HudTest : public testsupport::MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        root = eng::CreateGameObject("Root");
        hud = scenes::BuildHUDMenu(&root->transform());
        Frames(1);
    }
    int Events(const std::string& name) {
        int n = 0;
        for (auto& e : eng::Analytics::Events()) n += e.name == name ? 1 : 0;
        return n;
    }
    eng::GameObject* root = nullptr;
    HUDMenu* hud = nullptr;
};

// The rest of the word starts at the number of letters collected: HOR has three, so HORSE is cut
// after its third letter and SE goes inside the tag. The tag is written even when nothing is left.
TEST(HudWordText, CollectedLettersThenTheRestInTheMarkupColour) {
    struct Case {
        const char* white;
        const char* black;
        const char* expected;
    };
    const Case cases[] = {
        {"HOR", "HORSE", "HOR<color=#A021A1A1>SE</color>"},
        {"", "", "<color=#A021A1A1></color>"},
        {"HORSE", "HORSE", "HORSE<color=#A021A1A1></color>"},
        // more collected than the word holds (a word changed under the progress): nothing past its end
        {"HORSES", "HORSE", "HORSES<color=#A021A1A1></color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(HUDMenu::BuildWordText(c.white, c.black), c.expected) << c.white;
}

TEST_F(HudTest, PowerBarsRankByTimeLeftAndLightSegmentsBelowTheFraction) {
    hud->Show();
    // Set as a share of the current upgrade's full length, so the bar's fraction is 0.8 at any
    // upgrade level. It beats the multiplier's 0.3 and takes the first bar.
    TempData::MagnetTimeRemaining = 0.8f * SaveData::LengthFor(SaveData::MagnetLengths, SaveData::Magnet());
    TempData::ScoreMultiplierTimeRemaining = 0.3f * SaveData::LengthFor(SaveData::ScoreMultiplierLengths, SaveData::DoubleScore());
    TempData::doubleJumpTimeRemaining = 0;
    TempData::InvincibilityTimeRemaining = 0;
    int multReports = 0;
    Mission::ProgressObserver = [&](MissionType t, float) { multReports += t == MissionType::MultPowerUps ? 1 : 0; };
    hud->UpdatePowerUps();
    PowerBar* first = hud->powerBar1.Get();
    ASSERT_TRUE(first->gameObject()->ActiveSelf());
    EXPECT_TRUE(first->magnet->ActiveSelf());
    EXPECT_FALSE(first->x2->ActiveSelf());
    // A fraction of 0.8 lights eight of the ten segments, 0 to 7.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first->bars[i]->ActiveSelf(), i <= 7) << i;
    EXPECT_TRUE(hud->powerBar2->x2->ActiveSelf());
    EXPECT_FALSE(hud->powerBar3->gameObject()->ActiveSelf()) << "a fraction of exactly 0 is hidden";
    EXPECT_FALSE(hud->powerBar4->gameObject()->ActiveSelf());
    // One update makes one report while the multiplier runs.
    EXPECT_EQ(multReports, 1);
}

TEST_F(HudTest, NoticesSentTogetherShowOneAfterAnother) {
    hud->Show();
    for (int i = 0; i < 3; ++i) hud->ShowNotification("Mission Complete", "n" + std::to_string(i));
    Frames(6);
    EXPECT_EQ(hud->notificationDescription->text, "n0");
    EXPECT_TRUE(hud->notificationObject->IsShowing());
    // Now 216 frames in, or 3.6 s. The second notice went up at about 3.25 s, after the first
    // one's 3 s and the gap.
    Frames(60 * 3 + 30);  // 3 s shown, 0.25 s gap: the second is up
    EXPECT_EQ(hud->notificationDescription->text, "n1");
    // Now 10.6 s in. The third notice starts at about 6.5 s and ends at about 9.5 s, so the queue
    // is empty.
    Frames(60 * 7);
    EXPECT_FALSE(hud->CurrentlyShowingNotification());
    EXPECT_FALSE(hud->notificationObject->IsShowing());
}

TEST_F(HudTest, ANoticeAfterTheHudIsShownAgainIsDrivenByOneRoutine) {
    hud->Show();
    hud->ShowNotification("Mission Complete", "first");
    Frames(30);
    hud->Show();  // covered and shown again (a resume) while the first notice is up
    // No frame has passed since Show, so the drop-down must vanish at once and not slide.
    EXPECT_FALSE(hud->notificationObject->IsShowing()) << "the drop-down snaps away with the old routine";
    hud->ShowNotification("Mission Complete", "second");
    Frames(60 * 2);
    EXPECT_TRUE(hud->notificationObject->IsShowing());
    EXPECT_EQ(hud->notificationDescription->text, "second");
    // The second notice is now 4 s old, past its 3 s.
    Frames(60 * 2);  // the old routine would have slid it out early here
    EXPECT_FALSE(hud->notificationObject->IsShowing());
    EXPECT_FALSE(hud->CurrentlyShowingNotification());
}

TEST_F(HudTest, RepeatedPauseRequestsSlideOutOnceAndTheButtonReturnsWithTheHud) {
    auto* player = eng::CreateGameObject("Player")->AddComponent<PlayerController>();
    player->currentPlayerState = PlayerState::Running;
    TempData::GameState = GameState::Playing;
    hud->Show();
    Frames(30);
    ASSERT_TRUE(hud->pauseButtonAnimation->IsShowing());
    // The requests span a third of a second, and only the first may be reported as a button press.
    for (int i = 0; i < 20; ++i) {
        hud->PauseButtonOnClick();  // a dialog open during play asks every frame
        Frames(1);
    }
    Frames(30);
    EXPECT_EQ(Events("InGameButtons"), 1);
    EXPECT_FALSE(hud->pauseButtonAnimation->IsShowing());
    hud->Show();  // the resume pushes the HUD again
    Frames(30);
    EXPECT_TRUE(hud->pauseButtonAnimation->IsShowing());
}

TEST_F(HudTest, TheCountdownResumesTheRunAfterThreeAndThreeQuarterSeconds) {
    hud->Show();
    TempData::GameState = GameState::Pause;
    TempData::IsPaused = true;
    hud->WaitForPauseResume();
    eng::Label* label = hud->resumeCountdownLabel.Get();
    // The checks close in on 3.75 s, which is 225 frames: at 216 the run is still paused, and at
    // 228 it is playing.
    Frames(36);  // 0.6 s
    EXPECT_TRUE(label->Enabled());
    EXPECT_EQ(label->text, "3");
    Frames(60 * 3);  // 3.6 s
    EXPECT_EQ(label->text, "GO!");
    // GO! appears before control returns, so the label alone does not mean that the run has
    // resumed.
    EXPECT_EQ(TempData::GameState, GameState::Pause);
    Frames(12);  // 3.8 s
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_FALSE(TempData::IsPaused);
    Frames(30);  // 4.3 s
    // The label outlives the resume and is gone by 4.3 s.
    EXPECT_FALSE(label->Enabled());
}

TEST_F(HudTest, AChallengeWithoutMilestonesHidesItsBar) {
    Challenge none;
    TempData::ChallengeModeEnabled = true;
    // Points at a local, so it is cleared at the end of the test, before the challenge goes out of
    // scope.
    TempData::Challenge = &none;
    TempData::GameState = GameState::Playing;
    hud->Show();
    EXPECT_FALSE(hud->challengeBarGroup->ActiveSelf());
    hud->UpdateHUD();  // no division by zero, no star
    EXPECT_EQ(none.Stars(), 0);
    TempData::Challenge = nullptr;
}

}  // namespace
