// The login calendar in the main interface: the countdown to the next UTC midnight, a doubled
// claim paying twice for a watched video, and a video without its reward marking nothing.
#include <gtest/gtest.h>

#include "../economy/economy_fixture.h"
#include "foundation/TempData.h"
#include "platform/services/ad_service.h"
#include "progression/DailyRewardsPopup.h"
#include "run/TutorialManager.h"

namespace {

using namespace Vantrel::GameEngine;

constexpr const char* kWindow = "MenuManager/DailyRewardsPopup/Panel/Window";

TEST(DailyRewardsText, CountdownToTheNextUtcMidnight) {
    eng::DateTime at(2025, 3, 3, 10, 20, 30, 0, eng::DateTimeKind::Utc);
    EXPECT_EQ(DailyRewardsPopup::ReturnText(at), "Return for another reward in:\n<size=110>13:39:30</size>");
    EXPECT_EQ(DailyRewardsPopup::ReturnText(eng::DateTime(2025, 3, 3, 0, 0, 0, 0, eng::DateTimeKind::Utc)),
              "Return for another reward in:\n<size=110>24:0:0</size>");
}

class DailyRewardsTest : public testsupport::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        TutorialManager::SetCompletedTutorial(true);
        Restart();  // the title, now with the calendar over it
        Adult();
        CreateAds();
        Frames(60);
    }
    DailyRewardsPopup* Popup() const { return dynamic_cast<DailyRewardsPopup*>(router->dailyRewardsPopup.Get()); }
};

TEST_F(DailyRewardsTest, ADoubledClaimPaysTwiceAndAVideoWithoutItsRewardMarksNothing) {
    ASSERT_EQ(router->Top(), Popup());
    DailyRewardsPopup* p = Popup();
    p->rewards[0].rewardValue = 50;
    p->InitialiseDailyRewards();

    // the video closes without its reward: nothing is marked, the day can still be claimed
    eng::ads::RewardedShowScript none;
    none.rewardOffset = eng::ads::RewardedShowScript::kNoReward;
    eng::ads::AdService::ScriptRewardedShow(none);
    int coins = SaveData::Coins();
    Press(std::string(kWindow) + "/Claim");
    Press(std::string(kWindow) + "/Collection/Double");
    Frames(120);
    if (MessageBox::IsShowingDialog()) Press("MenuManager/MessageBox/Dialog/Ok");
    EXPECT_TRUE(LogContains("VTMsgBox: AD FAILED"));
    EXPECT_EQ(SaveData::Coins(), coins);
    EXPECT_TRUE(p->CanClaim());
    EXPECT_EQ(p->TotalDaysComplete(), 0);

    // the next show offers it again, and a watched video doubles it
    Frames(40);
    Press(std::string(kWindow) + "/Close");
    Frames(60);
    eng::ads::AdService::ScriptRewardedShow(eng::ads::RewardedShowScript{});
    router->DisplayDailyRewardsMenu();
    Frames(60);
    p->rewards[0].rewardValue = 50;
    p->InitialiseDailyRewards();
    Press(std::string(kWindow) + "/Claim");
    Press(std::string(kWindow) + "/Collection/Double");
    Frames(120);
    EXPECT_EQ(SaveData::Coins(), coins + 100);
    EXPECT_FALSE(p->CanClaim());
    EXPECT_EQ(p->TotalDaysComplete(), 1);
    EXPECT_TRUE(p->Collected(0));
}

}  // namespace
