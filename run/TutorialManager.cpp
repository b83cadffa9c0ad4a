#include "run/TutorialManager.h"

#include "foundation/TempData.h"

namespace Vantrel::GameEngine {

void TutorialManager::UnlockControls() {
    TempData::canSwipeLeft = TempData::canSwipeRight = TempData::canSwipeUp = TempData::canSwipeDown = true;
    TempData::canDoubleTap = true;
}

void TutorialManager::InitialiseEnvironment() {
    if (CompletedTutorial()) return;
    if (!ShowInGameTutorial()) SetCompletedTutorial(true);
    // the in-game tutorial's own track is laid by the tutorial itself
}

}  // namespace Vantrel::GameEngine
