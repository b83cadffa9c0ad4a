#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {
class InputFrames : public testsupport::EngineTest {};
}  // namespace

TEST_F(InputFrames, TouchPhasesOneEventPerFingerAFrame) {
    Input::FeedTouch(0, TouchPhase::Began, {100, 100});
    Input::FeedTouch(0, TouchPhase::Moved, {150, 100});
    Input::FeedTouch(0, TouchPhase::Ended, {200, 100});
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    for (TouchPhase p : expected) {
        Frames(1);
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, p);
    }
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{50, 0}));
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0) << "an ended touch is gone the frame after";
}

TEST_F(InputFrames, HeldTouchStandsStillAndQuickTapsCount) {
    Input::FeedTouch(3, TouchPhase::Began, {10, 10});
    Frames(2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Input::FeedTouch(3, TouchPhase::Ended, {10, 10});
    Frames(2);
    Input::FeedTouch(3, TouchPhase::Began, {12, 11});  // within the double-tap time and distance
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    Input::FeedTouch(3, TouchPhase::Ended, {12, 11});
    Frames(60);
    Input::FeedTouch(3, TouchPhase::Began, {12, 11});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputFrames, KeysHaveDownHeldAndUpEdges) {
    Input::FeedKey(KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::FeedKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // a press within one frame still shows its down and its up on separate frames
    Input::FeedKey(KeyCode::P, true);
    Input::FeedKey(KeyCode::P, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::P));
}

TEST_F(InputFrames, MouseButtonsPositionAndWheel) {
    Input::FeedMouseButton(1, true, {5, 6});
    Input::FeedWheel(-2);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MousePosition(), (Vector2{5, 6}));
    EXPECT_EQ(Input::MouseScrollDelta().y, -2);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::MouseScrollDelta().y, 0);
}

TEST(KeyNames, RoundTripThroughScriptNames) {
    for (const char* n : {"Escape", "P", "LeftArrow", "Space", "F5", "Alpha3", "Return"})
        EXPECT_EQ(KeyName(KeyFromName(n)), n);
    EXPECT_EQ(KeyFromName("p"), KeyCode::P);
    EXPECT_EQ(KeyFromName("Nope"), KeyCode::None);
}
