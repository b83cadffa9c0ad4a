// The runner on small worlds: lanes and side walls, jumps and landings, slides, the speed ramp,
// the distance count and the queued jump.
#include "foundation/RemoteConfiguration.h"
#include "run/runner_fixture.h"
#include "support/alloc_counter.h"

namespace {

using namespace runnerfixture;

TEST_F(RunnerTest, LaneChangesMoveOneLaneAndStopAtTheOuterLanes) {
    Start();
    Swipe(SwipeDirection::Right);
    ASSERT_TRUE(RunUntil([&] { return Model().x == 1.5f; }, 1));
    // off the outer lane: a stumble, and the runner stays where it is
    Swipe(SwipeDirection::Right);
    Frames(30);
    EXPECT_FLOAT_EQ(Model().x, 1.5f);
    EXPECT_EQ(player->Animation()->m_playerAnimationState, AnimationState::STUMBLE);
    EXPECT_FLOAT_EQ(player->Lane, 1.5f);
    Swipe(SwipeDirection::Left);
    Swipe(SwipeDirection::Left);
    ASSERT_TRUE(RunUntil([&] { return Model().x == -1.5f; }, 1));
    EXPECT_FLOAT_EQ(player->Lane, -1.5f);
}

TEST_F(RunnerTest, ALaneChangeIntoASideWallIsUndone) {
    Start();
    // a wall filling the left lane from behind the runner to far ahead
    Box("Wall", {-1.75f, 1, 100}, {1.5f, 2, 220}, eng::layers::Default);
    Swipe(SwipeDirection::Left);
    float leftMost = 0;
    bool stumbled = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        leftMost = std::min(leftMost, Model().x);
        stumbled = stumbled || player->Animation()->m_playerAnimationState == AnimationState::STUMBLE;
    }
    EXPECT_LT(leftMost, -0.5f) << "the change began";
    EXPECT_GT(leftMost, -1.0f) << "and stopped short of the wall";
    EXPECT_FLOAT_EQ(Model().x, 0.0f);
    EXPECT_FLOAT_EQ(player->Lane, 0.0f);
    EXPECT_TRUE(stumbled);
    EXPECT_NE(player->currentPlayerState, PlayerState::Dead);
}

TEST_F(RunnerTest, JumpApexAndLandingHeights) {
    struct Case {
        const char* what;
        float apex;      // above the ground the jump leaves
        float landing;   // height landed on
    };
    // apex = v0^2 / (2 x 7.38) with v0 = 3.96 x the jump's modifier
    const Case cases[] = {{"swipe", 1.0625f, 0}, {"jump pad", 1.0625f * 1.3f * 1.3f, 0}, {"spring", 1.0625f * 1.5f * 1.5f, 0},
                          {"swipe onto a platform", 1.0625f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Start();
        float base = 0;
        const std::string what = c.what;
        if (what == "spring") {
            // a pad at the runner's feet, 0.1 high: landing on it throws the runner up
            Box("Spring", {0, 0.05f, Model().z + 3}, {1.2f, 0.1f, 1.2f}, eng::layers::Spring, "Spring");
            base = 0.1f;
        } else if (what == "swipe onto a platform") {
            // a walkable top 0.8 high from a little ahead: the jump clears its edge and lands on it
            Box("Platform", {0, 0.4f, Model().z + 2.5f + 50}, {3, 0.8f, 100}, eng::layers::Walkable);
        }
        Frames(2);
        if (what == "swipe" || what == "swipe onto a platform") Swipe(SwipeDirection::Up);
        if (what == "jump pad") player->ApplyJumpForce(false, player->jumpPadImpulse);
        float top = 0;
        bool rose = false;
        for (int i = 0; i < 240 && !(rose && player->IsOnGround() && M().m_PlayerJumpVelocity <= 0); ++i) {
            Frames(1);
            top = std::max(top, Model().y);
            rose = rose || Model().y > base + 0.3f;
        }
        ASSERT_TRUE(rose);
        // the sub-steps overshoot the exact apex by about half a step's rise
        EXPECT_NEAR(top - base, c.apex, 0.07f);
        Frames(10);
        EXPECT_NEAR(Model().y, c.landing, 1e-4f);
        EXPECT_NE(player->currentPlayerState, PlayerState::Dead);
    }
}

TEST_F(RunnerTest, SlidingPassesUnderADuckObstacleAndTheSlideEnds) {
    for (bool slide : {true, false}) {
        SCOPED_TRACE(slide ? "sliding" : "running");
        TearDown();
        SetUp();
        Start();
        // a duck obstacle: reaches down to the feet, on the layer a slide's probe ignores
        const float at = Model().z + 6;
        Box("Duck", {0, 1.0f, at}, {1.2f, 2.0f, 0.5f}, eng::layers::Slidable);
        Frames(2);
        if (slide) Swipe(SwipeDirection::Down);
        RunUntil([&] { return Model().z > at + 3 || player->currentPlayerState == PlayerState::Dead; }, 3);
        if (!slide) {
            EXPECT_EQ(player->currentPlayerState, PlayerState::Dead);
            EXPECT_LT(Model().z, at);
            continue;
        }
        EXPECT_NE(player->currentPlayerState, PlayerState::Dead);
        EXPECT_GT(Model().z, at);
        // 1.5 s of slide decaying at 1.63 a second, held while "slide1" plays
        ASSERT_TRUE(RunUntil([&] { return M().m_PlayerSlide <= 0; }, 1.5f));
        Frames(2);
        EXPECT_EQ(M().m_PlayerSlide, 0);
        EXPECT_EQ(player->Animation()->m_playerAnimationState, AnimationState::RUNNING);
    }
}

TEST_F(RunnerTest, ASlideFromTheAirDropsAtOnceAndAJumpEndsASlide) {
    Start();
    Frames(2);
    Swipe(SwipeDirection::Up);
    Frames(10);
    ASSERT_GT(M().m_PlayerJumpVelocity, 0);
    Swipe(SwipeDirection::Down);
    EXPECT_EQ(M().m_PlayerJumpVelocity, -10);
    EXPECT_EQ(M().m_PlayerSlide, 1.5f);
    // no second slide while more than 0.2 s of this one is left
    Frames(3);
    const float left = M().m_PlayerSlide;
    Swipe(SwipeDirection::Down);
    EXPECT_EQ(M().m_PlayerSlide, left);
    RunUntil([&] { return player->IsOnGround(); }, 1);
    Swipe(SwipeDirection::Up);
    EXPECT_EQ(M().m_PlayerSlide, 0);
}

TEST_F(RunnerTest, SpeedRampsFromMinimumToMaximumOverTheRampTime) {
    const float minS = RemoteConfiguration::MinSpeed(), maxS = RemoteConfiguration::MaxSpeed();
    const float ramp = RemoteConfiguration::TimeTillMaxSpeed();
    Start();
    // the track here is short: the runner is held on its first cell while the clock runs
    player->DebuggingCamera = true;
    float t = 0;
    for (float at : {1.0f, ramp / 4, ramp / 2, ramp, ramp + 30}) {
        SCOPED_TRACE(at);
        const int frames = static_cast<int>(std::lround((at - t) * 60));
        Frames(frames);
        t += frames / 60.0f;
        const float want = std::min(maxS, minS + t * (maxS - minS) / ramp);
        EXPECT_NEAR(static_cast<float>(TempData::PlayerRunSpeed), want, 1e-3f);
    }
}

TEST_F(RunnerTest, DistanceCountsWholeCellsOfTwentyFiveMetres) {
    Start();
    const float speed = RemoteConfiguration::MinSpeed();
    // 10 s from the minimum speed, ramping: 0.348 + 3.1 cells, just over three cell ends
    Frames(600);
    EXPECT_EQ(TempData::DistanceThisRun, 75);
    EXPECT_EQ(TempData::PlayerCurrentCell, cells[3].get());
    EXPECT_NEAR(TempData::PlayerTimer, 0.348f + 10 * speed + 0.1f - 3, 0.02f);
    // far past a cell end in one frame: one cell, and the excess is dropped
    TempData::PlayerTimer = 1.7f;
    Frames(1);
    EXPECT_EQ(TempData::DistanceThisRun, 100);
    EXPECT_EQ(TempData::PlayerTimer, 0);
    EXPECT_TRUE(cells[4]->Visited);
}

TEST_F(RunnerTest, TheRunStartsHeldAtTheStartLine) {
    Start();
    // 0.348 into a first cell at z = 0 is z = -6.08, below the start line
    EXPECT_FLOAT_EQ(Model().z, -5.89f);
    // it leaves the line once the cell's own position passes it (0.3527 into the cell)
    Frames(1);
    EXPECT_GT(TempData::PlayerTimer, 0.3527f);
    EXPECT_GE(Model().z, -5.89f);
    Frames(30);
    EXPECT_NEAR(Model().z, TempData::PlayerTimer * stCell::kCellLength - stCell::kCellLength / 2, 1e-3f);
}

TEST_F(RunnerTest, AJumpPressedWhileFallingIsPerformedOnLandingWithinFourTenthsOfASecond) {
    // falling from 3 high takes sqrt(2 x 3 / 12.47) = 0.69 s
    for (float pressAt : {0.1f, 0.45f}) {
        SCOPED_TRACE(pressAt);
        TearDown();
        SetUp();
        Start();
        M().m_PlayerJumpHeight = 3;
        M().m_PlayerJumpVelocity = -0.01f;
        player->_playerObject->transform().SetPosition(Model() + eng::Vector3{0, 3, 0});
        Frames(static_cast<int>(pressAt * 60));
        ASSERT_FALSE(player->IsOnGround());
        Swipe(SwipeDirection::Up);
        EXPECT_EQ(player->m_ActionQueue.size(), 1u);
        ASSERT_TRUE(RunUntil([&] { return Model().y == 0 || M().m_PlayerJumpVelocity > 0; }, 1));
        Frames(1);
        const bool jumped = M().m_PlayerJumpVelocity > 0;
        EXPECT_EQ(jumped, pressAt > 0.69f - 0.4f) << "landing at 0.69 s";
        EXPECT_TRUE(player->m_ActionQueue.empty());
    }
}

TEST_F(RunnerTest, HittingABlockerWithoutSteeringKillsOnceAndStops) {
    Start();
    const float at = Model().z + 8;
    Box("Blocker", {0, 1.25f, at}, {1.3f, 2.5f, 3}, eng::layers::Default);
    ASSERT_TRUE(RunUntil([&] { return player->currentPlayerState == PlayerState::Dead; }, 3));
    const float z = Model().z;
    EXPECT_LT(z, at - 1.5f + 0.5f);
    EXPECT_TRUE(player->Animation()->IsPlaying(PlayerAnimation::HIT));
    Frames(60);
    EXPECT_FLOAT_EQ(Model().z, z);
    // steering round it instead survives
    TearDown();
    SetUp();
    Start();
    Box("Blocker", {0, 1.25f, Model().z + 8}, {1.3f, 2.5f, 3}, eng::layers::Default);
    Swipe(SwipeDirection::Left);
    Frames(120);
    EXPECT_NE(player->currentPlayerState, PlayerState::Dead);
}

}  // namespace

namespace {

using namespace runnerfixture;

TEST_F(RunnerTest, RunningFramesAllocateNothing) {
    Start();
    // things for every ray to find: blockers in the outer lanes, a wall beside the track
    for (int i = 0; i < 8; ++i) {
        Box("Blocker", {-1.5f, 1.25f, 20.0f + 40 * i}, {1.3f, 2.5f, 3}, eng::layers::Default);
        Box("Blocker", {1.5f, 1.25f, 40.0f + 40 * i}, {1.3f, 2.5f, 3}, eng::layers::Default);
    }
    Box("Wall", {-3.5f, 1, 200}, {1, 2, 420}, eng::layers::Default);
    Frames(120);
    size_t allocations = 0;
    {
        testsupport::AllocationScope scope;
        Frames(600);
        allocations = scope.Count();
    }
    ASSERT_NE(player->currentPlayerState, PlayerState::Dead);
    EXPECT_GT(TempData::DistanceThisRun, 0);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace

namespace {

using namespace runnerfixture;

TEST_F(RunnerTest, WaterKillsOnceEvenWhenALongFrameLandsInItSeveralTimes) {
    Start();
    // water flush with the ground, just ahead; frames of 0.1 s are six sub-steps each
    Box("Pond", {0, 0, Model().z + 4}, {1.4f, 0.01f, 6}, eng::layers::Walkable, "Water");
    for (int i = 0; i < 20; ++i) Frames(1, 0.1);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Dead);
    int crashes = 0;
    for (auto& l : eng::Log::Recent()) crashes += l.text == "Runner crashed into Pond";
    EXPECT_EQ(crashes, 1);
    // shielded, the same water is plain ground
    TearDown();
    SetUp();
    Start();
    TempData::IsInvincible = true;
    Box("Pond", {0, 0, Model().z + 4}, {1.4f, 0.01f, 6}, eng::layers::Walkable, "Water");
    for (int i = 0; i < 20; ++i) Frames(1, 0.1);
    EXPECT_NE(player->currentPlayerState, PlayerState::Dead);
}

}  // namespace
