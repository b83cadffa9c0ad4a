/*
 * Raw input events are fed in as a platform would send them, and the tests check what a game sees
 * frame by frame. Fed events wait in a queue, and each frame takes from its front only as much as
 * can be shown without hiding a step. A finger's phases, or a key's press and release, therefore
 * land on separate frames even when they arrive together. Every test feeds first, then calls
 * Frames, and only then reads the state.
 */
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
    // The delta is the step since the previous event, 150 to 200, not the distance from where the
    // touch began.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{50, 0}));
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0) << "an ended touch is gone the frame after";
}

TEST_F(InputFrames, AFingersMovesWithinAFrameFoldIntoOneMoveToTheLastPosition) {
    Input::FeedTouch(0, TouchPhase::Began, {100, 100});
    Frames(1);
    // a fast mouse: forty reports within one frame
    for (int i = 1; i <= 40; ++i) Input::FeedTouch(0, TouchPhase::Moved, {100.0f + 5 * i, 100.0f + i});
    // The fortieth move also ended at (300, 140), so the end adds no movement. The moves run from
    // (100, 100) to there, which gives the summed delta of (200, 40).
    Input::FeedTouch(0, TouchPhase::Ended, {300, 140});
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{300, 140}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{200, 40})) << "the moves' deltas summed";
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "the end keeps a frame of its own";
}

TEST_F(InputFrames, WhatWaitsForTheNextFrameHoldsBackWhatCameAfterIt) {
    // a tap's end waits, and the key pressed after the tap waits behind it, so order holds
    Input::FeedTouch(0, TouchPhase::Began, {10, 10});
    Input::FeedTouch(0, TouchPhase::Ended, {10, 10});
    // A different device from the touch, yet still held back: the queue is one for all input, and
    // nothing overtakes an event that is waiting.
    Input::FeedKey(KeyCode::Minus, true);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetKey(KeyCode::Minus));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Minus));
    // a long backlog drains one step a frame, in order, and then the queue is empty
    for (int i = 0; i < 1000; ++i) {
        Input::FeedKey(KeyCode::Period, true);
        Input::FeedKey(KeyCode::Period, false);
    }
    // The 2000 queued events need 2000 frames, a press and a release in turn. The extra frame
    // after the loop must show no new press, which proves nothing was left behind or repeated.
    for (int i = 0; i < 1000; ++i) {
        Frames(1);
        ASSERT_TRUE(Input::GetKeyDown(KeyCode::Period)) << i;
        Frames(1);
        ASSERT_TRUE(Input::GetKeyUp(KeyCode::Period)) << i;
    }
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Period));
}

TEST_F(InputFrames, HeldTouchStandsStillAndQuickTapsCount) {
    Input::FeedTouch(3, TouchPhase::Began, {10, 10});
    // The first frame shows Began, and the second, with no new event, turns the held touch
    // Stationary.
    Frames(2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // GetTouch takes a position in the current list of touches, not a finger id: finger 3 is the
    // only touch and so sits at index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Input::FeedTouch(3, TouchPhase::Ended, {10, 10});
    // One frame shows the end and the next drops the touch, so the following Began starts a new
    // one. The gap is still short enough to count as a second tap.
    Frames(2);
    Input::FeedTouch(3, TouchPhase::Began, {12, 11});  // within the double-tap time and distance
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    Input::FeedTouch(3, TouchPhase::Ended, {12, 11});
    // After this long a pause the same finger at the same place starts again from a tap count of
    // 1.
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
    // The down edge lasts one frame, while GetKey stays true until the release is shown.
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
    // A button event carries a position too and moves the pointer there without a separate move
    // event.
    Input::FeedMouseButton(1, true, {5, 6});
    Input::FeedWheel(-2);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MousePosition(), (Vector2{5, 6}));
    EXPECT_EQ(Input::MouseScrollDelta().y, -2);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton(1));
    // Wheel movement belongs to the frame that took it and returns to zero in the next, while the
    // button stays held until a release is fed.
    EXPECT_EQ(Input::MouseScrollDelta().y, 0);
}

TEST(KeyNames, RoundTripThroughScriptNames) {
    // Going from name to key and back must give the same spelling, so a name that KeyFromName
    // doesn't know, or one KeyName spells differently, fails here.
    for (const char* n : {"Escape", "P", "LeftArrow", "Space", "F5", "Alpha3", "Return", "Minus", "Equals", "Comma",
                          "Period", "LeftBracket", "RightBracket", "LeftCommand", "RightCommand", "KeypadEnter"})
        EXPECT_EQ(KeyName(KeyFromName(n)), n);
    EXPECT_EQ(KeyFromName("p"), KeyCode::P);
    // the editor reads these as their characters
    EXPECT_EQ(static_cast<char>(KeyFromName("Minus")), '-');
    EXPECT_EQ(static_cast<char>(KeyFromName("RightBracket")), ']');
    // An unknown name gives None, so callers can tell a misspelt key from a real one.
    EXPECT_EQ(KeyFromName("Nope"), KeyCode::None);
}
