/*
 * Runs the character screen from slide-in to slide-out. Show rebuilds the strip and previews the
 * stored character; a tap on a tile goes to SetCharacter, which swaps the model if needed and then
 * refreshes the panel. _characterIndex is the character being looked at,
 * SaveData::CurrentCharacter the selected one, and they differ while the player browses. Buying
 * and trials act on the former. Play, back, customisation and the way to the purchases popup all
 * pass through Leave, which does their work in a callback after the panel has slid out.
 */
#include "economy/MenuCharacterSelect.h"

#include "economy/CharacterShopParts.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AttachmentManager.h"
#include "foundation/AudioManager.h"
#include "foundation/Character.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/ConsentForm.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {
// Fetched anew on each use and tested by the callers, since the exits need it only after a slide
// has ended.
MenuManager* Router() { return MenuManager::instance.Get(); }

void SetShown(const eng::Ref<eng::Button>& b, bool shown) {
    if (eng::Button* button = b.Get()) button->gameObject()->SetActive(shown);
}
}  // namespace

void MenuCharacterSelect::Start() {
    _characterManager = CharacterManager::Instance();
    // Buttons not set in the scene are skipped. Binding happens here rather than in Show, which
    // can run many times and would add another listener on each visit.
    auto bind = [this](const eng::Ref<eng::Button>& b, void (MenuCharacterSelect::*handler)()) {
        if (auto* button = b.Get()) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    bind(backButton, &MenuCharacterSelect::BackButtonOnClick);
    bind(trialButton, &MenuCharacterSelect::WatchVidForTrialRun);
    bind(customiseButton, &MenuCharacterSelect::GoToCustomisation);
    bind(playButton, &MenuCharacterSelect::PlayGame);
    bind(purchaseButton, &MenuCharacterSelect::BuyClick);
}

void MenuCharacterSelect::Show() {
    IMenu::Show();
    if (!_characterManager) _characterManager = CharacterManager::Instance();
    // Registers this screen with the manager, through which the attachment screen finds the
    // preview model. A menu already registered is kept.
    if (_characterManager && !_characterManager->characterSelectionMenu)
        _characterManager->characterSelectionMenu = this;
    // Set before SetCharacter runs, so a model left standing by GoToCustomisation counts as the
    // same character and is kept instead of being built again.
    _characterIndex = SaveData::CurrentCharacter();
    AnalyticsLogger::LogScreenEvent("MenuCharacterSelect", "");
    // Drops a trial left over from an earlier visit, so a plain tap on play cannot begin it.
    _pendingTrial = -1;
    BuildButtons();
    if (auto* bg = characterSelectionBackground.Get()) bg->SetActive(true);
    SetCharacter(SaveData::CurrentCharacter());
    StartCoroutine(SlideScreenPanel(topCenterPanelAnimation, &_animating, true, [this] {
        RefreshCheckMarks();
        StartCameraTransition();
    }));
}

void MenuCharacterSelect::BuildButtons() {
    // The tiles of the previous visit go first; otherwise each Show would add a second strip over
    // the old one.
    for (auto& b : _characterButtons)
        if (eng::Button* button = b.Get()) eng::Destroy(button->gameObject());
    _characterButtons.clear();
    _characterCheckMarks.clear();
    eng::GameObject* area = characterScrollArea.Get();
    if (!area) return;
    const int count = CharacterManager::CharacterCount();
    for (int i = 0; i < count; ++i) {
        Character* c = CharacterManager::GetCharacter(i);
        if (!c) continue;
        // the first character is everyone's from the start, whatever was stored for it
        if (i == 0) c->SetUnlocked(true);
        StripTile tile = AddStripTile(area, c->ID, c->fullBodyPortrait, c->spriteWidth,
                                      {c->spriteWidth, c->spriteWidth * 1.6f}, c->spriteScale, i, count, checkMark,
                                      c->checkMarkOffset, c->Unlocked());
        // The roster index is captured by value, so each tile keeps its own number after the loop
        // has moved on.
        tile.button->onClick.AddListener([this, i] { OnCharacterSelect(i); });
        _characterButtons.push_back(tile.button);
        _characterCheckMarks.push_back(tile.mark);
    }
}

// Reads the unlock flags again, so a character bought just now gets its mark without rebuilding
// the strip.
void MenuCharacterSelect::RefreshCheckMarks() {
    for (size_t i = 0; i < _characterCheckMarks.size(); ++i) {
        Character* c = CharacterManager::GetCharacter(static_cast<int>(i));
        if (eng::Image* mark = _characterCheckMarks[i].Get()) mark->SetEnabled(c && c->Unlocked());
    }
}

// The model is replaced only when the index changes or no model stands. The panel is refreshed
// every time, which is why buying or selecting the character already shown updates the buttons but
// leaves its model alone. An index without a character changes nothing.
void MenuCharacterSelect::SetCharacter(int index) {
    Character* c = CharacterManager::GetCharacter(index);
    if (!c) return;
    if (index != _characterIndex || !_previewedCharacter) {
        DestroyPreviewedCharacter();
        _characterIndex = index;
        if (c->characterMainMenu) {
            eng::Transform* holder = characterHolder ? &characterHolder->transform() : nullptr;
            if (eng::GameObject* model = eng::Instantiate(c->characterMainMenu, holder)) {
                // The whole tree is moved, not just the root, because child objects carry their
                // own layer and the menu camera has to draw them too.
                MoveTreeToLayer(model, kPreviewLayer);
                if (auto profile = CharacterManager::GameProfile()) {
                    model->transform().SetLocalPosition(profile->characterSelectionCharacterPosition);
                    model->transform().SetLocalEulerAngles(profile->characterSelectionCharacterRotation);
                    model->transform().SetLocalScale(profile->characterSelectionCharacterScale *
                                                     RemoteConfiguration::characterScaleMultiplier());
                }
                if (_characterManager)
                    if (auto* parts = model->GetComponent<AttachmentManager>())
                        _characterManager->ApplyAttachments(c, parts, false);
                _previewedCharacter = model;
            }
        }
    }
    SetPanel(index);
}

// Shows one of three states. The selected character gets the selected button, and the customise
// button if it has attachments. An owned one that is not selected gets the purchase button reading
// "Select". A locked one gets the same button with its price.
void MenuCharacterSelect::SetPanel(int index) {
    Character* c = CharacterManager::GetCharacter(index);
    if (!c) return;
    if (auto* l = characterNameText.Get()) l->text = c->ID;
    if (auto* l = characterDescriptionText.Get()) l->text = c->description;
    if (auto* icon = currencyImage.Get())
        if (auto profile = CharacterManager::GameProfile()) icon->sprite = profile->GetCurrencySprite(c->priceType, 0);
    const bool selected = index == SaveData::CurrentCharacter();
    SetShown(purchaseButton, !selected);
    SetShown(selectedButton, selected);
    SetShown(customiseButton, selected && c->HasAttachments());
    // The button's parent is switched, so whatever is grouped with the button disappears along
    // with it. A button without a parent is switched itself.
    eng::GameObject* trialParent = nullptr;
    if (eng::Button* t = trialButton.Get())
        trialParent = t->transform().Parent() ? t->transform().Parent()->gameObject() : t->gameObject();
    if (trialParent) trialParent->SetActive(!c->Unlocked() && !selected && c->CanTrial());
    ShowPrice(characterPriceText.Get(), currencyImage.Get(), c->Unlocked(), c->price, index != _previousIndex,
              "OnCharacterSelect");
    // Updated after ShowPrice has compared it; done earlier, the two would always match and the
    // price effect would never play.
    _previousIndex = index;
}

// One button both selects and buys. An owned character is selected at no cost; a locked one is
// paid for, unlocked and selected in one go.
void MenuCharacterSelect::BuyClick() {
    const int index = _characterIndex;
    Character* c = CharacterManager::GetCharacter(index);
    if (!c) return;
    if (c->Unlocked()) {
        SaveData::SetCurrentCharacter(index);
        SetCharacter(index);
        AudioManager::PlaySound("Equip");
        if (eng::Button* t = trialButton.Get())
            if (eng::Transform* parent = t->transform().Parent()) parent->gameObject()->SetActive(false);
        return;
    }
    if (!CanAfford(c->priceType, c->price)) {
        NotEnoughMoney();
        return;
    }
    PayFor(c->priceType, c->price, eng::Format("Character_{0}", index));
    c->SetUnlocked(true);
    // The selection is stored before SetCharacter, because SetPanel compares the index with the
    // stored one to choose the button. SaveAll comes after the charge, the unlock and the
    // selection, so that one save follows all three.
    SaveData::SetCurrentCharacter(index);
    SaveData::SaveAll();
    SetCharacter(index);
    RefreshCheckMarks();
    CelebratePurchase("OnCharacterPurchase");
}

void MenuCharacterSelect::WatchVidForTrialRun() {
    const int index = _characterIndex;
    AnalyticsLogger::LogEvent("MenuCharacterSelect", "ButtonClicked", eng::Format("TrialCharacter_{0}", index));
    Character* c = CharacterManager::GetCharacter(index);
    if (!c) return;
    if (c->CanTrial()) {
        // The index from the moment of the tap goes into the callback, so browsing on meanwhile
        // does not change which character is tried.
        VideoRewardManager::WatchVideo(RewardType::TrialRun, [this, index] { TrialThisCharacter(index); }, nullptr);
        return;
    }
    // The trial button is hidden when the panel is drawn with no trial available; this message
    // covers a trial that stopped being available since then.
    MessageBox::Show("Trial Run", "You can trial this character again in " + c->TimeRemaining() + "!", MsgBoxType::OK);
}

void MenuCharacterSelect::TrialThisCharacter(int index) {
    if (_animating) return;  // the run would not start, so the trial is not spent
    _pendingTrial = index;
    PlayGame();
}

void MenuCharacterSelect::PlayGame() {
    if (_animating) return;
    AnalyticsLogger::LogEvent("MenuCharacterSelect", "ButtonClicked", "PlayGame");
    Leave([this] {
        DestroyPreviewedCharacter();
        if (auto* bg = characterSelectionBackground.Get()) bg->SetActive(false);
        // Zero is a valid character, so only negative values mean no trial. The trial begins
        // before the router starts the run, so that it is in force by then, and the field is
        // cleared so that the next run is an ordinary one.
        if (_pendingTrial >= 0) CharacterManager::BeginCharacterTrial(_pendingTrial);
        _pendingTrial = -1;
        if (auto* r = Router()) r->PlayGame();
    });
}

void MenuCharacterSelect::BackButtonOnClick() {
    // Also ignored while the consent form is showing, so the back button cannot change the menu
    // underneath it.
    if (_animating || ConsentForm::Showing) return;
    Leave([this] {
        DestroyPreviewedCharacter();
        if (auto* bg = characterSelectionBackground.Get()) bg->SetActive(false);
        if (auto* r = Router()) {
            // Hiding comes first; the other way round it would hide the main menu just opened.
            r->HideAllMenus();
            r->DisplayMainMenu();
        }
    });
}

// Also the answer to taps on the coin and gem counters, so it can run without a failed purchase.
void MenuCharacterSelect::NotEnoughMoney() {
    if (_animating) return;
    Leave([this] {
        DestroyPreviewedCharacter();
        if (auto* bg = characterSelectionBackground.Get()) bg->SetActive(false);
        if (auto* r = Router()) r->DisplayPurchasesPopup();
    });
}

void MenuCharacterSelect::GoToCustomisation() {
    AnalyticsLogger::LogEvent("MenuCharacterSelect", "ButtonClicked", "MenuCustomise");
    // Unlike the other exits, this one keeps the preview model and the background, because the
    // attachment screen dresses that same model.
    Leave([] {
        if (auto* r = Router()) r->DisplayCustomise();
    });
}

void MenuCharacterSelect::Leave(std::function<void()> finish) {
    StartCoroutine(SlideScreenPanel(topCenterPanelAnimation, &_animating, false, std::move(finish)));
}

void MenuCharacterSelect::SetBottomPanels() {
    PopBottomPanels(bottomCenterPanelAnimation.Get(), bottomPanelAnimation.Get());
}

void MenuCharacterSelect::DestroyPreviewedCharacter() {
    if (eng::GameObject* model = _previewedCharacter.Get()) eng::Destroy(model);
    // Cleared at once, so SetCharacter sees that no model stands and builds a new one even for the
    // same index.
    _previewedCharacter = nullptr;
}

void MenuCharacterSelect::StartCameraTransition() { StartCoroutine(MenuCameraNextFrame()); }

}  // namespace Vantrel::GameEngine
