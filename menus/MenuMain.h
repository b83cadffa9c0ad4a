#pragma once
// The title screen between runs: play, the buttons that open the other screens, the shield
// window (a shield for coins or for a video), and the current character in front of the menu
// camera. Before the tutorial is complete most buttons are hidden. Every button but the shield
// window and the character offer slides the menu out first and then asks the router for its
// screen; the back key asks whether to quit.
#include <functional>
#include <string>

#include "menus/IMenu.h"
#include "platform/routines/routine.h"

class UIPopup;

namespace eng {
class Button;
class Label;
class Image;
}  // namespace eng

namespace Vantrel::GameEngine {

class CharacterAdvertisement;
class WeeklyChallengeMenu;

class MenuMain : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuMain")

    // ---- set in the scene
    eng::Ref<UIPopup> mainPanelAnimation, shieldWindowPopup;
    eng::Ref<eng::Button> tapToPlayButton, settingsButton, moreGamesButton, missionsButton, spinMenuButton,
        weeklyChallengeButton, challengesButton, vipButton, characterSelectionButton, shopButton,
        characterAdvertisementButton, shieldButton;
    eng::Ref<eng::Button> closeShieldButton, freeShieldButton, buyShieldButton;
    // The text of the shield counter; the player data's shield setter keeps it in step.
    std::string shieldText;
    eng::Ref<eng::Label> shieldLabel;
    // hide this button until the tutorial is complete
    bool settings = true, moreGames = true, weeklyChallenge = true, missions = true, shield = true,
         spinningWheel = true, challenges = true, characterSelection = true, characterAdvertisement = true,
         vip = true, shop = true;
    eng::Ref<eng::Image> characterSelectionImage, characterAdvertisementImage;
    eng::Ref<eng::Label> characterSelectionText, characterAdvertisementText, weeklyChallengeTimer;
    eng::Ref<eng::GameObject> weeklyChallengeNotification;
    bool createdCharacter = false;
    eng::Ref<eng::GameObject> previewedCharacter;
    // The character-by-videos offer's panel over this menu; none when the scene has no offer.
    eng::Ref<CharacterAdvertisement> characterAdvertisementPanel;
    bool hasShownPopup = false;

    static constexpr int ShieldPrice = 300;

    std::string DumpText() const override { return shieldText; }
    // Writes the shield counter (the player data calls it when the count changes).
    void SetShieldText(int shields);

    void Show() override;
    void Hide() override;
    void OnBackButtonPressed() override;
    void GemClick() override { NotEnoughMoney(); }
    void CoinClick() override { NotEnoughMoney(); }
    void StartCameraTransition() override;

    void TapToPlayOnClick();
    void MoreGamesClick();
    void SettingsButtonOnClick();
    void MissionsButtonOnClick();
    void CharacterAdOnClick();
    void VIPOnClick();
    void SpinningWheelOnClick();
    void ChallengesButtonOnClick();
    void WeeklyChallengesButtonOnClick();
    void CharactersButtonOnClick();
    void ShopButtonOnClick();
    void ShieldClick();
    void CloseShieldClick();
    void AdvertShieldClick();
    void BuyShieldClick();
    void NotEnoughMoney();

    // Starts a run (the pre-run popups' continue buttons).
    void OnContinue();
    void DisplayScratchCard();

    void CreateCharacterModels();
    void DestroyCharacterModels();
    void InitialiseCharacter();
    void SetMenuLayout();
    void SetCharacterImages();
    void SetCharacterAd();

    bool Animating() const { return _animating; }

protected:
    void Start() override;

private:
    eng::Routine AnimatedShow(std::function<void()> finish);
    eng::Routine AnimatedHide(std::function<void()> finish);
    eng::Routine UpdateWeeklyChallengeTimer();
    WeeklyChallengeMenu* WeeklyMenu();
    // Slides out, then opens a screen through the router; when the router had no such screen
    // the title slides back in rather than leaving the player on an empty scene.
    void Navigate(const char* buttonClicked, std::function<void()> open);
    static void SetVisible(const eng::Ref<eng::Button>& button, bool visible);

    bool _animating = false;
};

}  // namespace Vantrel::GameEngine
