#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/studio/MWScrollPage.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"

using eng::TouchPhase;

namespace {

// An orthographic camera looking along +z at a 540 x 960 screen: 96 pixels to a unit, the
// screen centre on the world origin. Five pages 1.5 apart; the draggable region stands still
// behind them.
class ScrollPageTest : public testsupport::EngineTest {
protected:
    static constexpr float kPixelsPerUnit = 96;
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::SetSize(540, 960);
        auto* cam = eng::CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<eng::Camera>();
        c->orthographic = true;
        c->orthographicSize = 5;
        cam->transform().SetPosition({0, 0, -10});
        auto* region = eng::CreateGameObject("Region");
        region->transform().SetPosition({0, 0, 5});
        auto* regionBox = region->AddComponent<eng::BoxCollider>(eng::Vector3{}, eng::Vector3{40, 10, 1});
        auto* layer = eng::CreateGameObject("Scroller");
        for (int i = 0; i < 5; ++i) {
            auto* page = eng::CreateGameObject("Page" + std::to_string(i), &layer->transform());
            page->AddComponent<eng::BoxCollider>(eng::Vector3{}, eng::Vector3{1, 1, 1});
        }
        scroller = layer->AddComponent<MWScrollPage>();
        for (eng::Transform* t : layer->transform().Children()) scroller->selectableObjects.push_back(t);
        scroller->draggableRegion = regionBox;
        scroller->objSpacing = 1.5f;
        scroller->nearestObjectChanged.AddListener([this](eng::Transform*, int i) { nearest.push_back(i); });
        scroller->objectSelected.AddListener([this](eng::Transform*, int i) { selected.push_back(i); });
        nearest.reserve(64);  // the listeners' own records allocate nothing in the frame tests
        selected.reserve(64);
        Frames(15);  // past the first 0.2 s after enabling
    }
    static eng::Vector2 Screen(float worldX, float worldY = 0) {
        return {270 + worldX * kPixelsPerUnit, 480 + worldY * kPixelsPerUnit};
    }
    void Touch(TouchPhase phase, eng::Vector2 p) {
        eng::Input::FeedTouch(0, phase, p);
        Frames(1);
    }
    // Presses at `from`, moves in equal steps (one a frame) by `units`, then lets go.
    void Drag(float fromX, float units, int steps) {
        Touch(TouchPhase::Began, Screen(fromX));
        for (int i = 1; i <= steps; ++i) Touch(TouchPhase::Moved, Screen(fromX + units * i / steps));
        Touch(TouchPhase::Ended, Screen(fromX + units));
        Frames(1);  // the frame without a touch ends it
    }
    float X() const { return scroller->LayerX(); }

    MWScrollPage* scroller = nullptr;
    std::vector<int> nearest, selected;
};

TEST_F(ScrollPageTest, SetUpLaysOutThePagesAndTheirBounds) {
    EXPECT_FLOAT_EQ(scroller->selectableObjects[3]->LocalPosition().x, 4.5f);
    EXPECT_FLOAT_EQ(scroller->minManualScrollPoint, 0);
    EXPECT_FLOAT_EQ(scroller->maxManualScrollPoint, -6);
    EXPECT_FLOAT_EQ(scroller->minScrollPoint, 2);
    EXPECT_FLOAT_EQ(scroller->maxScrollPoint, -8);
}

TEST_F(ScrollPageTest, ASmallQuickDragIsATapOnThePageUnderIt) {
    Drag(1.5f, 0.05f, 3);
    EXPECT_EQ(selected, std::vector<int>{1});
    EXPECT_FLOAT_EQ(X(), 0);

    selected.clear();
    Drag(1.5f, -0.1f, 3);  // a tenth of a unit scrolls instead
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(scroller->autoScrollActive || scroller->animateTimePlayed <= scroller->animationTime);
}

TEST_F(ScrollPageTest, ATouchOffTheRegionIsIgnored) {
    Drag(0, -2, 4);
    Touch(TouchPhase::Began, Screen(0, 10));  // above the region (and the screen)
    Touch(TouchPhase::Moved, Screen(-2, 10));
    EXPECT_FALSE(scroller->touchAccepted);
}

TEST_F(ScrollPageTest, DraggingPastTheFirstPageTakesHalfTheExcessBack) {
    Touch(TouchPhase::Began, Screen(-1));
    Touch(TouchPhase::Moved, Screen(0));
    Touch(TouchPhase::Moved, Screen(2));  // 3 units to the right of where it began
    EXPECT_NEAR(X(), 1.5f, 1e-3);
}

TEST_F(ScrollPageTest, AFlingCoastsSlowsAndSnapsToTheNearestPageAlongAQuarterSine) {
    scroller->swipeResistance = 0.6f;  // 0.01 a frame at 60 frames a second
    Touch(TouchPhase::Began, Screen(1));
    for (int i = 1; i <= 4; ++i) Touch(TouchPhase::Moved, Screen(1 - 0.1f * i));
    Touch(TouchPhase::Ended, Screen(0.5f));
    Frames(1);
    ASSERT_TRUE(scroller->autoScrollActive);
    float speed = scroller->lastSwipeSpeed;
    EXPECT_NEAR(speed, -0.1f + 0.01f, 1e-3);  // one frame of coasting so far
    // The speed loses 0.01 a frame; the frame it reaches 0.02 ends the coasting.
    int coasting = 0;
    while (scroller->autoScrollActive && coasting < 100) {
        Frames(1);
        ++coasting;
    }
    EXPECT_GE(coasting, 7);  // 0.09 down to 0.02, give or take the rounding of a frame's 0.01
    EXPECT_LE(coasting, 8);
    EXPECT_LE(std::fabs(scroller->lastSwipeSpeed), 0.02f + 1e-6f);
    const float origin = scroller->animationOriginXPosition;
    EXPECT_NEAR(origin, X(), 1e-5);
    EXPECT_FLOAT_EQ(scroller->targetXPosition, -1.5f);
    Frames(15);
    EXPECT_NEAR(X(), origin + std::sin(0.25 * std::numbers::pi) * (-1.5f - origin), 2e-3);
    Frames(16);
    EXPECT_FLOAT_EQ(X(), -1.5f);
    EXPECT_EQ(nearest.back(), 1);
}

TEST_F(ScrollPageTest, MoveToIndexJumpsOrAnimates) {
    scroller->MoveToIndex(3, false);
    EXPECT_FLOAT_EQ(X(), -4.5f);
    Frames(1);
    EXPECT_EQ(nearest, std::vector<int>{3});
    scroller->MoveToIndex(1, true);
    Frames(15);
    EXPECT_NEAR(X(), -4.5f + std::sin(0.25 * std::numbers::pi) * 3.0f, 2e-3);
    Frames(20);
    EXPECT_FLOAT_EQ(X(), -1.5f);
    scroller->MoveToIndex(9, false);  // no such page: nothing moves
    EXPECT_FLOAT_EQ(X(), -1.5f);
}

TEST_F(ScrollPageTest, TouchesWaitAFifthOfASecondAfterEnabling) {
    scroller->SetEnabled(false);
    scroller->SetEnabled(true);
    Drag(1.5f, 0.02f, 2);  // within 0.2 s: not seen
    EXPECT_TRUE(selected.empty());
    Frames(12);
    Drag(1.5f, 0.02f, 2);
    EXPECT_EQ(selected, std::vector<int>{1});
}

TEST_F(ScrollPageTest, DraggingAndCoastingAllocateNothingPerFrame) {
    Drag(0, -1, 4);  // warm-up
    Frames(60);
    Touch(TouchPhase::Began, Screen(0));
    testsupport::AllocationScope scope;
    for (int i = 1; i <= 30; ++i) Touch(TouchPhase::Moved, Screen(-0.05f * i));
    Touch(TouchPhase::Ended, Screen(-1.5f));
    Frames(120);
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
