/*
 * Routes the player between the screens of the main scene through a stack of references. Awake
 * collects the screens first, since the display operations read those references; most of them end
 * in PushOrMissing, which logs an absent screen and otherwise lets PushMenu hide the old top and
 * show the new one. PopMenu goes the other way. The age gate and the consent form are shown
 * directly, outside the stack. Runs start and end through GameManager, with the pause flag and
 * game state kept in TempData.
 */
#include "menus/MenuManager.h"

#include "economy/MenuPurchases.h"
#include "economy/MenuShop.h"
#include "economy/MenuCharacterSelect.h"
#include "economy/MenuCustomise.h"
#include "economy/PurchasesPopup.h"
#include "economy/VIPPopup.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/HUDMenu.h"
#include "menus/IMenu.h"
#include "menus/MenuMain.h"
#include "menus/MenuPause.h"
#include "menus/MenuSettings.h"
#include "economy/MenuShoppingList.h"
#include "progression/MenuMissions.h"
#include "menus/MenuTopBar.h"
#include "menus/MenuResurrection.h"
#include "menus/MenuDeath.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "progression/ChallengeEndMenu.h"
#include "progression/ChallengeMenu.h"
#include "progression/WeeklyChallengeMenu.h"
#include "progression/DailyRewardsPopup.h"
#include "run/GameManager.h"
#include "run/player/PlayerController.h"
#include "services/AgeVerificationMenu.h"
#include "run/TutorialManager.h"
#include "services/ConsentForm.h"
#include "services/VantrelMoreGamesManager.h"

namespace Vantrel::GameEngine {

void MenuManager::Awake() {
    instance = this;
    _menuTopBar = gameObject()->GetComponentInChildren<GameEngine::MenuTopBar>(true);
    MenuTopBar = _menuTopBar;
    // The type is written GameEngine::MenuMain because inside this class the plain name means the
    // static reference. The local keeps the full type, so one screen can go into that typed
    // reference and into the IMenu one.
    GameEngine::MenuMain* main = gameObject()->GetComponentInChildren<GameEngine::MenuMain>(true);
    MenuMain = main;
    _menuMain = main;
    _menuShop = gameObject()->GetComponentInChildren<GameEngine::MenuShop>(true);
    _menuPurchases = gameObject()->GetComponentInChildren<GameEngine::MenuPurchases>(true);
    GameEngine::PurchasesPopup* popup = gameObject()->GetComponentInChildren<GameEngine::PurchasesPopup>(true);
    PurchasesPopup = popup;
    _purchasesPopup = popup;
    GameEngine::VIPPopup* vip = gameObject()->GetComponentInChildren<GameEngine::VIPPopup>(true);
    VIPPopup = vip;
    _vipPopup = vip;
    _consentForm = gameObject()->GetComponentInChildren<ConsentForm>(true);
    _ageVerificationMenu = gameObject()->GetComponentInChildren<AgeVerificationMenu>(true);
    _menuCharacterSelect = gameObject()->GetComponentInChildren<MenuCharacterSelect>(true);
    _menuCustomisationScreen = gameObject()->GetComponentInChildren<MenuCustomise>(true);
    GameEngine::HUDMenu* hud = gameObject()->GetComponentInChildren<GameEngine::HUDMenu>(true);
    HUDMenu = hud;
    _hudMenu = hud;
    _menuResurrection = gameObject()->GetComponentInChildren<GameEngine::MenuResurrection>(true);
    _menuDeath = gameObject()->GetComponentInChildren<GameEngine::MenuDeath>(true);
    GameEngine::VantrelMoreGamesManager* moreGames =
        gameObject()->GetComponentInChildren<GameEngine::VantrelMoreGamesManager>(true);
    MoreGamesMenu = moreGames;
    _moreGamesMenu = moreGames;
    _menuMissions = gameObject()->GetComponentInChildren<GameEngine::MenuMissions>(true);
    _menuPause = gameObject()->GetComponentInChildren<GameEngine::MenuPause>(true);
    _menuSettings = gameObject()->GetComponentInChildren<GameEngine::MenuSettings>(true);
    _challengeMenu = gameObject()->GetComponentInChildren<ChallengeMenu>(true);
    _challengeEndMenu = gameObject()->GetComponentInChildren<ChallengeEndMenu>(true);
    _weeklyChallengeMenu = gameObject()->GetComponentInChildren<WeeklyChallengeMenu>(true);
}

void MenuManager::OnDestroy() {
    // A router that woke later has already put itself in instance; the test keeps this one's end
    // from clearing that registration.
    if (instance == this) instance = nullptr;
}

void MenuManager::Start() {
    TempData::ResetData();
    // a run asked for before the first frame, by a script, has already pushed the HUD
    if (ConsentForm::HasPickedAge() || !_ageVerificationMenu) {
        if (_menuStack.empty()) DisplayMainMenu();
        return;
    }
    // the age gate stands outside the stack; its continue step opens the title
    _ageVerificationMenu->Show();
}

void MenuManager::Update() {
    // On an empty stack the key does nothing, which is the case while the age gate alone is up.
    if ((eng::Input::GetKeyDown(eng::KeyCode::Escape) || eng::Input::GetKeyDown(eng::KeyCode::P)) &&
        !_menuStack.empty())
        if (IMenu* top = Top()) top->OnBackButtonPressed();
    onUpdate.Invoke();
}

void MenuManager::OnApplicationFocus(bool hasFocus) {
    if (runningInEditor) return;
    // Regained focus clears the flag but leaves the stack alone, so a pause screen opened by the
    // loss stays up.
    if (hasFocus) {
        TempData::IsPaused = false;
        return;
    }
    // the save-me screen is also left alone while it is the top, so a focus loss during its
    // slide-out cannot slip the pause screen under the pop that follows
    bool saveMeOnTop = _menuResurrection && Top() == _menuResurrection.Get();
    // MenuPause::Show sets the state to Pause, so a second focus loss fails the Playing test.
    // IsShowing covers the save-me offer while it is open, saveMeOnTop the time after it is
    // settled but not yet popped.
    if (TempData::GameState == GameState::Playing && !TempData::IsPaused && !MenuResurrection::IsShowing &&
        !saveMeOnTop)
        DisplayPauseMenu();
}

IMenu* MenuManager::Top() const { return _menuStack.empty() ? nullptr : _menuStack.back().Get(); }

void MenuManager::Missing(std::string_view screen) const {
    eng::Log::WarningF("{0}: the screen {1} is not in the scene", ToString(), std::string(screen));
}

bool MenuManager::PushOrMissing(IMenu* menu, std::string_view screen) {
    if (!menu) {
        Missing(screen);
        return false;
    }
    PushMenu(menu);
    return true;
}

// ---------------------------------------------------------------- stack

void MenuManager::PushMenu(IMenu* menu) {
    AudioManager::PlaySound("Menu Forward");
    if (!menu) return;
    if (!_menuStack.empty()) {
        IMenu* top = Top();
        // Only the top is compared, so a screen can be on the stack more than once: pausing and
        // resuming leaves HUD, pause, HUD.
        if (top == menu) return;
        if (top) top->Hide();
    }
    _menuStack.emplace_back(menu);
    menu->Show();
}

void MenuManager::PopMenu(bool showNextMenu) {
    if (_menuStack.empty()) {
        eng::Log::ErrorF("{0}: Unable to pop menu.", ToString());
        return;
    }
    // Taken before pop_back, which destroys the stack's reference. The entry is already gone when
    // Hide runs.
    IMenu* top = Top();
    _menuStack.pop_back();
    if (top) top->Hide();
    // the pre-run popup left by the back key slides away, so the next Play slides it in again
    if (top && top == shoppingListPopup.Get() && ShoppingListPopupShowing()) CloseShoppingListPopup();
    // With false the screen below stays hidden and an empty stack does not quit the application,
    // for callers that go on to push or pop themselves.
    if (!showNextMenu) return;
    if (_menuStack.empty()) {
        eng::Application::Quit();
        return;
    }
    if (IMenu* next = Top()) next->Show();
}

void MenuManager::HideAllMenus() {
    if (_menuStack.empty()) {
        eng::Log::ErrorF("{0}: Unable to hide all menus.", ToString());
        return;
    }
    // The top alone needs Hide, as PushMenu hid the screens under it when it covered them.
    IMenu* top = Top();
    _menuStack.pop_back();
    if (top) top->Hide();
    _menuStack.clear();
}

void MenuManager::ClearToMainMenu() {
    HideAllMenus();
    DisplayMainMenu();
}

// Shows a screen without putting it on the stack, so this call does not make it the receiver of
// the back key.
void MenuManager::ShowMenu(IMenu* menu) {
    if (menu) menu->Show();
}

// Puts the challenge screen on the stack unshown, to appear when the screen placed above it is
// popped. The old top is not hidden here; a caller that wants it gone hides it first, as
// DisplayScratchCardMenu does.
void MenuManager::AddToMenuStack() {
    if (_challengeMenu) _menuStack.push_back(_challengeMenu);
}

void MenuManager::PushWeeklyChallengesMenu() {
    if (_weeklyChallengeMenu) _menuStack.push_back(_weeklyChallengeMenu);
}

// ---------------------------------------------------------------- display operations

void MenuManager::DisplayMainMenu() {
    // the login calendar over the unshown title; closing it pops back to the title
    if (auto* calendar = dynamic_cast<DailyRewardsPopup*>(dailyRewardsPopup.Get()))
        if (_menuMain && calendar->CanClaim() && TutorialManager::CompletedTutorial() &&
            RemoteConfiguration::DailyRewardsEnabled()) {
            // Placed without Show. PushMenu then calls Hide on the title, not on the screen that
            // was the top before, so a caller with another screen still open has to put that one
            // away itself, as MenuPause::ReturnToTitle does.
            _menuStack.push_back(_menuMain);
            PushMenu(calendar);
            return;
        }
    // the calendar comes before the scratch cards once those screens are in the scene; the cards
    // are placed over the title only when their screen exists, else the title would stay hidden
    if (SaveData::ScratchCardTotal() > 0 && _menuScratchCard && _menuMain) {
        _menuStack.push_back(_menuMain);
        DisplayScratchCardMenu(false);
        return;
    }
    PushOrMissing(_menuMain.Get(), "MenuMain");
}

void MenuManager::DisplayDailyRewardsMenu() { PushOrMissing(dailyRewardsPopup.Get(), "DailyRewardsPopup"); }
void MenuManager::DisplayShopMenu() { PushOrMissing(_menuShop.Get(), "MenuShop"); }
void MenuManager::DisplayPurchaseMenu() { PushOrMissing(_menuPurchases.Get(), "MenuPurchases"); }
void MenuManager::DisplayPurchasesPopup() { PushOrMissing(_purchasesPopup.Get(), "PurchasesPopup"); }
void MenuManager::DisplayVIPMenu() { PushOrMissing(_vipPopup.Get(), "VIPPopup"); }
void MenuManager::DisplayCharacterSelect() { PushOrMissing(_menuCharacterSelect.Get(), "MenuCharacterSelect"); }
void MenuManager::DisplayCustomise() { PushOrMissing(_menuCustomisationScreen.Get(), "MenuCustomise"); }
void MenuManager::DisplaySettingsMenu() { PushOrMissing(_menuSettings.Get(), "MenuSettings"); }
void MenuManager::DisplayMoreGames() { PushOrMissing(_moreGamesMenu.Get(), "VantrelMoreGamesManager"); }
void MenuManager::DisplaySpinWheel() { PushOrMissing(_wheelSpin.Get(), "MenuWheelSpin"); }
void MenuManager::DisplayMissionsMenu() {
    // The static_cast is not checked at run time: it relies on Awake filling _menuMissions from a
    // MenuMissions lookup.
    if (auto* missions = static_cast<GameEngine::MenuMissions*>(_menuMissions.Get()))
        if (MenuShoppingList* list = missions->shoppingList.Get()) list->UpdateValues();
    PushOrMissing(_menuMissions.Get(), "MenuMissions");
}
void MenuManager::DisplayChallengesMenu() {
    if (_challengeMenu) PushMenu(_challengeMenu.Get());
}
void MenuManager::DisplayWeeklyChallengeMenu() {
    if (_weeklyChallengeMenu) PushMenu(_weeklyChallengeMenu.Get());
}

void MenuManager::DisplayScratchCardMenu(bool slipInChallengeMenu) {
    if (!_menuScratchCard) {
        Missing("MenuScratchCard");
        return;
    }
    if (!slipInChallengeMenu) {
        PushMenu(_menuScratchCard.Get());
        return;
    }
    // PushMenu does not fit this case: once the challenge screen is slipped in it is the top, so
    // PushMenu would hide it and leave the old screen showing. From the title alone the stack
    // becomes title, challenge, scratch cards, and popping the cards shows the challenge screen.
    AudioManager::PlaySound("Menu Forward");
    if (!_menuStack.empty()) {
        // Tested before AddToMenuStack, or a repeated request would leave an extra challenge entry
        // on the stack.
        if (Top() == _menuScratchCard.Get()) return;
        if (IMenu* top = Top()) top->Hide();
    }
    AddToMenuStack();
    _menuStack.push_back(_menuScratchCard);
    _menuScratchCard->Show();
}

void MenuManager::DisplayLevelEndMenu() { PushOrMissing(_menuDeath.Get(), "MenuDeath"); }
void MenuManager::OpenResurrectionMenu() { PushOrMissing(_menuResurrection.Get(), "MenuResurrection"); }

void MenuManager::DisplayPauseMenu() {
    AudioManager::StopSound("Shield");
    AudioManager::StopSound("Magnet");
    AudioManager::StopSound("Boost");
    TempData::IsPaused = true;
    PushOrMissing(_menuPause.Get(), "MenuPause");
}

void MenuManager::DisplayPlayMenu() {
    TempData::IsPaused = false;
    PushOrMissing(_hudMenu.Get(), "HUDMenu");
}

// True means that the return to the title has been made and the caller must stop. Without a
// GameManager nothing counts as refused.
bool MenuManager::RefuseRunWithoutLevels() {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || !gm->LevelDataRefused()) return false;
    // the HUD over an empty scene could be left by neither pause nor back: the title comes
    // back instead, with a word why
    TempData::ChallengeModeEnabled = false;
    ClearToMainMenu();
    MessageBox::Show("Levels", "The levels could not be loaded.", MsgBoxType::OK);
    return true;
}

void MenuManager::DisplayRunPopup() {
    if (RefuseRunWithoutLevels()) return;
    if (!TutorialManager::CompletedTutorial() && TutorialManager::ShowPopUpTutorial() && TutorialManager::tutorialPopup) {
        // The tutorial popup does not go through PushMenu here, so the old screens are put away
        // and the forward sound is played by hand.
        HideAllMenus();
        TutorialManager::ShowTutorialPopup();
        AnalyticsLogger::LogScreenEvent("Start_Popup", "Tutorial_Popup");
        AudioManager::PlaySound("Menu Forward");
        return;
    }
    if (shoppingListPopup) {
        PushMenu(shoppingListPopup.Get());
        // Popup toggles the slide, so this slides in only if the popup was away before; PopMenu
        // sees to that when the back key closes it.
        if (auto* slide = shoppingListPopup->GetComponent<UIPopup>()) slide->Popup();
        AnalyticsLogger::LogScreenEvent("Start_Popup", "Shopping_List_Popup");
        return;
    }
    // a scene without a pre-run popup goes straight into the run rather than leaving the player
    // on an empty screen after the title has slid out
    PlayGame();
}

void MenuManager::CloseShoppingListPopup() {
    if (!shoppingListPopup) return;
    if (auto* slide = shoppingListPopup->GetComponent<UIPopup>()) slide->Popup();
}

bool MenuManager::ShoppingListPopupShowing() const {
    const UIPopup* slide = shoppingListPopup ? shoppingListPopup->GetComponent<UIPopup>() : nullptr;
    return slide && slide->IsShowing();
}

void MenuManager::DisplayChallengeEndMenu() {
    // Leaves before anything is reset, so without the end screen the run is not ended here. After
    // a declined save-me offer that screen is still the top, and PushMenu hides it under the
    // results.
    if (!_challengeEndMenu) return;
    TempData::ResetData();
    if (PlayerController* p = PlayerController::Instance.Get()) p->KillPlayer(true, nullptr);
    EndGame();
    PushMenu(_challengeEndMenu.Get());
}

// Swaps the top for the death screen: HUD, save-me becomes HUD, death. Passing false keeps the HUD
// from being shown in between.
void MenuManager::OnDeathMenuShow() {
    PopMenu(false);
    PushOrMissing(_menuDeath.Get(), "MenuDeath");
}

void MenuManager::DisplayAgeSelection() {
    if (ConsentForm::Showing) return;
    if (!_ageVerificationMenu) {
        Missing("AgeVerificationMenu");
        return;
    }
    _ageVerificationMenu->Show();
}

void MenuManager::DisplayConsentForm() {
    if (ConsentForm::Showing) return;
    if (!_consentForm) {
        Missing("ConsentForm");
        return;
    }
    _consentForm->Show();
    // Set only once a form is there to close. MenuPause and MenuResurrection ignore back while the
    // flag is set, so setting it without a form would block them.
    ConsentForm::Showing = true;
}

void MenuManager::HideConsentForm() {
    // The age gate asks too, for a form that never showed; only an answer on the form itself
    // sends a new player on into the first run.
    const bool answered = ConsentForm::Showing;
    if (_consentForm) _consentForm->Hide();
    // Cleared before the title or the top screen acts, so neither finds the form still marked as
    // up.
    ConsentForm::Showing = false;
    if (answered && !TutorialManager::CompletedTutorial()) {
        if (auto* title = dynamic_cast<Vantrel::GameEngine::MenuMain*>(_menuMain.Get())) {
            title->TapToPlayOnClick();
            return;
        }
    }
    if (IMenu* top = Top()) top->Show();
}

// ---------------------------------------------------------------- run control

void MenuManager::PlayGame() {
    if (RefuseRunWithoutLevels()) return;
    if (auto* gm = GameManager::Instance.Get()) gm->StartNewGame();
    DisplayPlayMenu();
}

void MenuManager::EndGame() {
    if (auto* gm = GameManager::Instance.Get()) gm->EndGame();
    // Written after GameManager's own EndGame, so MainMenu is the state left behind whatever that
    // call sets, and a focus loss then no longer opens the pause screen.
    TempData::GameState = GameState::MainMenu;
}

void MenuManager::RestartGame() {
    if (auto* gm = GameManager::Instance.Get()) gm->RunAgain();
}

// The HUD forwarders use the typed static reference, since _hudMenu is held as a plain IMenu.
void MenuManager::SetPlayResumeCountdown() {
    if (auto* hud = HUDMenu.Get()) hud->WaitForPauseResume();
}

void MenuManager::SendNotification(const std::string& title, const std::string& message) {
    if (auto* hud = HUDMenu.Get()) hud->ShowNotification(title, message);
}
void MenuManager::SendChestNotification(int id) {
    if (auto* hud = HUDMenu.Get()) hud->ShowChestNotification(id);
}
void MenuManager::SendLetterNotification() {
    if (auto* hud = HUDMenu.Get()) hud->ShowLetterNotification();
}
void MenuManager::UpdateCoinDisplay() {
    if (auto* hud = HUDMenu.Get()) hud->UpdateCoinDisplay();
}
void MenuManager::UpdateMultiplyerDisplay() {
    if (auto* hud = HUDMenu.Get()) hud->UpdateMultiplier();
}

}  // namespace Vantrel::GameEngine
