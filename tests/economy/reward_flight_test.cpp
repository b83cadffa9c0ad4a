// The reward flight's path and its styles.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/RewardCollection.h"
#include "platform/core/engine.h"
#include "platform/ui/RectTransform.h"
#include "support/engine_fixture.h"

using namespace Vantrel::GameEngine;

namespace {

// The path behaves as a quadratic curve whose control point is the midpoint moved by bend along D.
// With ends (0, 0) and (100, 0) and bend -300, the midpoint (50, 0) moves to C = (50, 300), and at
// u = 0.5 the point is C / 2 + end / 4 = (50, 150).
TEST(RewardPath, EndsAndBendsAsDrawn) {
    struct Case {
        eng::Vector2 s, e;
        float bend, u;
        eng::Vector2 expect;
    } cases[] = {
        {{0, 0}, {100, 0}, 0, 0.5f, {50, 0}},         // no bend: straight
        {{0, 0}, {100, 0}, -300, 0, {0, 0}},          // leaves from the start
        {{0, 0}, {100, 0}, -300, 1, {100, 0}},        // lands on the end
        {{0, 0}, {100, 0}, -300, 0.5f, {50, 150}},    // D = (0, -1); C = (50, 300)
        {{-200, 0}, {0, 0}, -300, 0.5f, {-100, 0}},   // an end at the origin: straight, no NaN
    };
    for (const Case& c : cases) {
        eng::Vector2 p = RewardCollection::PathPoint(c.s, c.e, c.bend, c.u);
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
        EXPECT_NEAR(p.x, c.expect.x, 1e-3) << c.u;
        EXPECT_NEAR(p.y, c.expect.y, 1e-3) << c.u;
    }
}

class RewardFlightTest : public testsupport::EngineTest {};

// The local template is separate from the styles stored on the component. Performing it copies its
// targets into the coin style, wakes the inactive object and starts the flight, while the gem
// style keeps its empty target.
TEST_F(RewardFlightTest, TemplatesWriteIntoTheirStyleAndTheFlightLandsOnce) {
    auto* go = eng::CreateGameObject("Flight");
    auto* c = go->AddComponent<RewardCollection>();
    c->_coinRewardTemplate.rewardAnimationObject = c;
    c->_gemRewardTemplate.rewardAnimationObject = c;
    auto* from = eng::CreateGameObject("From");
    eng::RectTransform::Of(from)->anchoredPosition = {100, 100};
    auto* to = eng::CreateGameObject("To");
    eng::RectTransform::Of(to)->anchoredPosition = {-400, 800};
    go->SetActive(false);

    RewardCollection::Template coin;
    coin.rewardAnimationObject = c;
    coin.startTarget = from;
    coin.endTarget = to;
    coin.speed = 0.5f;
    coin.PerformAnimation();
    EXPECT_TRUE(go->ActiveSelf());
    // The flight is still up after 29 frames and over after 31, so a speed of 0.5 acts as a
    // duration of about thirty frames, not as a velocity.
    Frames(29);
    EXPECT_TRUE(go->ActiveSelf());
    Frames(2);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(c->Landings(), 1);
    auto p = eng::RectTransform::Of(go)->anchoredPosition;
    EXPECT_NEAR(p.x, -400, 1e-3);
    EXPECT_NEAR(p.y, 800, 1e-3);
    EXPECT_NEAR(go->transform().LocalScale().x, 0.1f, 1e-5);
    EXPECT_EQ(c->_coinRewardTemplate.endTarget.Get(), to) << "the style keeps what the template wrote";
    EXPECT_EQ(c->_gemRewardTemplate.endTarget.Get(), nullptr);

    // A type outside the enum's styles must throw rather than write into some arbitrary style.
    RewardCollection::Template bad = coin;
    bad._type = static_cast<RewardCollection::TemplateType>(7);
    EXPECT_THROW(bad.PerformAnimation(), std::out_of_range);
}

}  // namespace
