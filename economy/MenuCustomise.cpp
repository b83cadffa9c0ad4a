/*
 * Lets the player browse, try on, buy and equip attachments of the current character, one type at
 * a time. Show collects the types, then builds the type tabs, the strip and the panel in that
 * order; the arrows repeat those steps for another type. The manager keeps two choices per type:
 * the menu choice, set by browsing, and the current one, set by Equip. The dressed model belongs
 * to MenuCharacterSelect and is only borrowed here, so the back button resets the menu choices and
 * dresses it again before returning.
 */
#include "economy/MenuCustomise.h"

#include "economy/CharacterShopParts.h"
#include "economy/MenuCharacterSelect.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AttachmentManager.h"
#include "foundation/AudioManager.h"
#include "foundation/Character.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/ConsentForm.h"

namespace Vantrel::GameEngine {

namespace {
MenuManager* Router() { return MenuManager::instance.Get(); }

void SetShown(const eng::Ref<eng::Button>& b, bool shown) {
    if (eng::Button* button = b.Get()) button->gameObject()->SetActive(shown);
}
}  // namespace

void MenuCustomise::Start() {
    _characterManager = CharacterManager::Instance();
    if (auto* b = backButton.Get()) b->onClick.AddListener([this] { BackButtonOnClick(); });
    // The one button serves both buying and equipping; BuyClick decides by the unlock flag.
    if (auto* b = purchaseButton.Get()) b->onClick.AddListener([this] { BuyClick(); });
    // the arrows read the shown group when tapped, not when bound
    if (attachmentIndexButtons.size() > 0 && attachmentIndexButtons[0])
        attachmentIndexButtons[0]->onClick.AddListener([this] { ChangeAttachmentType(_attachmentTypeIndex - 1); });
    if (attachmentIndexButtons.size() > 1 && attachmentIndexButtons[1])
        attachmentIndexButtons[1]->onClick.AddListener([this] { ChangeAttachmentType(_attachmentTypeIndex + 1); });
}

// The index must name a collected type, and at() checks the bounds. Callers therefore make sure
// that the type list is not empty first.
AttachmentType MenuCustomise::ShownType() const {
    return static_cast<AttachmentType>(_attachmentTypes.at(static_cast<size_t>(_attachmentTypeIndex)));
}

void MenuCustomise::Show() {
    IMenu::Show();
    if (!_characterManager) _characterManager = CharacterManager::Instance();
    if (_characterManager && !_characterManager->characterCustomisationMenu)
        _characterManager->characterCustomisationMenu = this;
    AnalyticsLogger::LogScreenEvent("MenuCustomise", "");
    // Collected again on each visit, since another character with other groups may have been
    // selected in the meantime.
    _attachmentTypes.clear();
    if (Character* c = CharacterManager::CurrentCharacter())
        for (const auto& group : c->attachments) _attachmentTypes.push_back(static_cast<int>(group.attachmentType));
    _attachmentTypeIndex = 0;
    // With nothing to show, the error is logged but the panel still slides in below, so the player
    // can go back.
    if (_attachmentTypes.empty() || !_characterManager) {
        eng::Log::ErrorF("{0}: Attachment buttons not found.", ToString());
        eng::Log::ErrorF("{0}: No attachment found.", ToString());
    } else {
        // The order matters: the strip step fills _currentAttachmentList, and the last step checks
        // the stored index against it.
        BuildTypeButtons();
        BuildAttachmentButtons();
        SelectStoredAttachment();
    }
    StartCoroutine(SlideScreenPanel(topCenterPanelAnimation, &_animating, true, [this] {
        RefreshCheckMarks();
        StartCameraTransition();
    }));
}

void MenuCustomise::SelectStoredAttachment() {
    const int stored = _characterManager->GetCurrentAttachmentIndex(ShownType());
    // A stored index outside the list, such as 4 in a list of 3, is logged and leaves the panel as
    // it was.
    if (stored < 0 || stored >= static_cast<int>(_currentAttachmentList.size())) {
        eng::Log::ErrorF("{0}: No attachment found.", ToString());
        return;
    }
    // the panel follows the stored choice; the preview keeps what it wears
    _attachmentIndex = stored;
    // The index already matches, so SetAttachment skips the menu choice and the dressing and only
    // refreshes the panel.
    SetAttachment(stored);
}

void MenuCustomise::ChangeAttachmentType(int k) {
    if (_attachmentTypes.empty() || !_characterManager) return;
    const int last = static_cast<int>(_attachmentTypes.size()) - 1;
    // Wraps at both ends: with three types, 3 becomes 0 and -1 becomes 2.
    _attachmentTypeIndex = k > last ? 0 : (k < 0 ? last : k);
    BuildTypeButtons();
    BuildAttachmentButtons();
    SelectStoredAttachment();
    RefreshCheckMarks();
}

// Three or more types fill three tabs, with the shown type in the middle and its neighbours on
// either side. One or two types use the middle tab only, and a single type hides the arrows as
// well.
void MenuCustomise::BuildTypeButtons() {
    const int n = static_cast<int>(_attachmentTypes.size());
    for (auto& arrow : attachmentIndexButtons) SetShown(arrow, n > 1);
    Character* c = CharacterManager::CurrentCharacter();
    auto fill = [&](size_t tab, int typeIndex) {
        if (tab >= attachmentTypeButtons.size() || !c) return;
        const auto type = static_cast<AttachmentType>(_attachmentTypes[static_cast<size_t>(typeIndex)]);
        const Character::Attachment* group = c->GetAttachmentGroup(type);
        AttachmentTypeButton& b = attachmentTypeButtons[tab];
        if (auto* l = b.name.Get()) l->text = std::string(AttachmentTypeName(type));
        if (!group || group->attachments.empty()) return;
        // The tab's picture is the group's last entry. The empty group is ruled out above, because
        // back() needs at least one element.
        const CharacterAttachment& a = *group->attachments.back();
        if (auto* img = b.image.Get()) {
            img->sprite = a.sprite;
            eng::SetNativeSize(*img);
            img->transform().SetLocalScale({a.typeButtonSpriteScale.x, a.typeButtonSpriteScale.y, 0});
        }
    };
    if (n >= 3) {
        // With four types and index 0, the tabs show types 3, 0 and 1. In C++ -1 % 4 is -1, so n
        // is added before the second remainder to bring the result into range.
        for (int i = 0; i < 3; ++i) fill(static_cast<size_t>(i), ((_attachmentTypeIndex + i - 1) % n + n) % n);
    } else {
        fill(1, _attachmentTypeIndex);
    }
    for (size_t tab : {size_t{0}, size_t{2}}) {
        if (tab >= attachmentTypeButtons.size()) continue;
        if (auto* img = attachmentTypeButtons[tab].image.Get()) {
            // Switches the whole tab through the picture's parent, or the picture alone if it has
            // none.
            eng::Transform* parent = img->transform().Parent();
            (parent ? parent->gameObject() : img->gameObject())->SetActive(n >= 3);
        }
    }
    // The arrows stand further out when three tabs lie between them and closer in around a single
    // one.
    const float x = n >= 3 ? 600.0f : 370.0f;
    if (attachmentIndexButtons.size() > 0 && attachmentIndexButtons[0])
        attachmentIndexButtons[0]->transform().SetLocalPosition({-x, 0, 0});
    if (attachmentIndexButtons.size() > 1 && attachmentIndexButtons[1])
        attachmentIndexButtons[1]->transform().SetLocalPosition({x, 0, 0});
}

// Needs the manager and at least one type; Show and ChangeAttachmentType check both before
// calling.
void MenuCustomise::BuildAttachmentButtons() {
    for (auto& b : _attachmentButtons)
        if (eng::Button* button = b.Get()) eng::Destroy(button->gameObject());
    _attachmentButtons.clear();
    _currentAttachmentList.clear();
    _attachmentCheckMarks.clear();
    const auto& list = _characterManager->GetAttachmentListByIndex(SaveData::CurrentCharacter(), ShownType());
    // These are borrowed pointers: the manager's list owns the attachments. The copy is filled
    // before the scroll area is tested, so the panel, buying and equipping still have their data
    // when no strip can be drawn.
    for (const auto& a : list) _currentAttachmentList.push_back(a.get());
    eng::GameObject* area = attachmentScrollArea.Get();
    if (!area) return;
    const int count = static_cast<int>(_currentAttachmentList.size());
    for (int i = 0; i < count; ++i) {
        CharacterAttachment* a = _currentAttachmentList[static_cast<size_t>(i)];
        // a group's first entry is everyone's, whatever was stored for it
        if (i == 0) a->SetUnlocked(true);
        StripTile tile = AddStripTile(area, a->ID, a->sprite, a->spriteWidth, {a->spriteWidth, a->spriteWidth},
                                      a->spriteScale, i, count, checkMark, a->checkMarkOffset, a->Unlocked());
        tile.image->color = a->colorOverride;
        // the mark keeps its 0.45 world scale under the scaled button
        const float s = a->spriteScale != 0 ? 0.45f / a->spriteScale : 0.45f;
        // A sprite scale of 0.9 gives the mark 0.5, and 0.9 times 0.5 is 0.45 again. A scale of
        // zero takes 0.45 directly, which avoids dividing by zero.
        tile.markObject->transform().SetLocalScale({s, s, s});
        tile.button->onClick.AddListener([this, i] { OnAttachmentSelect(i); });
        _attachmentButtons.push_back(tile.button);
        _attachmentCheckMarks.push_back(tile.mark);
    }
}

void MenuCustomise::RefreshCheckMarks() {
    // Mark i belongs to attachment i, as both lists are filled in the same order. A missing
    // partner is logged and the remaining marks are still updated.
    for (size_t i = 0; i < _attachmentCheckMarks.size(); ++i) {
        eng::Image* mark = _attachmentCheckMarks[i].Get();
        CharacterAttachment* a = i < _currentAttachmentList.size() ? _currentAttachmentList[i] : nullptr;
        if (!mark || !a) {
            eng::Log::ErrorF("{0}: Index Error - {1}", ToString(), static_cast<int>(i));
            continue;
        }
        mark->SetEnabled(a->Unlocked());
    }
}

// Looks up the selection screen on first need and remembers it. The result is null when that
// screen has not registered or has no model standing, so callers must test it.
eng::GameObject* MenuCustomise::PreviewedCharacter() {
    if (!_characterSelectionMenu && _characterManager)
        _characterSelectionMenu = _characterManager->characterSelectionMenu.Get();
    return _characterSelectionMenu ? _characterSelectionMenu->GetCharacter() : nullptr;
}

void MenuCustomise::MoveToLayer(eng::GameObject* go, int layer) { MoveTreeToLayer(go, layer); }

// Puts the manager's choices on the model, so a choice has to be stored or reset there before this
// is called. Without a model nothing happens.
void MenuCustomise::DressPreview() {
    eng::GameObject* model = PreviewedCharacter();
    if (!model || !_characterManager) return;
    if (auto* parts = model->GetComponent<AttachmentManager>())
        _characterManager->ApplyAttachments(CharacterManager::CurrentCharacter(), parts, true);
}

void MenuCustomise::SetAttachment(int index) {
    if (index < 0 || index >= static_cast<int>(_currentAttachmentList.size())) return;
    // A new entry is tried on at once, owned or not, but only as the menu choice. What the
    // character has equipped changes in Equip alone.
    if (index != _attachmentIndex) {
        _attachmentIndex = index;
        _characterManager->SetMenuAttachmentIndex(ShownType(), index);
        DressPreview();
    }
    SetPanel(index);
}

// Does not check the index; SetAttachment and BuyClick do so before the call gets here.
void MenuCustomise::SetPanel(int index) {
    CharacterAttachment* a = _currentAttachmentList[static_cast<size_t>(index)];
    if (auto* l = attachmentNameText.Get()) l->text = a->ID;
    if (auto* l = attachmentDescriptionText.Get()) l->text = a->description;
    if (auto* icon = currencyImage.Get())
        if (auto profile = CharacterManager::GameProfile()) icon->sprite = profile->GetCurrencySprite(a->priceType, 0);
    // Compared with the equipped entry, not the one tried on, so a previewed item still offers the
    // purchase button until it is equipped.
    const int equipped = _characterManager->GetCurrentAttachmentIndex(ShownType());
    SetShown(purchaseButton, index != equipped);
    SetShown(selectedButton, index == equipped);
    ShowPrice(attachmentPriceText.Get(), currencyImage.Get(), a->Unlocked(), a->price,
              index != _previousAttachmentIndex, "OnAttachmentSelect");
    // Written after the comparison above, so the effect plays for a newly shown item but not when
    // the same one is refreshed.
    _previousAttachmentIndex = index;
}

// The choice is stored first, because SetPanel reads it back from the manager to swap the purchase
// button for the selected one.
void MenuCustomise::Equip() {
    _characterManager->SetCurrentAttachment(ShownType(), _attachmentIndex);
    SetPanel(_attachmentIndex);
}

void MenuCustomise::BuyClick() {
    // Show may have found no attachments, so the tap can arrive with nothing to buy.
    if (!_characterManager || _attachmentIndex < 0 ||
        _attachmentIndex >= static_cast<int>(_currentAttachmentList.size()))
        return;
    CharacterAttachment* a = _currentAttachmentList[static_cast<size_t>(_attachmentIndex)];
    if (a->Unlocked()) {
        Equip();
        AudioManager::PlaySound("Equip");
        return;
    }
    if (!CanAfford(a->priceType, a->price)) {
        NotEnoughMoney();
        return;
    }
    // The logged name holds the position within the group, so the third entry is "Attachment_2"
    // whatever its type.
    PayFor(a->priceType, a->price, eng::Format("Attachment_{0}", _attachmentIndex));
    // Unlocked before Equip, so the panel drawn there no longer shows a price. The save follows
    // the charge, the unlock and the new choice.
    a->SetUnlocked(true);
    Equip();
    SaveData::SaveAll();
    RefreshCheckMarks();
    CelebratePurchase("OnAttachmentPurchase");
}

void MenuCustomise::BackButtonOnClick() {
    if (_animating || ConsentForm::Showing) return;
    Leave([this] {
        AnalyticsLogger::LogEvent("MenuCustomise", "ButtonClicked", "MenuCharacterSelect");
        // The reset has to come before the dressing, so that items only tried on do not stay on
        // the model the character screen shows next.
        if (_characterManager) _characterManager->ResetMenuAttachments();
        DressPreview();
        if (auto* r = Router()) r->DisplayCharacterSelect();
    });
}

void MenuCustomise::NotEnoughMoney() {
    if (_animating) return;
    Leave([] {
        if (auto* r = Router()) r->DisplayPurchasesPopup();
    });
}

// A tap on the coin counter leads to the purchase menu, whereas a price the player cannot pay
// leads to the popup.
void MenuCustomise::CoinClick() {
    if (_animating) return;
    Leave([] {
        if (auto* r = Router()) r->DisplayPurchaseMenu();
    });
}

// Every exit of this screen goes through here; its work runs in the callback, once the panel has
// slid out.
void MenuCustomise::Leave(std::function<void()> finish) {
    StartCoroutine(SlideScreenPanel(topCenterPanelAnimation, &_animating, false, std::move(finish)));
}

void MenuCustomise::SetBottomPanels() {
    PopBottomPanels(bottomCenterPanelAnimation.Get(), bottomPanelAnimation.Get());
}

// Called from the slide-in callback in Show; the pose itself is applied one frame later.
void MenuCustomise::StartCameraTransition() { StartCoroutine(MenuCameraNextFrame()); }

}  // namespace Vantrel::GameEngine
