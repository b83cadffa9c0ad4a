#pragma once
// The first-run tutorial: a track of its own (the Tutorial sub-area with hand-placed obstacles),
// a prompt panel on the HUD (text, a gliding arrow, a tap animation), controls unlocked one by
// one, and two slow zones where the runner slows to a halt until the asked action is done. It
// also owns the completion flag much of the game reads, and the pre-run popup.
//
// The manager lives in the main scene, which sets its panel, texts, arrow and obstacles; the
// static members work without one.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "foundation/Singleton.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/routines/routine.h"
#include "run/ZKObstacleDefinition.h"

class UIPopup;

namespace eng {
class GameObject;
class Image;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class stCell;

class TutorialManager : public Singleton<TutorialManager> {
    ENG_CLASS("Vantrel.GameEngine.TutorialManager")

    static constexpr std::string_view kCompletedKey = "TutorialManager: Completed Tutorial";
    static constexpr std::string_view kCompletedResKey = "TutorialManager: CompletedResTutorial";

    // ---- stages and their prompts
    static constexpr int TUTORIAL_INTRODUCTION_ID = 0;
    static constexpr int TUTORIAL_SWIPE_LEFT_ID = 1;
    static constexpr int TUTORIAL_SWIPE_RIGHT_ID = 2;
    static constexpr int TUTORIAL_SWIPE_UP_ID = 3;
    static constexpr int TUTORIAL_SWIPE_DOWN_ID = 4;
    static constexpr int TUTORIAL_DOUBLE_TAP_ID = 6;
    static constexpr int TUTORIAL_END_ID = 10;
    static constexpr int TUTORIAL_TAP_ONCE_ID = 1000;
    static constexpr std::string_view TUTORIAL_INTRODUCTION = "Let's Gallop!";
    static constexpr std::string_view TUTORIAL_SWIPE_LEFT = "Swipe Left To Move!";
    static constexpr std::string_view TUTORIAL_SWIPE_RIGHT = "Swipe Right To Move!";
    static constexpr std::string_view TUTORIAL_SWIPE_UP = "Swipe Up To Jump!";
    static constexpr std::string_view TUTORIAL_SWIPE_DOWN = "Swipe Down to Slide!";
    static constexpr std::string_view TUTORIAL_DOUBLE_TAP = "Double Tap For Rainbow Shield!";
    static constexpr std::string_view TUTORIAL_END = "Great, Let's Keep Running!";
    static constexpr std::string_view TUTORIAL_TAP_ONCE = "Tap Once to ------!";

    // The live cell (by position in the run controller's list) that carries the obstacles.
    static constexpr size_t kObstacleCellIndex = 5;

    // One hand-placed obstacle of the tutorial track (set in the scene). The definition should
    // be static (one node): the obstacle step would put a moving one back on its cell's nodes.
    struct TutorialObstacle {
        std::string obstacleName;  // a label only
        eng::Vector3 position{};   // world position
        ZKObstacleDefinition definition;
    };

    // ---- switches and persistent flags
    static bool ShowInGameTutorial() { return RemoteConfiguration::inGameTutorialEnabled(); }
    // The pre-run popup shown instead of the shopping list until the tutorial is complete
    // (remote switch "Tutorial_Popup").
    static bool ShowPopUpTutorial() { return RemoteConfiguration::popUpTutorialEnabled(); }
    // Read from the player data once per engine run and kept: the run asks every frame, and a
    // guarded read builds its key texts.
    static bool CompletedTutorial();
    static void SetCompletedTutorial(bool v);
    // The revive tutorial (the first revive from the save-me screen) has been seen.
    static bool CompletedResTutorial() { return SaveData::GetBoolSecure(kCompletedResKey, false); }
    static void SetCompletedResTutorial(bool v) { SaveData::SetBoolSecure(kCompletedResKey, v); }
    // Not complete and this run is the tutorial (decided at the scene's start and again when a
    // run starts, never by the live switch): the run goes through the tutorial area.
    static bool TutorialPending() { return !CompletedTutorial() && ShowingTutorial; }

    // ---- process-wide state
    static inline bool ShowingTutorial = true;
    // Factor on the minimum run speed while the tutorial is not complete; 0 halts the runner.
    static inline float TutorialSpeed = 1;
    // Per slow zone: the runner has entered it; its action was done inside it. Kept across a
    // revive.
    static inline std::array<bool, 2> tutorialStageAvailable{};
    static inline std::array<bool, 2> tutorialStageComplete{};
    // The pre-run popup panel, set by the interface.
    static inline eng::Ref<UIPopup> tutorialPopup;

    // ---- set in the scene
    int tutorialStage = TUTORIAL_INTRODUCTION_ID;
    eng::Ref<eng::GameObject> tutorialHUD;
    eng::Ref<eng::Image> characterPortrait;
    eng::Ref<eng::Label> tutorialText;
    eng::Ref<eng::Image> tutorialArrow;
    eng::Ref<eng::GameObject> tutorialTapClip;
    std::vector<TutorialObstacle> tutorialObstacles;

    // ---- static operations
    // Every swipe and the double tap allowed.
    static void UnlockControls();
    // Before a run (and at a revive in the tutorial): with the in-game tutorial switched off a
    // pending tutorial counts as done; with it on the tutorial track is laid.
    static void InitialiseEnvironment();
    static void ShowTutorialPopup();
    // The slow zones, once per runner step, from the runner's world position.
    static void UpdateTutorial(eng::Vector3 runnerPosition);
    // A player action: speed back to 1 and the stage raised to the given one (never lowered).
    static void UpdateTutorialStage(int stage);
    // The runner's reports: a lane change (left marks zone 0 done when it was entered) and a
    // double tap that starts the shield (marks zone 1 done).
    static void ReportLaneChange(bool left);
    static void ReportDoubleTap();

    // ---- instance operations
    void InitialiseTutorialEnvironment();
    // At a run's start: the current character's head portrait into the panel.
    void InitialiseHUD();
    // The prompt step, one per HUD frame.
    void UpdateHUD();
    // After a revive in the tutorial: early stages start over, later ones continue at the slide.
    void ResetStages();
    void ShowTutArrow(eng::Vector3 rotation, eng::Vector3 startOffset);

    // ---- what the dump and the tests read
    int ShownStage() const { return _tutorialStage; }
    bool EndCountRunning() const { return _showEndTutorial; }
    float EndTimer() const { return _tutorialEndTimer; }
    // The arrow routines still running (movement and fade of the arrow now shown).
    int ArrowRoutinesRunning() const;
    std::string PromptText() const;

protected:
    void Start() override;

private:
    eng::Routine MoveArrow(eng::Vector3 offset);
    eng::Routine AlphaArrow();
    void HidePrompt();
    void SetText(std::string_view text);
    void SetArrowOffset(eng::Vector3 offset);
    // Places every tutorial obstacle on the given cell.
    void PlaceObstacles(stCell& cell);

    bool _showEndTutorial = false;
    float _tutorialEndTimer = 4;
    int _tutorialStage = -1;
    eng::Coroutine _moveArrow, _alphaArrow;
};

// The dump's "tutorial" section; registered with the run's commands.
void RegisterTutorialDump();

}  // namespace Vantrel::GameEngine
