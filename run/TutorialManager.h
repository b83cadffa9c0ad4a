#pragma once
// The first-run tutorial: so far only the switches and the completion flag the run controller
// reads when it picks the start area and prepares a run. The tutorial's own track and prompts
// build on these.
#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "platform/core/object.h"

class UIPopup;

namespace Vantrel::GameEngine {

class TutorialManager {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.TutorialManager";
    static constexpr std::string_view kCompletedKey = "TutorialManager: Completed Tutorial";

    static bool ShowInGameTutorial() { return RemoteConfiguration::inGameTutorialEnabled(); }
    // Read from the player data once per engine run and kept: the run asks every frame, and a
    // guarded read builds its key texts.
    static bool CompletedTutorial();
    static void SetCompletedTutorial(bool v);
    // The revive tutorial (the first revive from the save-me screen) has been seen.
    static constexpr std::string_view kCompletedResKey = "TutorialManager: CompletedResTutorial";
    static bool CompletedResTutorial() { return SaveData::GetBoolSecure(kCompletedResKey, false); }
    static void SetCompletedResTutorial(bool v) { SaveData::SetBoolSecure(kCompletedResKey, v); }
    static inline bool ShowingTutorial = true;
    // Factor on the minimum run speed while the tutorial is not complete; 0 halts the runner.
    static inline float TutorialSpeed = 1;

    // Pending and switched on: the run goes through the tutorial area.
    static bool TutorialPending() { return !CompletedTutorial() && ShowInGameTutorial(); }

    // Every swipe and the double tap allowed.
    static void UnlockControls();
    // Before a run: with the in-game tutorial switched off a pending tutorial counts as done.
    static void InitialiseEnvironment();

    // The pre-run popup shown instead of the shopping list until the tutorial is complete
    // (remote switch "Tutorial_Popup"); set in the scene.
    static bool ShowPopUpTutorial() { return RemoteConfiguration::popUpTutorialEnabled(); }
    static inline eng::Ref<UIPopup> tutorialPopup;
    static void ShowTutorialPopup();
};

}  // namespace Vantrel::GameEngine
