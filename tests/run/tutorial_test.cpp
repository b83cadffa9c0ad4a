// The first-run tutorial: its slow zones, stage reports, revive reset, the prompt panel's steps
// and end count, the arrow's glide, and the tutorial track's obstacles.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/RemoteConfiguration.h"
#include "foundation/TempData.h"
#include "platform/core/gameobject.h"
#include "platform/services/remote_config.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "run/TutorialManager.h"
#include "run/run_fixture.h"

namespace {

using namespace Vantrel::GameEngine;

// Takes the value along the whole route of a real remote setting. The fetch is asynchronous, so
// WaitIdle has to come before activation, and the last call copies the activated value into
// RemoteConfiguration, where the game reads it.
void SwitchInGameTutorial(bool on) {
    eng::RemoteConfigService::Publish("Tutorial_In_Game", on ? "1" : "0");
    eng::RemoteConfigService::FetchAsync(0, nullptr);
    eng::RemoteConfigService::WaitIdle();
    eng::RemoteConfigService::ActivateFetched();
    RemoteConfiguration::AssignRemoteConfigValues();
}

// The process-wide state as a first run finds it.
void FreshTutorialState() {
    TutorialManager::ShowingTutorial = true;
    TutorialManager::TutorialSpeed = 1;
    TutorialManager::tutorialStageAvailable = {};
    TutorialManager::tutorialStageComplete = {};
    TempData::canSwipeLeft = TempData::canSwipeRight = TempData::canSwipeUp = TempData::canSwipeDown = false;
    TempData::canDoubleTap = false;
}

// A manager with a prompt panel of its own, the in-game tutorial switched on and not done.
class TutorialTest : public testsupport::EngineTest {
protected:
    // Finishing the tutorial writes to SaveData, so these tests ask for a data folder.
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        // The base fixture comes first because the rest needs a running engine. The switch and the
        // static state are set before the manager is fetched and before the first frame runs, so
        // the manager meets a tutorial that is due.
        EngineTest::SetUp();
        SwitchInGameTutorial(true);
        FreshTutorialState();
        tm = TutorialManager::Instance();
        hud = eng::CreateGameObject("TutorialHUD");
        tm->tutorialHUD = hud;
        tm->tutorialText = eng::CreateGameObject("Text", &hud->transform())->AddComponent<eng::Label>();
        arrow = eng::CreateGameObject("Arrow", &hud->transform())->AddComponent<eng::Image>();
        tm->tutorialArrow = arrow;
        tap = eng::CreateGameObject("Tap", &hud->transform());
        tm->tutorialTapClip = tap;
        // The panel starts hidden, so a test that finds it active knows that UpdateHUD showed it.
        hud->SetActive(false);
        Frames(1);
    }
    void TearDown() override {
        // The tutorial's progress, speed and control locks are static and outlive the engine, so
        // they are reset here as well as in SetUp. Otherwise a test that ends halted at speed 0
        // would pass that on.
        FreshTutorialState();
        eng::RemoteConfigService::Reset();
        RemoteConfiguration::RestoreDefaults();
        EngineTest::TearDown();
    }
    std::string Text() const { return tm->PromptText(); }
    eng::Vector3 ArrowAt() const { return arrow->transform().LocalPosition(); }

    TutorialManager* tm = nullptr;
    eng::GameObject* hud = nullptr;
    eng::Image* arrow = nullptr;
    eng::GameObject* tap = nullptr;
};

// The steps are one continuous run and can't be reordered, since each starts from the speed, stage
// and zone flags the one before left. Zone 0 runs from z 73 to 75 in the centre lane, and the
// speed falls in a line across it: 74 gives 0.5 and 75 gives 0. Once the left swipe has completed
// the zone, its position no longer slows the runner.
TEST_F(TutorialTest, SlowZonesHaltTheRunnerUntilTheAskedActionIsDone) {
    struct Step {
        const char* what;
        float x, z;
        bool swipeLeftFirst;
        float speed;
        int stage;
    };
    const Step steps[] = {
        {"before zone 0", 0, 72.9f, false, 1, 0},
        {"half way through zone 0", 0, 74, false, 0.5f, 1},
        {"end of zone 0: halted", 0, 75, false, 0, 1},
        {"halt persists", 0, 75, false, 0, 1},
        {"left swipe resumes", 0, 75, true, 1, 2},
        {"done zone runs at full speed past its end", 0, 75.9f, false, 1, 2},
        {"half way through zone 1, in the left lane", -1.5f, 217.5f, false, 0.5f, 6},
    };
    for (const Step& s : steps) {
        // The swipe is reported before the update of the same step, so that update already finds
        // zone 0 completed and gives full speed at the z that halted the runner a step earlier.
        if (s.swipeLeftFirst) TutorialManager::ReportLaneChange(true);
        TutorialManager::UpdateTutorial({s.x, 0, s.z});
        EXPECT_FLOAT_EQ(TutorialManager::TutorialSpeed, s.speed) << s.what;
        EXPECT_EQ(tm->tutorialStage, s.stage) << s.what;
    }
    EXPECT_TRUE(TutorialManager::tutorialStageAvailable[0]);
    EXPECT_TRUE(TutorialManager::tutorialStageComplete[0]);
    // Entering a zone makes its stage available, and only the asked action completes it. Zone 1
    // has been entered but still waits for the double tap.
    EXPECT_TRUE(TutorialManager::tutorialStageAvailable[1]);
    EXPECT_FALSE(TutorialManager::tutorialStageComplete[1]);
    // the double tap completes zone 1 and the stage moves on to the end
    TutorialManager::ReportDoubleTap();
    TutorialManager::UpdateTutorial({-1.5f, 0, 219.5f});
    EXPECT_FLOAT_EQ(TutorialManager::TutorialSpeed, 1);
    EXPECT_TRUE(TutorialManager::tutorialStageComplete[1]);
    EXPECT_EQ(tm->tutorialStage, TutorialManager::TUTORIAL_END_ID);
}

TEST_F(TutorialTest, LeavingTheCentreLaneBeforeZoneZeroSkipsIt) {
    // The early move raises the stage to 2, past the left-swipe prompt. The runner then passes
    // zone 0 at x -1.5, and the z values that slowed and halted it in the centre lane have no
    // effect.
    TutorialManager::ReportLaneChange(true);  // before z 73
    for (float z : {73.0f, 74.0f, 75.0f}) {
        TutorialManager::UpdateTutorial({-1.5f, 0, z});
        EXPECT_FLOAT_EQ(TutorialManager::TutorialSpeed, 1) << z;
    }
    EXPECT_FALSE(TutorialManager::tutorialStageAvailable[0]);
    // Moving left doesn't complete the zone by itself: it was never made available, so both flags
    // stay false.
    EXPECT_FALSE(TutorialManager::tutorialStageComplete[0]);
    EXPECT_EQ(tm->tutorialStage, 2);
}

TEST_F(TutorialTest, StageReportsOnlyRaiseTheStageAndOnlyWhileTheTutorialShows) {
    // Halted on purpose, so that the speed of 1 below can only come from the stage report.
    TutorialManager::TutorialSpeed = 0;
    TutorialManager::UpdateTutorialStage(4);
    EXPECT_EQ(tm->tutorialStage, 4);
    EXPECT_FLOAT_EQ(TutorialManager::TutorialSpeed, 1);
    // A lower stage is ignored, so a late report of an earlier action can't bring back a prompt
    // the player has finished with.
    TutorialManager::UpdateTutorialStage(2);
    EXPECT_EQ(tm->tutorialStage, 4);
    // a right move counts as the slide stage once sliding is unlocked
    TempData::canSwipeDown = true;
    TutorialManager::ReportLaneChange(false);
    EXPECT_EQ(tm->tutorialStage, 5);
    TutorialManager::ShowingTutorial = false;
    TutorialManager::TutorialSpeed = 0;
    // Stage 10 is above the current 5, so the refusal can only come from the tutorial not showing.
    // The speed is left alone too: a report outside the tutorial must not release a halt.
    TutorialManager::UpdateTutorialStage(10);
    EXPECT_EQ(tm->tutorialStage, 5);
    EXPECT_FLOAT_EQ(TutorialManager::TutorialSpeed, 0);
}

TEST_F(TutorialTest, ResetStagesRestartsEarlyStagesAndContinuesLaterOnesAtTheSlide) {
    // The border lies between 3 and 4. Stages 0, 1 and 3 go back to 0, while 4, 6 and 10 all go to
    // 5, which for 6 and 10 is a step back.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 5}, {6, 5}, {10, 5}};
    for (auto [before, after] : cases) {
        // Set directly, because UpdateTutorialStage would refuse to lower the stage from one case
        // to the next.
        tm->tutorialStage = before;
        // A runner can go down while a zone holds the speed at 0. The reset has to lift that halt,
        // or the revived runner would stand still.
        TutorialManager::TutorialSpeed = 0;
        tm->ResetStages();
        EXPECT_EQ(tm->tutorialStage, after) << before;
        EXPECT_FLOAT_EQ(TutorialManager::TutorialSpeed, 1) << before;
    }
}

TEST_F(TutorialTest, PromptFollowsTheStageUnlockingOneControlAtATime) {
    struct Prompt {
        int stage;
        const char* text;  // nullptr: the panel is hidden
        bool arrow, tap;
        bool* unlocked;
    };
    const Prompt prompts[] = {
        {0, "Swipe Left To Move!", true, false, &TempData::canSwipeLeft},  // stage 0 moves on at once
        {2, "Swipe Right To Move!", true, false, &TempData::canSwipeRight},
        {3, "Swipe Up To Jump!", true, false, &TempData::canSwipeUp},
        {4, "Swipe Down to Slide!", true, false, &TempData::canSwipeDown},
        {5, nullptr, false, false, nullptr},
        {6, "Double Tap For Rainbow Shield!", false, true, &TempData::canDoubleTap},
    };
    for (const Prompt& p : prompts) {
        if (p.unlocked) {
            // Checked before its own prompt is shown: the prompts earlier in the table must not
            // have unlocked this control already.
            EXPECT_FALSE(*p.unlocked) << p.stage;
        }
        tm->tutorialStage = p.stage;
        // Each row starts halted and must be back at speed 1 once the panel has been updated,
        // including stage 5, which shows no prompt at all.
        TutorialManager::TutorialSpeed = 0;
        Frames(1);
        tm->UpdateHUD();
        EXPECT_EQ(hud->ActiveSelf(), p.text != nullptr) << p.stage;
        // A hidden panel must have an empty text as well, so that no old prompt flashes up when it
        // is next shown.
        EXPECT_EQ(Text(), p.text ? p.text : "") << p.stage;
        EXPECT_EQ(arrow->gameObject()->ActiveSelf(), p.arrow) << p.stage;
        EXPECT_EQ(tap->ActiveSelf(), p.tap) << p.stage;
        if (p.unlocked) {
            EXPECT_TRUE(*p.unlocked) << p.stage;
        }
        EXPECT_FLOAT_EQ(TutorialManager::TutorialSpeed, 1) << p.stage;
    }
    // Showing the double-tap prompt leaves the stage where it is, unlike stage 0, which moves on
    // as soon as its prompt is up.
    EXPECT_EQ(tm->tutorialStage, 6);
    // the placeholder stage keeps the prompt
    tm->tutorialStage = TutorialManager::TUTORIAL_TAP_ONCE_ID;
    tm->UpdateHUD();
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_EQ(Text(), "Double Tap For Rainbow Shield!");
}

TEST_F(TutorialTest, EndPromptStaysFourSecondsOfHudFramesThenTheTutorialIsComplete) {
    tm->tutorialStage = TutorialManager::TUTORIAL_END_ID;
    // The first update puts up the closing prompt. The 300 frames that follow are five seconds
    // without a HUD update, longer than the whole wait, and must not use any of it up.
    tm->UpdateHUD();
    EXPECT_EQ(Text(), "Great, Let's Keep Running!");
    EXPECT_FALSE(arrow->gameObject()->ActiveSelf());
    // game time without HUD frames does not count
    Frames(300);
    EXPECT_FALSE(TutorialManager::CompletedTutorial());
    // 239 updated frames at 60 a second are about 3.98 seconds, just short of the four, so the
    // prompt must still be there.
    for (int i = 0; i < 239; ++i) {
        Frames(1);
        tm->UpdateHUD();
    }
    EXPECT_FALSE(TutorialManager::CompletedTutorial());
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_EQ(Text(), "Great, Let's Keep Running!");
    Frames(2);
    // The two further updates carry the count past four seconds, with a frame to spare for
    // rounding in the summed time steps.
    tm->UpdateHUD();
    tm->UpdateHUD();
    EXPECT_TRUE(TutorialManager::CompletedTutorial());
    // Reads the saved value, not just the one in memory. The fallback is false, so a completion
    // that was never written fails here.
    EXPECT_TRUE(SaveData::GetBoolSecure(TutorialManager::kCompletedKey, false));
    EXPECT_FALSE(TutorialManager::ShowingTutorial);
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_EQ(Text(), "");
}

TEST_F(TutorialTest, CompletedAnotherWayTheShownPromptGoes) {
    tm->tutorialStage = TutorialManager::TUTORIAL_DOUBLE_TAP_ID;
    tm->UpdateHUD();
    ASSERT_TRUE(hud->ActiveSelf());
    TutorialManager::SetCompletedTutorial(true);  // the first coin sprint's end
    // The panel is cleared by the next HUD update, which has to notice that the tutorial ended
    // while stage 6 was still on show.
    tm->UpdateHUD();
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(TutorialManager::ShowingTutorial);
}

TEST_F(TutorialTest, ArrowGlidesInToOneUnitOutAndFadesIn) {
    struct Glide {
        eng::Vector3 rotation, offset, end;
    };
    const Glide glides[] = {{{0, 0, 180}, {0, 1, 0}, {0, 1, 0}},
                            {{0, 0, 0}, {0, -1, 0}, {0, -1, 0}},
                            {{0, 0, 90}, {1, 0, 0}, {1, 0, 0}}};
    for (const Glide& g : glides) {
        tm->ShowTutArrow(g.rotation, g.offset);
        // four units out, less the first frame's step
        EXPECT_NEAR((ArrowAt() - g.end * 4).Magnitude(), 0, 0.25f);
        // The fade adds 5 / 60 = 0.083 a frame and the first step is taken at once, so the arrow
        // starts just under 0.1 and is fully visible after 12 steps, well within the 120 frames
        // below.
        EXPECT_LT(arrow->color.a, 0.1f);
        Frames(120);
        // one unit out, within the last frame's step
        EXPECT_NEAR((ArrowAt() - g.end).Magnitude(), 0, 0.21f);
        EXPECT_FLOAT_EQ(arrow->color.a, 1);
        // Both routines must end by themselves once the arrow has settled, since a glide left
        // running would go on writing its position.
        EXPECT_EQ(tm->ArrowRoutinesRunning(), 0);
    }
}

TEST_F(TutorialTest, ANewArrowStopsTheEarlierOnesRoutines) {
    // Other routines may already be alive in the engine, so the test looks at the difference from
    // this count.
    const size_t before = E().Routines().LiveCount();
    // prompts that follow each other quickly, each arrow shown before the last one settled
    const std::pair<eng::Vector3, eng::Vector3> arrows[] = {
        {{0, 0, 90}, {1, 0, 0}}, {{0, 0, -90}, {-1, 0, 0}}, {{0, 0, 0}, {0, -1, 0}}, {{0, 0, 180}, {0, 1, 0}}};
    for (const auto& [rotation, offset] : arrows) {
        tm->ShowTutArrow(rotation, offset);
        // One arrow has two routines, its glide and its fade. If the earlier ones were not
        // stopped, the second arrow would already make four.
        EXPECT_EQ(E().Routines().LiveCount() - before, 2u);
        Frames(3);
    }
    // the fade starts over with the newest arrow: an earlier fade would speed it up
    EXPECT_NEAR(arrow->color.a, 4 * 5.0f / 60, 1e-4f);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The last arrow moves along y only. A glide left over from the first two, which come in
        // along x, would pull it sideways, so x is checked on each frame and not just at the end.
        ASSERT_FLOAT_EQ(ArrowAt().x, 0) << i;
    }
    EXPECT_NEAR(ArrowAt().y, 1, 0.21f);
    EXPECT_EQ(E().Routines().LiveCount(), before);
}

// ------------------------------------------------------------------ the tutorial track

class TutorialTrackTest : public runfixture::RunTest {
protected:
    void SetUp() override {
        // The scene starts with the switch off, which leaves the controls free. The switch and the
        // fresh state therefore have to come after the base SetUp to lock them again.
        RunTest::SetUp();
        SwitchInGameTutorial(true);
        FreshTutorialState();
    }
    void TearDown() override {
        FreshTutorialState();
        eng::RemoteConfigService::Reset();
        RemoteConfiguration::RestoreDefaults();
        RunTest::TearDown();
    }
};

TEST_F(TutorialTrackTest, TheTrackCarriesTheBarricadeOnItsSixthCellAndNoTileObstacles) {
    gm->StartNewGame();
    EXPECT_EQ(TempData::CurrentSubTheme, CellSubTheme::Tutorial);
    // Guards the indexing further down: with five cells or fewer, index 5 would lie past the end
    // of the vector.
    ASSERT_GT(gm->m_cells.size(), TutorialManager::kObstacleCellIndex);
    for (size_t i = 0; i < gm->m_cells.size(); ++i) {
        const auto& obstacles = gm->m_cells[i]->m_ObstacleList;
        if (i != TutorialManager::kObstacleCellIndex) {
            EXPECT_TRUE(obstacles.empty()) << i;
            continue;
        }
        ASSERT_EQ(obstacles.size(), 3u);
        for (const auto& o : obstacles) {
            ASSERT_NE(o->ObjectMesh, nullptr);
            const eng::Vector3 at = o->ObjectMesh->transform()->Position();
            // The obstacles stand together at z 228, beyond the double-tap zone, so the player has
            // been asked for the shield before reaching them.
            EXPECT_FLOAT_EQ(at.z, 228);
            EXPECT_EQ(o->ObstacleDefinition->Type, ObstacleType::BARRICADE);
        }
    }
    // a few frames of the obstacle step leave them where they were put
    StartShieldedRun();
    Frames(30);
    // These definitions come from the tutorial and not from a tile, so the test makes sure the
    // ordinary obstacle step doesn't move them along z.
    for (const auto& o : gm->m_cells[TutorialManager::kObstacleCellIndex]->m_ObstacleList)
        EXPECT_FLOAT_EQ(o->ObjectMesh->transform()->Position().z, 228);
    ExpectPoolsMatchLiveCells();
}

TEST_F(TutorialTrackTest, WithoutTheSixthCellTheObstaclesAreLeftOutAndLogged) {
    ZKSegmentManager::EditorReset();  // no Tutorial segments: the start cell alone
    gm->StartNewGame();
    // The start cell alone gives no index 5. The barricades have to be left out and the gap
    // logged, not placed on some other cell.
    EXPECT_LE(gm->m_cells.size(), TutorialManager::kObstacleCellIndex);
    EXPECT_TRUE(LogContains("no cell 5 for the tutorial obstacles"));
    // Nothing may have been taken from the pool before the missing cell was noticed, or a mesh
    // would be in use without a cell to return it.
    EXPECT_EQ(gm->ObstaclesInUse(), 0);
    Frames(10);
    ExpectPoolsMatchLiveCells();
}

// The switch read when the scene started and the switch when the run starts may differ (a
// remote fetch that lands in between): the run start decides, and the track, the controls and
// the prompt all follow that one decision.
class LateSwitchTest : public runfixture::RunTest {
protected:
    // There is no SetUp of its own, because the scene has to start with the switch off. The tests
    // turn it on part way, so the cleanup is still needed.
    void TearDown() override {
        FreshTutorialState();
        eng::RemoteConfigService::Reset();
        RemoteConfiguration::RestoreDefaults();
        RunTest::TearDown();
    }
    // Leaves the tutorial cell out, as its three barricades belong there. Anything counted here
    // was laid by ordinary tiles, which a tutorial run must not have.
    size_t TileObstaclesOffTheTutorialCell() const {
        size_t n = 0;
        for (size_t i = 0; i < gm->m_cells.size(); ++i)
            if (i != TutorialManager::kObstacleCellIndex) n += gm->m_cells[i]->m_ObstacleList.size();
        return n;
    }
};

TEST_F(LateSwitchTest, ASwitchThatComesOnAfterTheSceneStartedMakesTheRunTheTutorial) {
    // the scene started with the switch off: no tutorial expected, every control free
    ASSERT_FALSE(TutorialManager::ShowingTutorial);
    ASSERT_TRUE(TempData::canSwipeLeft);
    SwitchInGameTutorial(true);
    gm->StartNewGame();
    EXPECT_TRUE(TutorialManager::ShowingTutorial);
    EXPECT_FALSE(TutorialManager::CompletedTutorial());
    EXPECT_EQ(TempData::CurrentSubTheme, CellSubTheme::Tutorial);
    EXPECT_FALSE(TempData::canSwipeLeft) << "the prompts unlock the controls one by one";
    EXPECT_EQ(TileObstaclesOffTheTutorialCell(), 0u);
    ASSERT_GT(gm->m_cells.size(), TutorialManager::kObstacleCellIndex);
    EXPECT_EQ(gm->m_cells[TutorialManager::kObstacleCellIndex]->m_ObstacleList.size(), 3u);
    // the prompt shows, and a switch that goes off again during the run changes nothing
    SwitchInGameTutorial(false);
    Frames(3);
    // The remote value is off again by now, so a pending tutorial shows that the answer was
    // settled when the run started and isn't read afresh from the switch.
    EXPECT_TRUE(TutorialManager::TutorialPending());
    EXPECT_TRUE(TutorialManager::ShowingTutorial);
}

TEST_F(LateSwitchTest, ASwitchThatGoesOffAfterTheSceneStartedMakesAnOrdinaryRun) {
    // as the scene's start lays it when the tutorial is due: its controls locked, its track
    SwitchInGameTutorial(true);
    FreshTutorialState();
    TempData::CurrentSubTheme = CellSubTheme::Tutorial;
    // Lays the cells again under the tutorial theme. The ASSERTs below then confirm that a
    // tutorial really was prepared, so that StartNewGame has something to undo.
    gm->RecreateCells();
    ASSERT_TRUE(TutorialManager::TutorialPending());
    // Looks at index 1 because the first cell is the start cell, which is there even without
    // tutorial segments.
    ASSERT_EQ(gm->m_cells.at(1)->CellSubTheme, CellSubTheme::Tutorial);
    SwitchInGameTutorial(false);
    gm->StartNewGame();
    // With the switch off the tutorial counts as completed although nobody has played it. The
    // unlocked controls and the ordinary track below follow from that same answer.
    EXPECT_TRUE(TutorialManager::CompletedTutorial());
    EXPECT_FALSE(TutorialManager::ShowingTutorial);
    EXPECT_TRUE(TempData::canSwipeLeft && TempData::canSwipeDown && TempData::canDoubleTap);
    // The cells laid before the run must have been replaced; a single tutorial cell left over
    // would mix the two tracks.
    for (const auto& cell : gm->m_cells) EXPECT_NE(cell->CellSubTheme, CellSubTheme::Tutorial);
}

}  // namespace
