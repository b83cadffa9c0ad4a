#include "economy/MenuCharacterSelect.h"

#include "foundation/AnalyticsLogger.h"
#include "foundation/AttachmentManager.h"
#include "foundation/AudioManager.h"
#include "foundation/Character.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/ParticleSystemManager.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/device/os_bridge.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/Mission.h"
#include "run/GameManager.h"
#include "run/camera/GameCamera.h"
#include "services/BannerManager.h"
#include "services/ConsentForm.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {
MenuManager* Router() { return MenuManager::instance.Get(); }

void SetLayerRecursive(eng::GameObject* go, int layer) {
    go->SetLayer(layer);
    for (eng::Transform* child : go->transform().Children()) SetLayerRecursive(child->gameObject(), layer);
}

void Play(std::string_view effect) {
    if (auto* p = ParticleSystemManager::Instance()) p->PlayOnce(effect);
}

void SetShown(const eng::Ref<eng::Button>& b, bool shown) {
    if (eng::Button* button = b.Get()) button->gameObject()->SetActive(shown);
}

bool Affordable(RewardType kind, int price) {
    if (kind == RewardType::Coins) return SaveData::Coins() >= price;
    if (kind == RewardType::Gems) return SaveData::Gems() >= price;
    return false;
}

eng::Routine Slide(eng::Ref<UIPopup> slide, bool* animating, bool out, std::function<void()> finish) {
    if (out) AudioManager::PlaySound("Menu Back");
    *animating = true;
    float wait = 0;
    if (UIPopup* s = slide.Get()) {
        if (out)
            s->Hide();
        else
            s->Show();
        wait = s->speed;
    }
    co_await eng::WaitForSeconds(wait);
    *animating = false;
    if (finish) finish();
}
}  // namespace

void MenuCharacterSelect::Start() {
    _characterManager = CharacterManager::Instance();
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
    if (_characterManager && !_characterManager->characterSelectionMenu)
        _characterManager->characterSelectionMenu = this;
    _characterIndex = SaveData::CurrentCharacter();
    AnalyticsLogger::LogScreenEvent("MenuCharacterSelect", "");
    _pendingTrial = -1;
    BuildButtons();
    if (auto* bg = characterSelectionBackground.Get()) bg->SetActive(true);
    SetCharacter(SaveData::CurrentCharacter());
    StartCoroutine(Slide(topCenterPanelAnimation, &_animating, false, [this] {
        RefreshCheckMarks();
        StartCameraTransition();
    }));
}

void MenuCharacterSelect::BuildButtons() {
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
        eng::GameObject* go = eng::CreateGameObject(c->ID, &area->transform());
        auto* rect = eng::RectTransform::Of(go);
        auto* image = go->AddComponent<eng::Image>();
        image->sprite = c->fullBodyPortrait;
        if (!eng::SetNativeSize(*image)) rect->sizeDelta = {c->spriteWidth, c->spriteWidth * 1.6f};
        rect->anchoredPosition = {c->spriteWidth * static_cast<float>(i) + 350, 0};
        go->transform().SetLocalScale({c->spriteScale, c->spriteScale, c->spriteScale});
        if (i == count - 1)
            eng::RectTransform::Of(area)->sizeDelta = {rect->anchoredPosition.x + 350 + c->spriteWidth, 0};
        auto* button = go->AddComponent<eng::Button>();
        button->onClick.AddListener([this, i] { OnCharacterSelect(i); });
        eng::GameObject* markObject = eng::CreateGameObject("Check Mark", &go->transform());
        auto* mark = markObject->AddComponent<eng::Image>();
        mark->sprite = checkMark;
        if (checkMark.empty()) mark->color = {0.22f, 0.70f, 0.30f, 1};  // no picture: a green tick box
        auto* markRect = eng::RectTransform::Of(markObject);
        if (!eng::SetNativeSize(*mark)) markRect->sizeDelta = {120, 120};
        markRect->anchoredPosition = {c->checkMarkOffset.x, c->checkMarkOffset.y};
        mark->SetEnabled(c->Unlocked());
        _characterButtons.push_back(button);
        _characterCheckMarks.push_back(mark);
    }
}

void MenuCharacterSelect::RefreshCheckMarks() {
    for (size_t i = 0; i < _characterCheckMarks.size(); ++i) {
        Character* c = CharacterManager::GetCharacter(static_cast<int>(i));
        if (eng::Image* mark = _characterCheckMarks[i].Get()) mark->SetEnabled(c && c->Unlocked());
    }
}

void MenuCharacterSelect::SetCharacter(int index) {
    Character* c = CharacterManager::GetCharacter(index);
    if (!c) return;
    if (index != _characterIndex || !_previewedCharacter) {
        DestroyPreviewedCharacter();
        _characterIndex = index;
        if (c->characterMainMenu) {
            eng::Transform* holder = characterHolder ? &characterHolder->transform() : nullptr;
            if (eng::GameObject* model = eng::Instantiate(c->characterMainMenu, holder)) {
                SetLayerRecursive(model, kPreviewLayer);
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
    eng::GameObject* trialParent = nullptr;
    if (eng::Button* t = trialButton.Get())
        trialParent = t->transform().Parent() ? t->transform().Parent()->gameObject() : t->gameObject();
    eng::RectTransform* priceRect = characterPriceText ? eng::RectTransform::Of(characterPriceText->gameObject()) : nullptr;
    if (c->Unlocked()) {
        if (trialParent) trialParent->SetActive(false);
        if (auto* icon = currencyImage.Get()) icon->gameObject()->SetActive(false);
        if (auto* l = characterPriceText.Get()) l->text = "Select";
        if (priceRect) priceRect->anchoredPosition.x = 0;
    } else {
        if (trialParent) trialParent->SetActive(!selected && c->CanTrial());
        if (auto* icon = currencyImage.Get()) icon->gameObject()->SetActive(true);
        if (auto* l = characterPriceText.Get()) l->text = std::to_string(c->price);
        if (priceRect) priceRect->anchoredPosition.x = -47;
        if (index != _previousIndex)
            if (auto* p = ParticleSystemManager::Instance()) p->Play("OnCharacterSelect");
    }
    _previousIndex = index;
}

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
    if (!Affordable(c->priceType, c->price)) {
        NotEnoughMoney();
        return;
    }
    const bool coins = c->priceType == RewardType::Coins;
    if (coins)
        SaveData::SetCoins(SaveData::Coins() - c->price);
    else
        SaveData::SetGems(SaveData::Gems() - c->price);
    Mission::AddProgressToMissions(MissionType::SpendCoins, static_cast<float>(c->price));
    c->SetUnlocked(true);
    AnalyticsLogger::LogPurchaseEvent(coins ? "coins" : "gems", c->price, eng::Format("Character_{0}", index));
    SaveData::SetCurrentCharacter(index);
    SaveData::SaveAll();
    SetCharacter(index);
    RefreshCheckMarks();
    if (auto* bar = MenuManager::MenuTopBar.Get()) {
        bar->UpdateCoins();
        bar->ShowGems();
    }
    eng::OsBridge::Vibrate(0.25f);
    AudioManager::PlaySound("Item Gain");
    Play("OnCharacterPurchase");
    Play("Confetti Blast");
}

void MenuCharacterSelect::WatchVidForTrialRun() {
    const int index = _characterIndex;
    AnalyticsLogger::LogEvent("MenuCharacterSelect", "ButtonClicked", eng::Format("TrialCharacter_{0}", index));
    Character* c = CharacterManager::GetCharacter(index);
    if (!c) return;
    if (c->CanTrial()) {
        VideoRewardManager::WatchVideo(RewardType::TrialRun, [this, index] { TrialThisCharacter(index); }, nullptr);
        return;
    }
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
        if (_pendingTrial >= 0) CharacterManager::BeginCharacterTrial(_pendingTrial);
        _pendingTrial = -1;
        if (auto* r = Router()) r->PlayGame();
    });
}

void MenuCharacterSelect::BackButtonOnClick() {
    if (_animating || ConsentForm::Showing) return;
    Leave([this] {
        DestroyPreviewedCharacter();
        if (auto* bg = characterSelectionBackground.Get()) bg->SetActive(false);
        if (auto* r = Router()) {
            r->HideAllMenus();
            r->DisplayMainMenu();
        }
    });
}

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
    Leave([] {
        if (auto* r = Router()) r->DisplayCustomise();
    });
}

void MenuCharacterSelect::Leave(std::function<void()> finish) {
    StartCoroutine(Slide(topCenterPanelAnimation, &_animating, true, std::move(finish)));
}

void MenuCharacterSelect::SetBottomPanels() {
    if (BannerManager::Showing()) {
        eng::Vector3 end = BannerManager::BannerEndPosition();
        if (auto* s = bottomCenterPanelAnimation.Get()) {
            s->showPosition = {end.x, end.y};
            s->Popup();
        }
        if (auto* s = bottomPanelAnimation.Get()) s->showPosition = {end.x, end.y};
    } else if (auto* s = bottomCenterPanelAnimation.Get()) {
        s->Popup();
    }
    if (auto* s = bottomPanelAnimation.Get()) s->Popup();
}

void MenuCharacterSelect::DestroyPreviewedCharacter() {
    if (eng::GameObject* model = _previewedCharacter.Get()) eng::Destroy(model);
    _previewedCharacter = nullptr;
}

void MenuCharacterSelect::StartCameraTransition() { StartCoroutine(CameraNextFrame()); }

eng::Routine MenuCharacterSelect::CameraNextFrame() {
    co_await eng::NextFrame();
    if (auto* gm = GameManager::Instance.Get())
        gm->ApplyInstantCameraTransform(CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY, false);
}

}  // namespace Vantrel::GameEngine
