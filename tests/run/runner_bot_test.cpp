// A seeded run steered by a small look-ahead bot for three minutes of play. The bot reads the
// track only through the game's own queries (the run controller's obstacle probe and the
// physics ray) and steers only through the runner's swipe input, as a player would. What the
// run ends with is kept in tests/run/fixtures/bot_run.json: a change that alters it must either
// reproduce it or explain the new figures (run with LR_UPDATE_FIXTURES=1 to rewrite it).
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "foundation/RemoteConfiguration.h"
#include "platform/physics/physics.h"
#include "run/TutorialManager.h"
#include "run/player/PlayerController.h"
#include "run/player/PlayerMovement.h"
#include "run/run_fixture.h"


namespace {

using namespace runfixture;

class Bot {
public:
    Bot(GameManager& gm, PlayerController& p) : gm_(gm), p_(p) {}

    void Step() {
        if (p_.currentPlayerState == PlayerState::Dead || !p_.Movement()) return;
        PlayerMovement& m = *p_.Movement();
        const eng::Vector3 at = p_.ModelPosition();
        const float lane = m.m_TargetTilt;
        const float speed = static_cast<float>(TempData::PlayerRunSpeed) * 40;  // units a second
        const float look = 6 + speed * 0.9f;
        const Threat here = Scan(lane, at.z, 0.5f, look);
        if (!here.any) return;
        if (std::fabs(m.m_tilt - m.m_TargetTilt) > 0.15f) return;  // a lane change under way
        // a free lane beside is the safest way round
        float best = 0;
        bool found = false;
        for (float side : {-1.5f, 1.5f}) {
            const float to = lane + side;
            if (to < -1.6f || to > 1.6f) continue;
            const Threat t = Scan(to, at.z, -1.0f, look + 6);
            if (!t.any && (!found || std::fabs(to) < std::fabs(lane + best))) {
                best = side;
                found = true;
            }
        }
        if (found && here.at < look) {
            Swipe(best < 0 ? SwipeDirection::Left : SwipeDirection::Right);
            return;
        }
        // no way round: over or under
        const bool grounded = p_.IsOnGround();
        if (here.lowOnly && grounded && here.at < 1.2f + speed * 0.25f) Swipe(SwipeDirection::Up);
        else if (here.highOnly && m.m_PlayerSlide <= 0.2f && here.at < 1.5f + speed * 0.2f) Swipe(SwipeDirection::Down);
    }

private:
    struct Threat {
        bool any = false, lowOnly = false, highOnly = false, water = false;
        float at = 1e9f;
    };
    bool Blocks(eng::Vector3 point) {
        eng::Transform* t = gm_.CheckIfCollides(point);
        return t && t->gameObject()->Tag() != "Spring";
    }
    bool Water(eng::Vector3 point) {
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast({point.x, 3, point.z}, eng::Vector3::Down(), hit, 10, eng::LayerMask::AllExcept({18})))
            return true;  // no ground at all: a gap
        return hit.gameObject() && hit.gameObject()->Tag() == "Water";
    }
    Threat Scan(float lane, float z, float from, float to) {
        Threat t;
        for (float d = from; d <= to; d += 0.5f) {
            const bool low = Blocks({lane, 0.35f, z + d}), high = Blocks({lane, 1.6f, z + d});
            const bool wet = Water({lane, 0, z + d});
            if (low || high || wet) {
                t.any = true;
                t.at = d;
                t.water = wet;
                t.lowOnly = low && !high && !wet;
                t.highOnly = high && !low && !wet;
                return t;
            }
        }
        return t;
    }
    void Swipe(SwipeDirection d) { p_.OnSwipeReceived(nullptr, d); }
    GameManager& gm_;
    PlayerController& p_;
};

class BotRun : public RunTest {
protected:
    uint32_t Seed() const override { return 9; }
};

TEST_F(BotRun, ALookAheadBotSurvivesThreeMinutesAndTheRunMatchesItsFixture) {
    TutorialManager::SetCompletedTutorial(true);
    TutorialManager::UnlockControls();
    TempData::CoinSprintValue = 1 << 30;
    gm->StartNewGame();
    TempData::GameState = GameState::Playing;
    PlayerController* p = gm->m_GamePlayer.Get();
    ASSERT_NE(p, nullptr);
    Bot bot(*gm, *p);
    int frames = 0;
    for (; frames < 60 * 180; ++frames) {
        bot.Step();
        Frames(1);
        if (p->currentPlayerState == PlayerState::Dead) break;
    }
    EXPECT_EQ(frames, 60 * 180) << "the bot crashed after " << frames / 60.0f << " s at " << TempData::DistanceThisRun
                                << " m (lane " << p->Lane << ")";
    nlohmann::ordered_json run;
    run["seconds"] = frames / 60;
    run["distance"] = TempData::DistanceThisRun;
    run["coins"] = TempData::CoinsCollectedOnRun;
    run["score"] = static_cast<long long>(TempData::ScoreThisRun);
    run["lane"] = p->Lane;
    run["runner"] = p->currentPlayerState == PlayerState::Dead ? "Dead" : "Running";
    const std::string path = std::string(LR_RESOURCES_DIR) + "/../tests/run/fixtures/bot_run.json";
    if (std::getenv("LR_UPDATE_FIXTURES")) {
        std::ofstream(path) << run.dump(2) << "\n";
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "no fixture at " << path << " (LR_UPDATE_FIXTURES=1 writes it)";
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(nlohmann::ordered_json::parse(ss.str()), run) << run.dump(2);
}

}  // namespace
