// Touches into swipes and taps, the follow camera, and the runner's clips.
#include "foundation/DrawingSettings.h"
#include "platform/device/screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "run/runner_fixture.h"

namespace {

using namespace runnerfixture;

class InputTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        input->TouchSwipe.Add([this](InputManager*, SwipeDirection d) { swipes.push_back(d); });
        input->TouchTap.Add([this](InputManager*, const eng::Touch&) { ++taps; });
        input->TouchDoubleTap.Add([this](InputManager*, const eng::Touch&) { ++doubleTaps; });
    }
    // began, three moves, ended: one event a frame, as a finger gives them
    void Drag(eng::Vector2 from, eng::Vector2 by) {
        eng::Input::FeedTouch(0, eng::TouchPhase::Began, from);
        Frames(1);
        for (int i = 1; i <= 3; ++i) {
            eng::Input::FeedTouch(0, eng::TouchPhase::Moved, from + by * (i / 3.0f));
            Frames(1);
        }
        eng::Input::FeedTouch(0, eng::TouchPhase::Ended, from + by);
        Frames(1);
    }
    std::vector<SwipeDirection> swipes;
    int taps = 0, doubleTaps = 0;
};

TEST_F(InputTest, DetectSwipeOnWholePixelsAgainstTheThresholds) {
    struct Case {
        eng::Vector2 v;
        SwipeDirection want;
    };
    const Case cases[] = {{{25, 24}, SwipeDirection::Right}, {{24, 24}, SwipeDirection::Up},
                          {{20, 5}, SwipeDirection::None},   {{-21.9f, 3}, SwipeDirection::Left},
                          {{0, -20.9f}, SwipeDirection::None}, {{2, -21}, SwipeDirection::Down}};
    for (const Case& c : cases) EXPECT_EQ(input->DetectSwipe(c.v), c.want) << c.v.x << "," << c.v.y;
}

TEST_F(InputTest, ThresholdsScaleOnScreensBelow960PixelsHigh) {
    const int w = eng::Screen::Width(), h0 = eng::Screen::Height();
    for (auto [h, x, y] : {std::tuple{800, 25.0f, 50.0f / 3}, std::tuple{1920, 20.0f, 20.0f}}) {
        SCOPED_TRACE(h);
        eng::Screen::SetSize(h / 2, h);
        DrawingSettings::DetectDimensions(h / 2, h);
        auto* m = eng::CreateGameObject("Other")->AddComponent<InputManager>();
        Frames(1);
        EXPECT_NEAR(m->MinXSwipeDelta, x, 1e-4f);
        EXPECT_NEAR(m->MinYSwipeDelta, y, 1e-4f);
    }
    eng::Screen::SetSize(w, h0);
    DrawingSettings::DetectDimensions(w, h0);
}

TEST_F(InputTest, OneSwipePerTouchTapsAndDoubleTaps) {
    const eng::Vector2 mid{eng::Screen::Width() / 2.0f, eng::Screen::Height() / 2.0f};
    Drag(mid, {300, 20});
    Drag(mid, {10, -300});
    Drag(mid, {-150, 150});  // as wide as tall: vertical
    EXPECT_EQ(swipes, (std::vector{SwipeDirection::Right, SwipeDirection::Down, SwipeDirection::Up}));
    EXPECT_EQ(taps, 0);
    // two short touches 0.1 s apart: two taps, the second also a double tap
    Drag(mid, {2, 1});
    Frames(3);
    Drag(mid, {1, 2});
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(doubleTaps, 1);
    Frames(30);
    Drag(mid, {1, 1});
    EXPECT_EQ(doubleTaps, 1) << "taps more than 0.3 s apart";
}

TEST_F(InputTest, ASwipeThatBeginsOnAButtonDoesNotSteer) {
    auto* canvasGo = eng::CreateGameObject("Canvas");
    canvasGo->AddComponent<eng::Canvas>();
    auto* pause = eng::CreateGameObject("Pause", &canvasGo->transform());
    auto* r = eng::RectTransform::Of(pause);
    r->anchoredPosition = {0, 0};
    r->sizeDelta = {200, 200};
    int presses = 0;
    pause->AddComponent<eng::Button>()->onClick.AddListener([&] { ++presses; });
    Start();
    const eng::Vector2 mid{eng::Screen::Width() / 2.0f, eng::Screen::Height() / 2.0f};
    Drag(mid, {200, 0});
    EXPECT_TRUE(swipes.empty());
    EXPECT_FLOAT_EQ(player->Lane, 0);
    // the same swipe beside the button steers
    Drag(mid + eng::Vector2{0, -300}, {200, 0});
    EXPECT_EQ(swipes, std::vector{SwipeDirection::Right});
    EXPECT_FLOAT_EQ(player->Lane, 1.5f);
    // a short touch on it is the button's press, not a tap for the runner
    Drag(mid, {1, 0});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(taps, 0);
}

// ------------------------------------------------------------------ camera

TEST_F(RunnerTest, CameraIgnoresJumpsFollowsFallsAndEasesTheBoostOffset) {
    GameCamera cam;
    eng::GameObject* runner = eng::CreateGameObject("R");
    cam.CreateNewCameraTarget(runner->transform());
    auto step = [&](float y, bool grounded, int n = 1) {
        for (int i = 0; i < n; ++i) cam.UpdatePosition({0, y, 10}, eng::Quaternion::Identity(), grounded, 1 / 60.0f, nullptr);
        return cam.cameraTran()->Position();
    };
    step(0, true, 120);
    const float flat = step(0, true).y;
    EXPECT_NEAR(flat, 1, 1e-3f);
    // a jump from flat ground: the target keeps its height
    cam.jumpUp = true;
    for (float y : {0.3f, 0.8f, 1.0f, 0.6f, 0.1f}) EXPECT_NEAR(step(y, false).y, flat, 1e-3f);
    // stepping down off a raised top: the fast rate
    step(2, true, 240);
    const float before = step(2, true).y;
    const float fastStep = before - step(0.5f, false).y;
    step(2, true, 240);
    cam.jumpUp = false;
    const float slowStep = step(0.5f, true).y;
    EXPECT_NEAR(fastStep / (before - slowStep), 1 / 0.6f, 0.02f);
    // the boost offset: 0.8 forward while over 2 s are left, easing to nothing at 1.5
    for (auto [t, dz] : {std::pair{5.0f, 0.8f}, {1.75f, 0.4f}, {1.5f, 0.0f}}) {
        TempData::SuperBoostTime = t;
        EXPECT_NEAR(step(0, true).z - 10, 0.4f + dz, 1e-4f) << t;
    }
    TempData::SuperBoostTime = 0;
}

TEST_F(RunnerTest, FollowRigSettlesBehindTheTargetAndNeverFartherThanItsMaximum) {
    Start();
    follow->TargetDistance = 40;
    float farthest = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        follow->TargetDistance = 40;  // the runner asks for 4 each frame; here more
        eng::Transform* t = player->gameCamera->cameraTran();
        eng::Vector3 d = t->Position() - follow->transform().Position();
        farthest = std::max(farthest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    EXPECT_LE(farthest, 4 + 1e-3f);
    EXPECT_NEAR(farthest, 4, 0.01f);
    // behind (smaller z) and 0.89 above the target, looking at it
    eng::Transform* t = player->gameCamera->cameraTran();
    EXPECT_LT(follow->transform().Position().z, t->Position().z);
    EXPECT_NEAR(follow->transform().Position().y - t->Position().y, 0.89f, 1e-3f);
    eng::Vector3 look = t->Position() - follow->transform().Position();
    EXPECT_GT(eng::Vector3::Dot(follow->transform().Forward(), look * (1 / look.Magnitude())), 0.999f);
    // the target gone (run over), the camera stays where it is
    player->RemovePlayer();
    Frames(1);
    const eng::Vector3 at = follow->transform().Position();
    Frames(10);
    EXPECT_EQ(follow->transform().Position(), at);
}

// ------------------------------------------------------------------ clips

TEST_F(RunnerTest, ClipsFollowTheRunnersActions) {
    Start();
    PlayerAnimation& a = *player->Animation();
    // a stumble in the air keeps its state until grounded and the clip is over
    Swipe(SwipeDirection::Up);
    Frames(3);
    player->Stumble();
    EXPECT_EQ(a.m_playerAnimationState, AnimationState::STUMBLE);
    ASSERT_TRUE(RunUntil([&] { return !player->IsOnGround(); }, 0.5f));
    Frames(20);
    EXPECT_EQ(a.m_playerAnimationState, AnimationState::STUMBLE) << "still in the air";
    RunUntil([&] { return player->IsOnGround() && !a.IsPlaying(PlayerAnimation::STUMBLE); }, 2);
    Frames(1);
    EXPECT_EQ(a.m_playerAnimationState, AnimationState::RUNNING);
    EXPECT_TRUE(a.IsPlaying(PlayerAnimation::RUN));
    // the run clip's speed is the run speed plus 0.6
    TempData::PlayerRunSpeed = 0.3f;
    a.UpdateAnimationSpeeds(1);
    EXPECT_NEAR(player->_playerObject->GetComponent<eng::Animation>()->State("run")->speed, 0.9f, 1e-5f);
    // a belly slide is always "slide2"; any crash is "crash1"
    for (int i = 0; i < 5; ++i) {
        a.Slide(true);
        EXPECT_TRUE(a.IsPlaying(PlayerAnimation::SLIDE2));
    }
    a.PlayDeathAnim();
    EXPECT_TRUE(a.IsPlaying(PlayerAnimation::HIT));
    EXPECT_EQ(a.m_playerAnimationState, AnimationState::HIT);
}

}  // namespace
