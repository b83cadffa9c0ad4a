// A seeded run steered by a small look-ahead bot for three minutes of play. The bot reads the
// track only through the game's own queries (the run controller's obstacle probe and the
// physics ray) and steers only with touches, the swipes and taps a script gives, through the
// input manager a player's finger reaches. On the way it meets what a real run meets: a super
// boost at the start, coin sprints, a rainbow shield from a double tap and a revive. What the
// run ends with is kept in tests/run/fixtures/bot_run.json: a change that alters it must either
// reproduce it or explain the new figures (run with LR_UPDATE_FIXTURES=1 to rewrite it).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "platform/device/screen.h"
#include "platform/host/host_script.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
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
        if (std::getenv("BOT_TRACE"))
            fprintf(stderr, "z %.1f lane %.1f tilt %.2f threat at %.1f low %d high %d water %d ground %d\n", at.z, lane,
                    m.m_tilt, here.at, here.lowOnly, here.highOnly, here.water, p_.IsOnGround());
        // during a lane change only a jump or a slide is left to decide
        const bool changing = std::fabs(m.m_tilt - m.m_TargetTilt) > 0.15f;
        // the lane beside that stays free the longest is the way round, if it stays free past
        // this lane's obstacle
        float best = 0, bestAt = here.at + 3;
        bool found = false;
        for (float side : {-1.5f, 1.5f}) {
            if (changing) break;
            const float to = lane + side;
            if (to < -1.6f || to > 1.6f) continue;
            const Threat t = Scan(to, at.z, -1.0f, look + 6, true);
            float free = t.any ? t.at : 1e9f;
            // the same wide obstacle across both lanes: the lane beyond may be the way round
            const float beyond = to + side;
            if (t.any && std::fabs(t.at - here.at) < 2 && beyond > -1.6f && beyond < 1.6f) {
                const Threat b = Scan(beyond, at.z, -1.0f, look + 6, true);
                free = std::max(free, b.any ? b.at - 0.01f : 1e9f - 1);
            }
            if (std::getenv("BOT_TRACE"))
                fprintf(stderr, "   lane %.1f: at %.1f low %d high %d water %d\n", to, t.at, t.lowOnly, t.highOnly, t.water);
            if (free > bestAt || (free == bestAt && found && std::fabs(to) < std::fabs(lane + best))) {
                best = side;
                bestAt = free;
                found = true;
            }
        }
        if (found && here.at < look && !(here.lowOnly || here.highOnly) ) {
            Swipe(best < 0 ? SwipeDirection::Left : SwipeDirection::Right);
            return;
        }
        if (found && here.at < look && bestAt > 1e8f) {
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
    // the runner's own forward ray from a lane at a height, with one of its masks
    float Ray(float lane, float y, float z, eng::LayerMask mask) {
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast({lane, y, z}, eng::Vector3::Forward(), hit, 200, mask)) return 1e9f;
        if (hit.gameObject() && hit.gameObject()->Tag() == "Spring") return 1e9f;
        return hit.distance;
    }
    bool Water(eng::Vector3 point) {
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast({point.x, 3, point.z}, eng::Vector3::Down(), hit, 10, PlayerController::m_ShadowCollisionMask))
            return true;  // no ground at all: a gap
        return hit.gameObject() && hit.gameObject()->Tag() == "Water";
    }
    // The first obstacle of a lane; with passable, jumps and slides are looked past, for the
    // first one that must be steered round.
    Threat Scan(float lane, float z, float from, float to, bool passable) {
        for (int k = 0; k < 4; ++k) {
            Threat t = Scan(lane, z, from, to);
            // one too near to get over or under after the lane change counts as a blocker
            if (!passable || !t.any || !(t.lowOnly || t.highOnly) || t.at < 8) return t;
            from = t.at + 3;
            if (from > to) return {};
        }
        return {};
    }
    Threat Scan(float lane, float z, float from, float to) {
        Threat t;
        const float start = z + from;
        const float run = Ray(lane, 0.1f, start, PlayerController::m_ForwardCollisionMask);
        float wetAt = 1e9f;
        for (float d = 0; d <= to - from; d += 0.5f)
            if (Water({lane, 0, start + d})) {
                wetAt = d;
                break;
            }
        const float first = std::min(run, wetAt);
        if (first > to - from) return t;
        t.any = true;
        t.at = first + from;
        t.water = wetAt <= run;
        if (!t.water) {
            const float slide = Ray(lane, 0.1f, start, PlayerController::m_SlidingCollisionMask);
            const float high = Ray(lane, 1.3f, start, PlayerController::m_ForwardCollisionMask);
            t.highOnly = slide > run + 3;
            t.lowOnly = !t.highOnly && high > run + 3;
        }
        return t;
    }
public:
    // Counts the frames a finger stays on the screen: one finger, so a gesture waits for the
    // one before it to end.
    void Tick() {
        if (busy_ > 0) --busy_;
    }
    bool FingerFree() const { return busy_ == 0; }
    // A tap as the script's tap: down this frame, up the next.
    void Tap() {
        const eng::Vector2 at{eng::Screen::Width() / 2.0f, eng::Screen::Height() / 2.0f};
        eng::Input::FeedTouch(0, eng::TouchPhase::Began, at);
        eng::Input::FeedTouch(0, eng::TouchPhase::Ended, at);
        busy_ = 3;
    }

private:
    void Swipe(SwipeDirection d) {
        if (!FingerFree()) return;
        const float cx = eng::Screen::Width() / 2.0f, cy = eng::Screen::Height() / 2.0f;
        switch (d) {
            case SwipeDirection::Left: eng::QueueSwipe(-1, 0, cx, cy); break;
            case SwipeDirection::Right: eng::QueueSwipe(1, 0, cx, cy); break;
            case SwipeDirection::Up: eng::QueueSwipe(0, 1, cx, cy); break;
            case SwipeDirection::Down: eng::QueueSwipe(0, -1, cx, cy); break;
            case SwipeDirection::None: return;
        }
        busy_ = 6;  // down, three moves, up, and the frame the touch is gone
    }
    GameManager& gm_;
    PlayerController& p_;
    int busy_ = 0;
};

class BotRun : public RunTest {
protected:
    uint32_t Seed() const override { return 9; }
};

TEST_F(BotRun, ALookAheadBotSurvivesThreeMinutesAndTheRunMatchesItsFixture) {
    if (std::getenv("BOT_TRACE")) eng::Log::SetEchoToStderr(true);
    TutorialManager::SetCompletedTutorial(true);
    TutorialManager::UnlockControls();
    SaveData::SetShield(1);
    gm->StartNewGame();
    TempData::GameState = GameState::Playing;
    // the HUD's super boost button, pressed at the start as a player with one would
    TempData::SuperBoostLevel = 1;
    TempData::IsSuperBoosting = true;
    PlayerController* p = gm->m_GamePlayer.Get();
    ASSERT_NE(p, nullptr);
    Bot bot(*gm, *p);
    int frames = 0, superBoosts = 0, coinSprints = 0, shields = 0;
    bool boosting = false, sprinting = false;
    int shieldsHeld = SaveData::Shield();
    constexpr int kShieldAt = 60 * 75, kCarelessFrom = 60 * 120;
    for (; frames < 60 * 180; ++frames) {
        bot.Tick();
        const bool dead = p->currentPlayerState == PlayerState::Dead;
        // one revive, as the save-me screen grants it; a second death ends the run
        if (dead && p->IsInResurrectionMenu()) {
            if (TempData::ResurrectionsThisRun > 0) break;
            p->OnMenuResurrect();
        }
        // the double tap for the rainbow shield, two taps as a script gives them
        if (frames == kShieldAt || frames == kShieldAt + 3) bot.Tap();
        // a spell of not looking ahead until the runner meets something, so the run has a revive
        const bool careless = frames >= kCarelessFrom && TempData::ResurrectionsThisRun == 0;
        if (!careless && frames != kShieldAt + 1 && frames != kShieldAt + 2) bot.Step();
        eng::RunDeferredInput();
        Frames(1);
        superBoosts += !boosting && p->currentPlayerState == PlayerState::SuperBoost;
        boosting = p->currentPlayerState == PlayerState::SuperBoost;
        coinSprints += !sprinting && TempData::CoinSprintEnabled;
        sprinting = TempData::CoinSprintEnabled;
        // a shield the player owned is spent only by the double tap that raises it
        shields += shieldsHeld > SaveData::Shield();
        shieldsHeld = SaveData::Shield();
    }
    EXPECT_EQ(frames, 60 * 180) << "the bot crashed after " << frames / 60.0f << " s at " << TempData::DistanceThisRun
                                << " m (lane " << p->Lane << ")";
    EXPECT_EQ(superBoosts, 1);
    EXPECT_GE(coinSprints, 1);
    EXPECT_EQ(shields, 1);
    EXPECT_EQ(TempData::ResurrectionsThisRun, 1);
    nlohmann::ordered_json run;
    run["seconds"] = frames / 60;
    run["distance"] = TempData::DistanceThisRun;
    run["coins"] = TempData::CoinsCollectedOnRun;
    run["score"] = static_cast<long long>(TempData::ScoreThisRun);
    run["lane"] = p->Lane;
    run["runner"] = p->currentPlayerState == PlayerState::Dead ? "Dead" : "Running";
    run["superBoosts"] = superBoosts;
    run["coinSprints"] = coinSprints;
    run["shields"] = shields;
    run["revives"] = TempData::ResurrectionsThisRun;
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
