/*
 * Shows a paused run and leads out of it by resume, settings or home. Show marks the state as
 * paused, quiets the obstacles and slides the main panel in; the ways out go through AnimatedHide,
 * which takes the next step as a finish action. Both slides hand the address of _animating to
 * SlideScreenPanel, and the button handlers refuse to start another slide while it is set. Going
 * home asks first, then banks the coins and ends the run before the title opens.
 */
#include "menus/MenuPause.h"

#include <algorithm>
#include <cctype>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/CharacterManager.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/core/gameobject.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/DailyTaskManager.h"
#include "progression/MissionPanel.h"
#include "run/GameManager.h"
#include "run/TutorialManager.h"
#include "run/player/PlayerController.h"
#include "services/ConsentForm.h"

namespace Vantrel::GameEngine {

namespace {
MenuManager* Router() { return MenuManager::instance.Get(); }
}  // namespace

void MenuPause::Start() {
    // Listeners are added once here; adding them in Show would pile up another with each pause,
    // and one press would then act several times.
    if (auto* b = resumeButton.Get()) b->onClick.AddListener([this] { BackButtonOnClick(); });
    if (auto* b = homeButton.Get()) b->onClick.AddListener([this] { MainMenuButtonOnClick(); });
    if (auto* b = settingsButton.Get()) b->onClick.AddListener([this] { SettingsButtonOnClick(); });
}

void MenuPause::Show() {
    IMenu::Show();
    if (eng::Button* home = homeButton.Get()) home->gameObject()->SetActive(TutorialManager::CompletedTutorial());
    AnalyticsLogger::LogEvent("PauseMenu");
    TempData::GameState = GameState::Pause;
    if (auto* gm = GameManager::Instance.Get()) gm->PauseObstacleAudio(true);
    StartCoroutine(AnimatedShow());
    // the bottom panel comes back with every showing, above the banner when one shows
    SetBottomPanel();
    if (MissionPanel* p = missionPanel.Get()) p->Show();
    if (DailyTaskManager::SpawningLetters) {
        if (auto* done = wordComplete.Get()) done->SetActive(false);
        if (auto* word = dailyWord.Get()) word->gameObject()->SetActive(true);
        ConstructWord();
    } else {
        if (auto* word = dailyWord.Get()) word->gameObject()->SetActive(false);
        if (auto* done = wordComplete.Get()) done->SetActive(true);
    }
}

std::string MenuPause::WordText(const std::string& word, int collected) {
    std::string upper = word;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The clamp keeps substr in range: "word" with 2 gives WO plain and RD inside the colour tags,
    // -1 dims the whole word, and 9 leaves the tags empty.
    const size_t n = std::min(upper.size(), static_cast<size_t>(std::max(collected, 0)));
    return upper.substr(0, n) + "<color=#A021A1A1>" + upper.substr(n) + "</color>";
}

void MenuPause::ConstructWord() {
    eng::Label* label = dailyWord.Get();
    DailyTaskManager* m = DailyTaskManager::Manager.Get();
    if (!label || !m) return;
    label->text = WordText(m->m_CurrentWord, m->m_WordLetterIndex);
}

void MenuPause::BackButtonOnClick() {
    // The consent form is not on the stack, so the back key still reaches this screen while the
    // form is up.
    if (_animating || ConsentForm::Showing) return;
    StartCoroutine(AnimatedHide([] {
        if (MenuManager* r = Router()) {
            r->DisplayPlayMenu();
            r->SetPlayResumeCountdown();
        }
        // DisplayPauseMenu stopped this sound, so it is started again while the protection lasts.
        if (TempData::InvincibilityTimeRemaining > 0) AudioManager::PlaySound("Shield");
    }));
}

void MenuPause::SettingsButtonOnClick() {
    if (_animating) return;
    StartCoroutine(AnimatedHide([] {
        AnalyticsLogger::LogEvent("PauseMenu", "ButtonClicked", "SettingsMenu");
        // This screen stays on the stack under the settings, so popping them runs Show here and
        // slides the panel back in.
        if (MenuManager* r = Router()) r->DisplaySettingsMenu();
    }));
}

void MenuPause::MainMenuButtonOnClick() {
    MessageBox::Show("Main Menu", "return to the title screen?", MsgBoxType::YES_NO, [this](MsgBoxResponse answer) {
        // Tested at the answer rather than at the press, since a slide can begin while the
        // question is open.
        if (answer == MsgBoxResponse::NO || _animating) return;
        StartCoroutine(AnimatedHide([this] { ReturnToTitle(); }));
    });
}

void MenuPause::ReturnToTitle() {
    // The run's coins and the clearing of the interrupted-run record go to the store together:
    // a process killed after this step neither loses the coins nor credits them a second time.
    SaveData::AddCoins(TempData::CoinsCollectedOnRun);
    eng::Prefs::SetInt("Quitting", 0);
    eng::Prefs::SetInt("SavedCoins", 0);
    SaveData::SaveAll();
    // Has to follow the banking above, which reads the run's coins from TempData.
    TempData::ResetData();
    if (PlayerController* runner = PlayerController::Instance.Get()) runner->KillPlayer(true, nullptr);
    AnalyticsLogger::LogEvent("PauseMenu", "ButtonClicked", "MainMenu");
    CharacterManager::EndCharacterTrial();
    if (auto* s = mainPanelAnimation.Get()) s->ResetToHide();
    if (auto* s = bottomPanelAnimation.Get()) s->ResetToHide();
    if (MenuManager* r = Router()) {
        r->EndGame();
        r->DisplayMainMenu();
    }
    // When DisplayMainMenu opens the calendar or the scratch cards, the title is already the top
    // and PushMenu hides that instead of this screen, so the panel is switched off here.
    if (panel) panel->SetActive(false);
}

void MenuPause::NotEnoughMoney() {
    if (_animating) return;
    StartCoroutine(AnimatedHide([] {
        if (MenuManager* r = Router()) r->DisplayPurchasesPopup();
    }));
}

void MenuPause::SetBottomPanel() {
    ShowBottomPanelAboveBanner(bottomPanelAnimation.Get());
}

// Shown and hidden rather than toggled, so a path that covers this screen mid-slide cannot leave
// the panel out of step with the next showing.
eng::Routine MenuPause::AnimatedShow() {
    return SlideScreenPanel(mainPanelAnimation, &_animating, true, nullptr);
}

eng::Routine MenuPause::AnimatedHide(std::function<void()> finishAction) {
    return SlideScreenPanel(mainPanelAnimation, &_animating, false, std::move(finishAction));
}

}  // namespace Vantrel::GameEngine
