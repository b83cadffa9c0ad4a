#include "run/TutorialManager.h"

#include "foundation/TempData.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"

namespace Vantrel::GameEngine {

namespace {
unsigned long long g_cachedRun = 0;  // engine runs count from 1
bool g_completed = false;
}  // namespace

bool TutorialManager::CompletedTutorial() {
    if (g_cachedRun != eng::Engine::RunNumber()) {
        g_completed = SaveData::GetBoolSecure(kCompletedKey, false);
        g_cachedRun = eng::Engine::RunNumber();
    }
    return g_completed;
}

void TutorialManager::SetCompletedTutorial(bool v) {
    SaveData::SetBoolSecure(kCompletedKey, v);
    g_completed = v;
    g_cachedRun = eng::Engine::RunNumber();
}

void TutorialManager::UnlockControls() {
    TempData::canSwipeLeft = TempData::canSwipeRight = TempData::canSwipeUp = TempData::canSwipeDown = true;
    TempData::canDoubleTap = true;
}

void TutorialManager::InitialiseEnvironment() {
    if (CompletedTutorial()) return;
    if (!ShowInGameTutorial()) SetCompletedTutorial(true);
    // the in-game tutorial's own track is laid by the tutorial itself
}

void TutorialManager::ShowTutorialPopup() {
    if (UIPopup* popup = tutorialPopup.Get()) popup->Popup();
}

}  // namespace Vantrel::GameEngine
