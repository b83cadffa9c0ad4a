#pragma once
// The character screen: a strip of portraits, the chosen character as a model in front of the
// menu camera, buying with coins or gems, selecting an owned character, a one-run trial of a
// locked one after a rewarded video, and the way on to its attachments.
//
// The roster, unlock flags, trial timers and attachment choices belong to the character manager;
// this screen reads and changes them.
#include <functional>
#include <vector>

#include "menus/IMenu.h"
#include "platform/routines/routine.h"

class UIPopup;
namespace eng {
class Button;
class Label;
class Image;
}  // namespace eng

namespace Vantrel::GameEngine {

class CharacterManager;

class MenuCharacterSelect : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuCharacterSelect")

    MenuCharacterSelect() {
        useMainCamera = true;
        _bannerPosition = BannerPosition::Bottom;
    }

    // ---- set in the scene
    eng::Ref<UIPopup> topCenterPanelAnimation, bottomCenterPanelAnimation, bottomPanelAnimation;
    eng::Ref<eng::GameObject> characterSelectionBackground;
    eng::Ref<eng::GameObject> characterScrollArea;
    std::string checkMark;  // picture of the owned mark
    eng::Ref<eng::Button> purchaseButton, selectedButton, trialButton, customiseButton, playButton, backButton;
    eng::Ref<eng::Label> characterNameText, characterDescriptionText, characterPriceText;
    eng::Ref<eng::Image> currencyImage;
    eng::Ref<eng::GameObject> characterHolder;

    // The preview model's layer (drawn by the menu camera).
    static constexpr int kPreviewLayer = 9;

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void GemClick() override { NotEnoughMoney(); }
    void CoinClick() override { NotEnoughMoney(); }
    void StartCameraTransition() override;

    void OnCharacterSelect(int index) { SetCharacter(index); }
    void SetCharacter(int index);
    void BuyClick();
    void WatchVidForTrialRun();
    void TrialThisCharacter(int index);
    void PlayGame();
    void GoToCustomisation();
    void BackButtonOnClick();
    void NotEnoughMoney();
    void SetBottomPanels();
    void DestroyPreviewedCharacter();
    eng::GameObject* GetCharacter() const { return _previewedCharacter.Get(); }

    int CharacterIndex() const { return _characterIndex; }
    bool Animating() const { return _animating; }
    const std::vector<eng::Ref<eng::Button>>& CharacterButtons() const { return _characterButtons; }
    const std::vector<eng::Ref<eng::Image>>& CheckMarks() const { return _characterCheckMarks; }

protected:
    void Start() override;

private:
    void BuildButtons();
    void SetPanel(int index);
    void RefreshCheckMarks();
    void Leave(std::function<void()> finish);

    CharacterManager* _characterManager = nullptr;
    std::vector<eng::Ref<eng::Button>> _characterButtons;
    std::vector<eng::Ref<eng::Image>> _characterCheckMarks;
    eng::Ref<eng::GameObject> _previewedCharacter;
    int _characterIndex = -1;
    int _previousIndex = -1;
    // A trial waits for its run: it is begun only when the slide-out has ended and the run
    // starts, so a tap ignored while sliding cannot spend the cooldown without a run.
    int _pendingTrial = -1;
    bool _animating = false;
};

}  // namespace Vantrel::GameEngine
