/*
 * Checks tweens, which take an object's position or scale to a target over a set time as frames
 * pass. A tween starts from the value the object has at that moment; position and scale run side
 * by side, and a new scale tween takes the place of the old one. Expected values are the start
 * plus the eased share of the distance, at 60 frames to the second.
 */
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Tween.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class TweenTest : public testsupport::EngineTest {};

// A plain TEST, as EaseValue is called here without an engine. Symmetry means that the values at t
// and 1 - t add up to 1.
TEST(TweenEase, InOutStartsAndEndsAtRestAndIsSymmetric) {
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOut, 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOut, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOut, 1), 1);
    EXPECT_NEAR(EaseValue(Ease::InOut, 0.25f) + EaseValue(Ease::InOut, 0.75f), 1.0f, 1e-6);
    EXPECT_LT(EaseValue(Ease::InOut, 0.1f), 0.1f);  // slow start
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOut, 2.0f), 1.0f);  // clamped
}

TEST_F(TweenTest, PositionReachesTargetAtDurationAndHalfwayAtHalfTime) {
    auto* go = CreateGameObject("Mover");
    go->transform().SetPosition({0, 0, 0});
    TweenPosition(go, {10, 0, -4}, 1.0f);
    // At half time the eased share is 0.5 for InOut as for Linear, so x is 5 of 10 and z is -2 of
    // -4.
    Frames(30);  // half a second
    EXPECT_NEAR(go->transform().Position().x, 5.0f, 1e-3);
    EXPECT_NEAR(go->transform().Position().z, -2.0f, 1e-3);
    EXPECT_TRUE(IsTweening(go));
    Frames(30);
    EXPECT_NEAR(go->transform().Position().x, 10.0f, 1e-4);
    EXPECT_FALSE(IsTweening(go));
    Frames(5);  // stays at the target once done
    EXPECT_NEAR(go->transform().Position().x, 10.0f, 1e-4);
}

TEST_F(TweenTest, SpacesMoveTheirOwnValue) {
    auto* parent = CreateGameObject("Parent");
    // The offset parent tells the spaces apart: local x = 1 is world x = 101.
    parent->transform().SetPosition({100, 0, 0});
    auto* child = CreateGameObject("Child", &parent->transform());
    TweenPosition(child, {1, 2, 3}, 0.5f, Ease::Linear, TweenSpace::Local);
    auto* element = CreateGameObject("Element", &parent->transform());
    TweenPosition(element, {40, -20, 0}, 0.5f, Ease::Linear, TweenSpace::Anchored);
    Frames(30);
    EXPECT_NEAR(child->transform().LocalPosition().y, 2.0f, 1e-4);
    EXPECT_NEAR(child->transform().Position().x, 101.0f, 1e-3);
    EXPECT_NEAR(RectTransform::Of(element)->anchoredPosition.x, 40.0f, 1e-4);
    EXPECT_NEAR(RectTransform::Of(element)->anchoredPosition.y, -20.0f, 1e-4);
}

TEST_F(TweenTest, ScaleAndPositionRunTogetherAndANewTweenStartsFromWhereItStands) {
    auto* go = CreateGameObject("Pulse");
    TweenScale(go, {3, 3, 3}, 1.0f, Ease::Linear);
    TweenPosition(go, {0, 8, 0}, 1.0f, Ease::Linear);
    Frames(30);
    EXPECT_NEAR(go->transform().LocalScale().x, 2.0f, 1e-3);
    // Scale has gone from 1 to 2 by now. The new tween covers 2 to 1, so 15 frames later it stands
    // at 1.5, while position has run for 0.75 s: 0.75 * 8 = 6.
    TweenScale(go, {1, 1, 1}, 0.5f, Ease::Linear);  // replaces the running scale tween
    Frames(15);
    EXPECT_NEAR(go->transform().LocalScale().x, 1.5f, 1e-3);
    EXPECT_NEAR(go->transform().Position().y, 6.0f, 1e-3);  // the position tween went on
}

TEST_F(TweenTest, CompletionRunsOnceAndMayChainTheNextTween) {
    auto* go = CreateGameObject("Chain");
    int done = 0;
    // The callback starts a tween on the same object, so the tween code has to allow that while it
    // finishes the old one. The locals are captured by reference, and the 60 frames cover both
    // 0.25 s tweens before they go out of scope.
    TweenPosition(go, {1, 0, 0}, 0.25f, Ease::InOut, TweenSpace::World, [&] {
        ++done;
        TweenPosition(go, {1, 5, 0}, 0.25f, Ease::InOut, TweenSpace::World, [&] { done += 10; });
    });
    Frames(60);
    EXPECT_EQ(done, 11);
    EXPECT_NEAR(go->transform().Position().y, 5.0f, 1e-4);
}

TEST_F(TweenTest, ZeroDurationJumpsAndStopLeavesTheObjectWhereItIs) {
    auto* go = CreateGameObject("Snap");
    bool done = false;
    // The target is set and the callback runs inside this call; no frame passes before the checks.
    TweenScale(go, {2, 2, 2}, 0, Ease::InOut, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(go->transform().LocalScale().y, 2.0f);

    bool called = false;
    TweenPosition(go, {9, 0, 0}, 1.0f, Ease::Linear, TweenSpace::World, [&] { called = true; });
    Frames(30);
    // Stopped halfway through 9 units, x stays at 4.5, and the completion callback is dropped.
    StopTweens(go);
    Frames(60);
    EXPECT_NEAR(go->transform().Position().x, 4.5f, 1e-3);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, WaitsWhileInactive) {
    auto* go = CreateGameObject("Sleeper");
    TweenPosition(go, {6, 0, 0}, 1.0f, Ease::Linear);
    Frames(30);
    // Inactive frames do not count towards the duration; the single frame after waking adds 6 / 60
    // = 0.1.
    go->SetActive(false);
    Frames(60);
    go->SetActive(true);
    Frames(1);
    EXPECT_NEAR(go->transform().Position().x, 3.0f + 0.1f, 1e-3);
}

TEST_F(TweenTest, RunningTweensAllocateNothingPerFrameAfterWarmUp) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 20; ++i) objects.push_back(CreateGameObject("T" + std::to_string(i)));
    auto restart = [&] {
        for (auto* go : objects) {
            TweenPosition(go, {float(objects.size()), 1, 0}, 2.0f, Ease::InOut, TweenSpace::Anchored);
            TweenScale(go, {2, 2, 2}, 2.0f);
        }
    };
    // Starting tweens and the first frames may allocate, so they come before the scope begins
    // counting. The tweens last 120 frames, so the 200 counted ones include their end.
    restart();
    Frames(5);
    testsupport::AllocationScope scope;
    Frames(200);  // past the end: finishing allocates nothing either
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
