#pragma once
// The attachment screen of the selected character: one tab per attachment type it has (the
// arrows wrap around), the attachments of the shown type as a row, trying one on the character
// screen's model, and buying or equipping it with coins or gems.
//
// What is tried on lives only in the character manager's preview choice; buying or equipping
// stores the choice at once, and leaving by back puts the preview back to the stored one.
#include <functional>
#include <string>
#include <vector>

#include "foundation/AttachmentType.h"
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
class CharacterAttachment;
class MenuCharacterSelect;

class MenuCustomise : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuCustomise")

    // One tab of the type selector.
    struct AttachmentTypeButton {
        eng::Ref<eng::Label> name;
        eng::Ref<eng::Image> image;
    };

    MenuCustomise() {
        useMainCamera = true;
        _bannerPosition = BannerPosition::Bottom;
    }

    // ---- set in the scene
    eng::Ref<UIPopup> topCenterPanelAnimation, bottomCenterPanelAnimation, bottomPanelAnimation;
    eng::Ref<eng::GameObject> attachmentScrollArea;
    std::string checkMark;
    eng::Ref<eng::Button> purchaseButton, selectedButton, backButton;
    std::vector<AttachmentTypeButton> attachmentTypeButtons;  // previous, shown, next
    std::vector<eng::Ref<eng::Button>> attachmentIndexButtons;  // 0 previous group, 1 next group
    eng::Ref<eng::Label> attachmentNameText, attachmentDescriptionText, attachmentPriceText;
    eng::Ref<eng::Image> currencyImage;

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void CoinClick() override;
    void GemClick() override { CoinClick(); }
    void StartCameraTransition() override;

    void ChangeAttachmentType(int typeIndex);
    void OnAttachmentSelect(int index) { SetAttachment(index); }
    void SetAttachment(int index);
    void BuyClick();
    void NotEnoughMoney();
    void BackButtonOnClick();
    void SetBottomPanels();
    eng::GameObject* PreviewedCharacter();
    static void MoveToLayer(eng::GameObject* go, int layer);

    int AttachmentTypeIndex() const { return _attachmentTypeIndex; }
    int AttachmentIndex() const { return _attachmentIndex; }
    const std::vector<int>& AttachmentTypes() const { return _attachmentTypes; }
    const std::vector<eng::Ref<eng::Button>>& AttachmentButtons() const { return _attachmentButtons; }
    bool Animating() const { return _animating; }

protected:
    void Start() override;

private:
    AttachmentType ShownType() const;
    void BuildTypeButtons();
    void BuildAttachmentButtons();
    void SelectStoredAttachment();
    void SetPanel(int index);
    void RefreshCheckMarks();
    void Equip();
    void DressPreview();
    void Leave(std::function<void()> finish);

    CharacterManager* _characterManager = nullptr;
    MenuCharacterSelect* _characterSelectionMenu = nullptr;
    std::vector<int> _attachmentTypes;
    int _attachmentTypeIndex = 0;
    std::vector<CharacterAttachment*> _currentAttachmentList;
    std::vector<eng::Ref<eng::Button>> _attachmentButtons;
    std::vector<eng::Ref<eng::Image>> _attachmentCheckMarks;
    int _attachmentIndex = -1;
    int _previousAttachmentIndex = -1;
    bool _animating = false;
};

}  // namespace Vantrel::GameEngine
