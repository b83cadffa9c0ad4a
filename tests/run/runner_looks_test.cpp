// The runner's coin burst in the main scene's run: it leaves from just above the model, turned
// with it, whatever lane the runner is in.
#include "run/player/PlayerController.h"
#include "run/run_fixture.h"

namespace {

using namespace runfixture;

TEST_F(RunTest, TheCoinBurstSitsJustAboveTheRunnerTurnedWithIt) {
    StartShieldedRun();
    PlayerController* p = PlayerController::Instance.Get();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->CoinParticles);
    for (int lane : {0, 1}) {
        SCOPED_TRACE(lane);
        if (lane) p->OnSwipeReceived(nullptr, SwipeDirection::Right);
        Frames(40);
        eng::GameObject* model = p->_playerObject.Get();
        ASSERT_NE(model, nullptr);
        const eng::Transform& burst = p->CoinParticles->transform();
        const eng::Vector3 want = model->transform().Position() + eng::Vector3{0, 0.05f, 0};
        EXPECT_NEAR(eng::Vector3::Distance(burst.Position(), want), 0, 1e-3f);
        const eng::Quaternion turned = eng::Quaternion::Euler(model->transform().EulerAngles() + eng::Vector3{320, 50, 180});
        EXPECT_NEAR(eng::Quaternion::Angle(burst.Rotation(), turned), 0, 0.5f);
    }
}

}  // namespace
