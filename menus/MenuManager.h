#pragma once
// The screen router of the main scene. It keeps the stack of open screens, of which only the top
// is shown, offers one display operation per screen, starts and ends runs through the run
// controller, passes the back key to the top screen, runs the static per-frame list and opens
// the pause screen when the application loses focus during a run.
//
// Screens that are not in the scene are absent: their display operations log that the screen is
// missing and change nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/UiEvent.h"

namespace Vantrel::GameEngine {

class IMenu;
class MenuTopBar;
class MenuMain;
class MessageBox;
class VIPPopup;
class PurchasesPopup;
class BannerManager;
class HUDMenu;
class VantrelMoreGamesManager;

class MenuManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MenuManager")

    // The registered router; none outside the main scene.
    static inline eng::Ref<GameEngine::MenuManager> instance;
    // The screens the router collected when it was created (static accessors of the fields).
    static inline eng::Ref<GameEngine::MenuTopBar> MenuTopBar;
    static inline eng::Ref<GameEngine::MenuMain> MenuMain;
    static inline eng::Ref<GameEngine::VIPPopup> VIPPopup;
    static inline eng::Ref<GameEngine::PurchasesPopup> PurchasesPopup;
    static inline eng::Ref<GameEngine::HUDMenu> HUDMenu;
    static inline eng::Ref<GameEngine::VantrelMoreGamesManager> MoreGamesMenu;

    // Called once a frame after the back key has reached the top screen; it outlives the scene.
    // Members join and leave while it runs: a run calls those that were members when it began.
    static inline eng::UiEvent<> onUpdate;

    // ---- stack
    void PushMenu(IMenu* menu);
    void PopMenu(bool showNextMenu);
    void PopMenu() { PopMenu(true); }
    void HideAllMenus();
    void ClearToMainMenu();
    void ShowMenu(IMenu* menu);
    void AddToMenuStack();
    void PushChallengesMenu() { AddToMenuStack(); }
    void PushWeeklyChallengesMenu();
    const std::vector<eng::Ref<IMenu>>& MenuStack() const { return _menuStack; }
    IMenu* Top() const;

    // ---- display operations
    void DisplayMainMenu();
    void DisplayDailyRewardsMenu();
    void DisplayShopMenu();
    void DisplayPurchaseMenu();
    void DisplayPurchasesPopup();
    void DisplayVIPMenu();
    void DisplayCharacterSelect();
    void DisplayCustomise();
    void DisplaySettingsMenu();
    void DisplayMoreGames();
    void DisplaySpinWheel();
    void DisplayMissionsMenu();
    void DisplayChallengesMenu();
    void DisplayWeeklyChallengeMenu();
    void DisplayScratchCardMenu(bool slipInChallengeMenu);
    void DisplayLevelEndMenu();
    void OpenResurrectionMenu();
    void DisplayPauseMenu();
    void DisplayPlayMenu();
    void DisplayRunPopup();
    // Toggles the pre-run popup's slide; the popup's continue and the back key close it with it.
    void CloseShoppingListPopup();
    bool ShoppingListPopupShowing() const;
    void DisplayChallengeEndMenu();
    void OnDeathMenuShow();
    void DisplayAgeSelection();
    void DisplayConsentForm();
    void HideConsentForm();

    // ---- run control
    void PlayGame();
    // When the level files were refused: back to the title with a message box; true then.
    bool RefuseRunWithoutLevels();
    void EndGame();
    void RestartGame();
    void SetPlayResumeCountdown();
    void OnResurrectionUsed() {}

    // ---- in-run HUD forwarding (nothing while the HUD is not in the scene)
    void SendNotification(const std::string& title, const std::string& message);
    void SendChestNotification(int id);
    void SendLetterNotification();
    void UpdateCoinDisplay();
    void UpdateMultiplyerDisplay();

    // ---- screens, collected from the router's descendants when it is created
    eng::Ref<GameEngine::MenuTopBar> _menuTopBar;
    eng::Ref<IMenu> _menuMain;
    eng::Ref<IMenu> _menuResurrection, _menuCharacterSelect, _purchasesPopup, _hudMenu, _wheelSpin,
        _challengeMenu, _challengeEndMenu, _menuDeath, _menuCustomisationScreen, _weeklyChallengeMenu,
        _menuPurchases, _menuMissions, _menuSettings, _menuPause, _menuShop, _menuShoppingList,
        _menuScratchCard, _moreGamesMenu, _vipPopup, _consentForm, _ageVerificationMenu;
    // Set in the scene.
    eng::Ref<IMenu> dailyRewardsPopup, shoppingListPopup;
    eng::Ref<BannerManager> bannerManager;

    // Whether the game runs inside an editor of the engine (focus changes are then ignored).
    static inline bool runningInEditor = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    // Pushes a screen, or logs that it is missing; false when it is missing.
    bool PushOrMissing(IMenu* menu, std::string_view screen);
    void Missing(std::string_view screen) const;

    std::vector<eng::Ref<IMenu>> _menuStack;
};

}  // namespace Vantrel::GameEngine
