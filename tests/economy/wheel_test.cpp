// The prize wheel: the tier of a draw at the boundaries, the arrow stopping on the chosen
// segment from wherever the last spin left it, one collection per prize, and a wheel dealt
// with an attachment prize the character cannot give.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "economy/MenuWheelSpin.h"
#include "economy_fixture.h"
#include "platform/core/gameobject.h"

namespace {

using namespace Vantrel::GameEngine;

float Mod360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}
// The smallest turn between two angles.
float Apart(float a, float b) {
    float d = std::fabs(Mod360(a) - Mod360(b));
    return std::min(d, 360 - d);
}

TEST(WheelTiers, BoundariesOfTheDraw) {
    const struct {
        float r;
        int tier;
    } cases[] = {{0, 0}, {3499.9f, 0}, {3500, 1}, {4500, 1}, {4500.5f, 2}, {4975, 2}, {4975.5f, 3}, {5000, 3}};
    for (const auto& c : cases) EXPECT_EQ(MenuWheelSpin::TierOf(c.r), c.tier) << c.r;
}

TEST(WheelTiers, KeyZeroSegmentAndItsStoppingRange) {
    eng::Vector2 range = MenuWheelSpin::SegmentRange(0);
    EXPECT_FLOAT_EQ(range.y - 22.5f, -67.5f);
    // the arrow's end spans -80 to -55 degrees (modulo 360) whatever the draw, after 5 turns
    for (float t : {0.0f, 0.5f, 1.0f}) {
        float end = MenuWheelSpin::TargetAngle(range, t);
        EXPECT_LE(end, -1800 - 55);
        EXPECT_LE(Apart(end, -67.5f), 12.5f + 1e-3f) << t;
    }
    EXPECT_FLOAT_EQ(Mod360(MenuWheelSpin::TargetAngle(range, 0)), 360 - 55);
    EXPECT_FLOAT_EQ(Mod360(MenuWheelSpin::TargetAngle(range, 1)), 360 - 80);
    EXPECT_FLOAT_EQ(MenuWheelSpin::ArrowAngle(10, -2000, 0), 10);
    EXPECT_FLOAT_EQ(MenuWheelSpin::ArrowAngle(10, -2000, 2.5f), -995);
    EXPECT_FLOAT_EQ(MenuWheelSpin::ArrowAngle(10, -2000, 7), -2000);
}

class WheelTest : public testsupport::EconomyTest {
protected:
    MenuWheelSpin* Wheel() const { return router->gameObject()->GetComponentInChildren<MenuWheelSpin>(true); }
    void Open() {
        router->DisplaySpinWheel();
        Frames(60);
        // the first visit explains the wheel
        EXPECT_EQ(DialogText(), "Try your luck with the spinning wheel, you may win a free saddle!");
        Press("MenuManager/MessageBox/Dialog/Ok");
        Frames(40);  // the dialog slides away
    }
    // The segment a prize was dealt on, by its picture's angle.
    static float SegmentAngle(const MenuWheelSpin::SpinReward& r) { return r.segmentRanges.y - 22.5f; }
};

TEST_F(WheelTest, DealsEveryKeyOnceAndSpinsStopOnTheChosenSegmentFromWhereTheLastStopped) {
    Open();
    MenuWheelSpin* w = Wheel();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CurrentRewards().size(), 8u);
    std::set<float> starts;
    for (const auto& r : w->CurrentRewards()) starts.insert(r.segmentRanges.x);
    EXPECT_EQ(starts.size(), 8u);
    // no character here: the priceless attachment cannot be offered, and pays nothing
    EXPECT_EQ(w->CurrentRewards()[7].rewardType, RewardType::None);

    float last = 0;
    for (int spin = 0; spin < 3; ++spin) {
        w->Spin();
        Frames(1);
        Frames(1);
        // the turn begins at the previous stop, not at 0
        EXPECT_LE(Apart(w->ArrowZ(), last), 2.0f) << spin;
        Frames(60 * 6);
        ASSERT_TRUE(w->HasPendingReward());
        const MenuWheelSpin::SpinReward prize = w->PendingReward();
        EXPECT_LE(Apart(w->ArrowZ(), SegmentAngle(prize)), 12.5f + 1e-3f) << spin;
        last = w->ArrowZ();
        int coins = SaveData::Coins(), gems = SaveData::Gems(), shields = SaveData::Shield(), boosts = SaveData::SuperBoost();
        // Continue pressed twice at once collects once
        Press("MenuManager/MenuWheelSpin/Panel/Reward/Continue");
        w->ButtonContinue();
        Frames(2);
        EXPECT_FALSE(w->HasPendingReward());
        EXPECT_EQ(SaveData::Coins() - coins, prize.rewardType == RewardType::Coins ? prize.rewardValue : 0);
        EXPECT_EQ(SaveData::Gems() - gems, prize.rewardType == RewardType::Gems ? prize.rewardValue : 0);
        EXPECT_EQ(SaveData::Shield() - shields, prize.rewardType == RewardType::Shields ? prize.rewardValue : 0);
        EXPECT_EQ(SaveData::SuperBoost() - boosts, prize.rewardType == RewardType::Boosts ? prize.rewardValue : 0);
        Frames(120);
        EXPECT_FALSE(w->Animating());
        // a Continue with nothing pending changes nothing
        int after = SaveData::Coins();
        w->ButtonContinue();
        Frames(2);
        EXPECT_EQ(SaveData::Coins(), after);
    }
}

TEST_F(WheelTest, TheSpinButtonCostsAWatchedVideo) {
    Adult();
    CreateAds();
    Open();
    MenuWheelSpin* w = Wheel();
    Press("MenuManager/MenuWheelSpin/Panel/Buttons/Spin");
    Frames(120);  // the video plays out and pays
    EXPECT_TRUE(w->Spinning() || w->HasPendingReward());
}

}  // namespace
