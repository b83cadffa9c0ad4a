// Coin runs and coin arcs: where their coins go, how many there are, and which changes rebuild
// the views' coin models before the views hear of them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "foundation/RemoteConfiguration.h"
#include "leveldata/TKSettings.h"
#include "recording_views.h"

using namespace testsupport;
namespace GE = Vantrel::GameEngine;

namespace {

// Restores the global coin settings after each test.
class CoinTest : public ::testing::Test {
protected:
    // The settings are statics shared by the whole test process, and the expected numbers assume 4
    // coins, length 8 and height 0.8. A test that left CoinNumberPerSpawn at 1 or 6 would
    // otherwise break those after it.
    void TearDown() override {
        TKSettings::CoinHeightCurve = 0.8f;
        TKSettings::CoinLength = 8;
        TKSettings::CoinNumberPerSpawn = 4;
    }
};

// Evaluates a cubic Bezier curve by repeated interpolation: 4 points become 3, then 2, then 1. The
// array is passed by value, so overwriting it leaves the caller's control points alone. Going
// upwards is safe because p[i] reads only p[i + 1], which still holds the old value.
eng::Vector3 Cubic(std::array<eng::Vector3, 4> p, float t) {
    for (int n = 4; n > 1; --n)
        for (int i = 0; i + 1 < n; ++i) p[i] = p[i] + (p[i + 1] - p[i]) * t;
    return p[0];
}

void ExpectNear(eng::Vector3 a, eng::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// An empty list counts as finite, so a caller that needs coins must check the size as well.
bool AllFinite(const std::vector<eng::Vector3>& v) {
    for (auto& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

}  // namespace

// Coins sit on both ends, so four coins leave three gaps of 8 / 3 units each. The 0.5 is the y of
// a new run's own position.
TEST_F(CoinTest, ANewRunHasFourCoinsOverEightUnits) {
    TKCoinSetData run;
    const auto& c = run.CoinPositions();
    ASSERT_EQ(c.size(), 4u);
    ExpectNear(c[0], {0, 0.5f, 0});
    ExpectNear(c[1], {0, 0.5f, 8.0f / 3});
    ExpectNear(c[3], {0, 0.5f, 8});
}

TEST_F(CoinTest, OffsetsMoveTheEndAndACurvedRunRisesOnItsCurve) {
    TKCoinSetData run;
    // The three numbers after the curve flag are the X, Y and Z offsets of the end, and the last
    // is the coin count offset. The end is (1 + 1.5, 0.5 + 1, 2 + 8 + 2), which is (2.5, 1.5, 12).
    run.Init({1, 0.5f, 2}, false, 1.5f, 1, 2, 0);
    ExpectNear(run.CoinPositions().back(), {2.5f, 1.5f, 12});  // length 8 + 2

    run.SetCurved(true);
    // The inner control points lie at 0.33 and 0.66 of the way, not at exact thirds. Their heights
    // come to 0.5 + 0.33 + 0.8 = 1.63 and 0.5 + 0.66 + 1.8 = 2.96.
    const eng::Vector3 p{1, 0.5f, 2}, e{2.5f, 1.5f, 12};
    // the second inner point is raised by the height and by the Y offset once more
    std::array<eng::Vector3, 4> control{p, p + (e - p) * 0.33f + eng::Vector3(0, 0.8f, 0),
                                        p + (e - p) * 0.66f + eng::Vector3(0, 0.8f + 1, 0), e};
    const auto& c = run.CoinPositions();
    ASSERT_EQ(c.size(), 4u);
    for (int i = 0; i < 4; ++i) ExpectNear(c[i], Cubic(control, i / 3.0f));
    ExpectNear(c.back(), e);  // ends one unit above its start
}

TEST_F(CoinTest, CoinCountOffsetNeverLeavesARunWithoutCoins) {
    // With 4 coins per spawn, an offset that would leave none is stored as 0 instead of being
    // clamped: -4 and -9 both fall back to 4 coins. -3 still leaves one coin and is kept.
    struct Case {
        int offset;
        int stored;
        size_t coins;
    } cases[] = {{-4, 0, 4}, {-9, 0, 4}, {-3, -3, 1}, {2, 2, 6}};
    for (const Case& c : cases) {
        TKCoinSetData run;
        run.SetCoinNumOffset(c.offset);
        EXPECT_EQ(run.CoinNumOffset(), c.stored) << c.offset;
        EXPECT_EQ(run.CoinPositions().size(), c.coins) << c.offset;
    }
    TKCoinSetData one;
    one.SetCoinNumOffset(-3);
    ASSERT_EQ(one.CoinPositions().size(), 1u);
    ExpectNear(one.CoinPositions()[0], one.Position());  // the lone coin sits at the start, not at NaN
}

TEST_F(CoinTest, CountsBelowOneGiveNoCoinsAndNoNaN) {
    TKCoinSetData run;
    // The offset is accepted here because 4 - 3 leaves one coin. Only the later drop of the global
    // setting makes the count negative, so the layout has to cope with it as well as the setter.
    run.SetCoinNumOffset(-3);
    TKSettings::CoinNumberPerSpawn = 1;  // 1 - 3 coins
    // Assigning the static alone rebuilds nothing. Runs lay out their coins again when this event
    // is raised.
    TKSettings::OnCoinSettingsChanged.Invoke();
    EXPECT_TRUE(run.CoinPositions().empty());
    EXPECT_EQ(run.ConstructJSONString(), "");

    TKCoinCurveData arc;
    // The speed 0.7 is the upper bound, so the count is the given maximum: -100 here, which yields
    // no coins.
    arc.Init({}, 0.7f, 6, -100, GE::CoinJumpType::STANDARD, false);  // maximum far below minimum
    EXPECT_TRUE(arc.CoinPositions().empty());
    arc.Init({}, 0.7f, 1, 1, GE::CoinJumpType::RAMP, false);
    // One coin has no gap to divide the curve by, so it sits at the arc's start.
    ASSERT_EQ(arc.CoinPositions().size(), 1u);
    ExpectNear(arc.CoinPositions()[0], {0, 0, 0});
    EXPECT_TRUE(AllFinite(arc.CoinPositions()));

    // a level text cannot make a run or arc of billions of coins
    arc.Init({}, 0.7f, 6, 2000000000, GE::CoinJumpType::STANDARD, false);
    // The count is capped at kMaxCoins before the positions are laid out, so a huge maximum costs
    // neither the memory nor the time it asks for.
    EXPECT_EQ(arc.CoinPositions().size(), static_cast<size_t>(TKCoinCurveData::kMaxCoins));
}

TEST_F(CoinTest, ArcCoinCountsFollowTheSpeedBetweenTheRemoteBounds) {
    // The table below is worked out from these two bounds. Checking them first makes a changed
    // configuration fail here and not as a puzzling coin count.
    ASSERT_FLOAT_EQ(GE::RemoteConfiguration::MinSpeed(), 0.3f);
    ASSERT_FLOAT_EQ(GE::RemoteConfiguration::MaxSpeed(), 0.7f);
    // The count runs linearly from 6 to 12 between the bounds. Speed 0.4 is a quarter of the way,
    // 6 + 1.5 = 7.5, and gives 8; speed 0.6 gives 10.5 and so 11.
    struct Case {
        float speed;
        int coins;
    } cases[] = {{0.3f, 6}, {0.4f, 8}, {0.5f, 9}, {0.6f, 11}, {0.7f, 12}};
    for (const Case& c : cases) {
        TKCoinCurveData arc;
        arc.SetCurrentSpeed(c.speed);
        EXPECT_EQ(arc.CoinPositions().size(), static_cast<size_t>(c.coins)) << c.speed;
    }
}

TEST_F(CoinTest, ArcLengthAndHeightByJumpKind) {
    struct Case {
        GE::CoinJumpType kind;
        float length, height;
    } cases[] = {{GE::CoinJumpType::STANDARD, 7.5f, 1.25f},
                 {GE::CoinJumpType::SPRING, 18.75f, 5.3f},
                 {GE::CoinJumpType::RAMP, 12.0f, 1.95f}};
    for (const Case& c : cases) {
        TKCoinCurveData arc;  // laid out at the minimum speed, 0.3
        arc.SetJumpType(c.kind);
        EXPECT_FLOAT_EQ(arc.Length(), c.length);
        EXPECT_FLOAT_EQ(arc.Height(), c.height);
        const auto& p = arc.CoinPositions();
        ExpectNear(p.front(), {0, 0.5f, 0});
        ExpectNear(p.back(), {0, 0.5f, c.length});
        // the inner points lift the middle of the arc by three quarters of the height
        const eng::Vector3 s{0, 0.5f, 0}, e{0, 0.5f, c.length};
        // Both inner points are lifted by the full height. At the middle of a cubic curve each
        // weighs 3/8, so the middle rises by 0.75 of it: 1.25 becomes 0.9375 for a STANDARD jump.
        std::array<eng::Vector3, 4> control{s, s + (e - s) * 0.33f + eng::Vector3(0, c.height, 0),
                                            s + (e - s) * 0.66f + eng::Vector3(0, c.height, 0), e};
        for (size_t i = 0; i < p.size(); ++i) ExpectNear(p[i], Cubic(control, float(i) / float(p.size() - 1)));
    }
}

TEST_F(CoinTest, ACentredArcSpansItsPosition) {
    TKCoinCurveData arc;
    arc.SetPosition({0, 0.5f, 10});
    arc.SetFromCenter(true);
    // At the minimum speed a STANDARD arc is 7.5 long. Centred on z = 10 it reaches 3.75 to either
    // side, from 6.25 to 13.75.
    EXPECT_NEAR(arc.CoinPositions().front().z, 6.25f, 1e-4f);
    EXPECT_NEAR(arc.CoinPositions().back().z, 13.75f, 1e-4f);
}

TEST_F(CoinTest, GlobalSettingsRebuildModelsFirstThenNotify) {
    auto withModels = std::make_shared<TKCoinSetData>();
    auto withoutModels = std::make_shared<TKCoinSetData>();
    Journal a, b;
    CoinSetView shown(withModels, a), hidden(withoutModels, b);
    // Only this view is put in the scene and gets coin models. The journal is then cleared so that
    // it holds just what the settings change causes.
    shown._AddToScene(nullptr, {});
    a.clear();

    TKSettings::CoinNumberPerSpawn = 6;
    TKSettings::OnCoinSettingsChanged.Invoke();
    EXPECT_EQ(withModels->CoinPositions().size(), 6u);
    // The numbers are the models present at each step. "position 6" after "add 6" shows that the
    // handler already finds the new models. The view without models is only notified.
    EXPECT_EQ(a, (Journal{"remove", "add 6", "position 6"}));
    EXPECT_EQ(b, (Journal{"position none"}));
}

TEST_F(CoinTest, RunChangesThatKeepTheCountOnlyNotify) {
    auto run = std::make_shared<TKCoinSetData>();
    Journal j;
    CoinSetView v(run, j);
    v._AddToScene(nullptr, {});
    j.clear();
    run->SetPosition({1, 0, 0});
    run->SetCurved(true);
    run->SetXOffset(1);
    run->SetYOffset(1);
    run->SetZOffset(1);
    // Setting the same value again raises nothing, so the journal shows a single "z".
    run->SetZOffset(1);
    EXPECT_EQ(j, (Journal{"position 4", "curve", "x", "y", "z"}));
    j.clear();
    run->SetCoinNumOffset(1);  // can change the count: rebuild, then notify
    EXPECT_EQ(j, (Journal{"remove", "add 5", "position 5"}));
}

TEST_F(CoinTest, EveryArcChangeRebuildsThenTellsItsOwnHandler) {
    auto arc = std::make_shared<TKCoinCurveData>();
    Journal j;
    CoinCurveView v(arc, j);
    v._AddToScene(nullptr, {});
    j.clear();
    // The arc is at the minimum speed, where the count equals the minimum, so 7 coins follow at
    // once. They stay at 7 until the speed rises to 0.7, where the maximum of 12 applies.
    arc->SetMinCoins(7);
    arc->SetJumpType(GE::CoinJumpType::RAMP);
    arc->SetFromCenter(true);
    arc->SetCurrentSpeed(0.7f);
    arc->SetMaxCoins(12);  // unchanged
    // Unlike a run, an arc rebuilds its models even when the count stays at 7. The last entry of
    // each group names the handler told: jump kind and centring have their own, while the minimum
    // and the speed use the position handler.
    EXPECT_EQ(j, (Journal{"remove", "add 7", "position 7", "remove", "add 7", "jump 7", "remove", "add 7",
                          "center 7", "remove", "add 12", "position 12"}));
}

TEST_F(CoinTest, DestroyedRunsAndArcsStopListeningToTheSettings) {
    size_t before = TKSettings::OnCoinSettingsChanged.Count();
    {
        TKCoinSetData run;
        TKCoinCurveData arc;
        arc.Init({}, 0.5f, 1, 2, GE::CoinJumpType::SPRING, false);  // a second Init does not listen twice
        // One listener for each object. The run is counted although Init was never called on it,
        // so construction already subscribes.
        EXPECT_EQ(TKSettings::OnCoinSettingsChanged.Count(), before + 2);
    }
    EXPECT_EQ(TKSettings::OnCoinSettingsChanged.Count(), before);
    TKSettings::OnCoinSettingsChanged.Invoke();  // nobody freed is called
}

TEST_F(CoinTest, ASingleCoinTellsItsViewsOfARealMove) {
    auto coin = std::make_shared<TKCoinData>(eng::Vector3(0, 1, 0));
    struct View : TKCoinInstance {
        using TKCoinInstance::TKCoinInstance;
        void OnCoinDataPositionChanged(eng::Vector3 p) override { moves.push_back(p); }
        std::vector<eng::Vector3> moves;
    } view(coin);
    // A move of a millionth of a unit counts as no move, so the view hears only of the second
    // call.
    coin->SetPosition({0, 1, 0.000001f});
    coin->SetPosition({0, 2, 0});
    ASSERT_EQ(view.moves.size(), 1u);
    EXPECT_EQ(view.moves[0], eng::Vector3(0, 2, 0));
}
