/*
 * Drives the title screen: it puts the current character's model on display, decides which buttons
 * may be seen, and slides its panel away before another screen opens. Show builds the model and
 * the layout, then slides the panel in, and the weekly countdown starts once that slide is over.
 * Most buttons go through Navigate, which slides out, calls the router and slides back if this
 * menu is still on top. Both slides share the _animating flag, which turns away taps that would
 * start a second slide. Hide undoes Show: it removes the model, stops the coroutines and clears
 * the flag.
 */
#include "menus/MenuMain.h"

#include "economy/CharacterAdvertisement.h"
#include "economy/MenuCharacterSelect.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AttachmentManager.h"
#include "foundation/AudioManager.h"
#include "foundation/Character.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "foundation/GameConstants.h"
#include "menus/MenuManager.h"
#include "progression/WeeklyChallengeMenu.h"
#include "menus/MenuTopBar.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/device/os_bridge.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "run/GameManager.h"
#include "run/TutorialManager.h"
#include "run/camera/GameCamera.h"
#include "platform/device/settings.h"
#include "services/BannerManager.h"
#include "services/ConsentForm.h"
#include "services/VantrelMoreGamesManager.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {
// Looked up afresh at each use and may be null, so callers test it before calling through it.
MenuManager* Router() { return MenuManager::instance.Get(); }
}  // namespace

void MenuMain::Start() {
    if (auto* bar = MenuManager::MenuTopBar.Get()) {
        bar->UpdateCoins();
        bar->ShowGems();
    }
    // Takes the handler as a member pointer so one lambda serves the whole list; a button the
    // scene leaves unset is skipped.
    auto bind = [this](const eng::Ref<eng::Button>& b, void (MenuMain::*handler)()) {
        if (auto* button = b.Get()) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    bind(tapToPlayButton, &MenuMain::TapToPlayOnClick);
    bind(moreGamesButton, &MenuMain::MoreGamesClick);
    bind(settingsButton, &MenuMain::SettingsButtonOnClick);
    bind(missionsButton, &MenuMain::MissionsButtonOnClick);
    bind(characterAdvertisementButton, &MenuMain::CharacterAdOnClick);
    bind(vipButton, &MenuMain::VIPOnClick);
    bind(spinMenuButton, &MenuMain::SpinningWheelOnClick);
    bind(challengesButton, &MenuMain::ChallengesButtonOnClick);
    bind(weeklyChallengeButton, &MenuMain::WeeklyChallengesButtonOnClick);
    bind(characterSelectionButton, &MenuMain::CharactersButtonOnClick);
    bind(shopButton, &MenuMain::ShopButtonOnClick);
    bind(shieldButton, &MenuMain::ShieldClick);
    bind(closeShieldButton, &MenuMain::CloseShieldClick);
    bind(freeShieldButton, &MenuMain::AdvertShieldClick);
    bind(buyShieldButton, &MenuMain::BuyShieldClick);
    // The counter is otherwise written only when the count changes, so the saved count has to be
    // put in here at the start.
    SetShieldText(SaveData::Shield());
}

void MenuMain::SetShieldText(int shields) {
    // The string is kept even when the scene has no label, because DumpText reports it.
    shieldText = std::to_string(shields);
    if (auto* l = shieldLabel.Get()) l->text = shieldText;
}

void MenuMain::Show() {
    const int timesPlayed = eng::Prefs::GetInt("TimesPlayed", 0);
    // The offer opens by itself at play counts 2, 4 and 6, but at most once in this object's life.
    // If it opened at 2, the flag keeps it shut at 4 and 6; the flag is not saved, so a new menu
    // object at count 4 shows it again.
    if (!hasShownPopup && (timesPlayed == 2 || timesPlayed == 4 || timesPlayed == 6)) {
        hasShownPopup = true;
        if (auto* offer = characterAdvertisementPanel.Get()) offer->Show();
    }
    AnalyticsLogger::LogEvent("MainMenu");
    // the attachment screen's ways to the store keep the character screen's model for its return;
    // reaching the title instead, that model would stand in front of this menu's own
    if (CharacterManager* manager = CharacterManager::Instance())
        if (MenuCharacterSelect* select = manager->characterSelectionMenu.Get()) {
            select->DestroyPreviewedCharacter();
            if (eng::GameObject* bg = select->characterSelectionBackground.Get()) bg->SetActive(false);
        }
    // Hide clears this flag, so a normal return builds a fresh model. A second Show without a Hide
    // between them keeps the model already standing.
    if (!createdCharacter) {
        CreateCharacterModels();
        // Must follow the call above, which clears the flag on its way through
        // DestroyCharacterModels. It is set even when no model could be made, so nothing tries
        // again until the next destroy.
        createdCharacter = true;
    }
    StartCameraTransition();
    SetMenuLayout();
    // the weekly challenge starts a new week here when the last has ended, and lights its dot
    // while a reward waits
    WeeklyChallengeMenu* weekly = WeeklyMenu();
    // Has to run before CanClaim is read on the next line, or the dot would reflect the state
    // before the weekly update.
    if (weekly) weekly->InitialiseWeeklyRewards();
    if (auto* dot = weeklyChallengeNotification.Get()) dot->SetActive(weekly && weekly->CanClaim);
    IMenu::Show();
    StartCoroutine(AnimatedShow([this] { StartCoroutine(UpdateWeeklyChallengeTimer()); }));
    BannerManager::HideAllBanners();
}

WeeklyChallengeMenu* MenuMain::WeeklyMenu() {
    MenuManager* router = Router();
    // Gives null when there is no router, no weekly menu, or a menu of another type; callers treat
    // all three as no weekly challenge.
    return router ? dynamic_cast<WeeklyChallengeMenu*>(router->_weeklyChallengeMenu.Get()) : nullptr;
}

void MenuMain::StartCameraTransition() {
    // a frame late: the run's end moves the camera in the same frame as the title shows
    if (GameManager* gm = GameManager::Instance.Get())
        gm->ApplyInstantCameraTransform(CutsceneCameraTransform::ZKR2_MAINMENU, true);
}

void MenuMain::Hide() {
    DestroyCharacterModels();
    // the offer's countdown only matters while the title shows, and the offer goes with it
    if (auto* offer = characterAdvertisementPanel.Get()) {
        offer->StopCountdown();
        offer->Dismiss();
    }
    IMenu::Hide();
    StopAllCoroutines();
    // A slide cut off by StopAllCoroutines never reaches its own line that clears the flag. Left
    // set, it would make Navigate and the play button ignore taps after the next Show's slide was
    // skipped or before it ended.
    _animating = false;
}

void MenuMain::SetVisible(const eng::Ref<eng::Button>& button, bool visible) {
    // Switches the object only when its state differs, so repeated layouts cause no needless
    // activation.
    if (eng::Button* b = button.Get(); b && b->gameObject()->ActiveSelf() != visible) b->gameObject()->SetActive(visible);
}

void MenuMain::SetMenuLayout() {
    const bool complete = TutorialManager::CompletedTutorial();
    SetCharacterImages();
    SetCharacterAd();
    // Each flag means hide until the tutorial is complete. With settings true and the tutorial
    // unfinished, false || !true hides the button; with settings false it shows from the start.
    SetVisible(settingsButton, complete || !settings);
    SetVisible(moreGamesButton, complete || !moreGames);
    SetVisible(missionsButton, complete || !missions);
    SetVisible(shieldButton, complete || !shield);
    SetVisible(spinMenuButton, complete || !spinningWheel);
    SetVisible(characterSelectionButton, complete || !characterSelection);
    SetVisible(shopButton, complete || !shop);
    // SetCharacterAd has already decided whether an offer is open. The tutorial rule is applied
    // only to a button still active, so it can hide the button but never bring back one without an
    // offer.
    if (characterAdvertisementButton && characterAdvertisementButton->gameObject()->ActiveSelf())
        SetVisible(characterAdvertisementButton, complete || !characterAdvertisement);
    // For these three the remote switch comes first: when it is off the button stays hidden, even
    // after the tutorial.
    SetVisible(vipButton, RemoteConfiguration::VIPEnabled() && (complete || !vip));
    SetVisible(weeklyChallengeButton, RemoteConfiguration::WeeklyChallengeEnabled() && (complete || !weeklyChallenge));
    SetVisible(challengesButton, RemoteConfiguration::ChallengeModeEnabled() && (complete || !challenges));
    SetVisible(tapToPlayButton, true);
}

void MenuMain::SetCharacterImages() {
    auto profile = CharacterManager::GameProfile();
    if (!profile) return;
    if (eng::Image* portrait = characterSelectionImage.Get()) profile->SetMainMenuPortrait(0, portrait);
    if (auto* l = characterSelectionText.Get()) {
        l->text = profile->mainMenuButtonText;
        l->fontSize = profile->mainMenuButtonFontSize;
    }
}

void MenuMain::SetCharacterAd() {
    CharacterAdvertisement* offer = characterAdvertisementPanel.Get();
    if (!offer) {
        SetVisible(characterAdvertisementButton, false);
        return;
    }
    // Comes before OfferOpen, so the answer is about the offer as just set up.
    offer->Initialise();
    // no character drawn, all owned, or the window over: no button
    const bool open = offer->OfferOpen();
    SetVisible(characterAdvertisementButton, open);
    if (!open) return;
    offer->GetTimeRemaining(characterAdvertisementText.Get());
    // The character is used without a null test; the early return above, taken when no offer is
    // open, is what guards it.
    if (auto* img = characterAdvertisementImage.Get()) img->sprite = offer->advertisedCharacter->fullBodyPortrait;
}

void MenuMain::CreateCharacterModels() {
    // Removes the old model first, so there are never two on display. If a check below then fails,
    // the menu is left with no model and an empty reference.
    DestroyCharacterModels();
    Character* character = CharacterManager::CurrentCharacter();
    auto profile = CharacterManager::GameProfile();
    if (!character || !character->characterMainMenu || !profile) return;
    eng::GameObject* model = eng::Instantiate(character->characterMainMenu);
    if (!model) return;
    // The clips may sit on the model's root or on a child; the root is tried first.
    eng::Animation* clips = model->GetComponent<eng::Animation>();
    if (!clips) clips = model->GetComponentInChildren<eng::Animation>();
    if (clips) clips->Play("Idle");
    model->transform().SetPosition(profile->mainMenuCharacterPosition);
    model->transform().SetLocalEulerAngles(profile->mainMenuCharacterRotation);
    // The profile's scale is multiplied by the remote factor: a scale of 2 with a factor of 1.5
    // gives 3.
    model->transform().SetLocalScale(profile->mainMenuCharacterScale * RemoteConfiguration::characterScaleMultiplier());
    if (CharacterManager* manager = CharacterManager::Instance())
        if (auto* parts = model->GetComponent<AttachmentManager>()) manager->ApplyAttachments(character, parts, false);
    previewedCharacter = model;
}

void MenuMain::DestroyCharacterModels() {
    if (eng::GameObject* model = previewedCharacter.Get()) eng::Destroy(model);
    previewedCharacter = nullptr;
    // Clearing this lets the next Show or InitialiseCharacter build the model again, for example
    // after the current character has changed.
    createdCharacter = false;
}

void MenuMain::InitialiseCharacter() {
    if (!createdCharacter) {
        CreateCharacterModels();
        createdCharacter = true;
    }
}

// ------------------------------------------------------------------ slides

eng::Routine MenuMain::AnimatedShow(std::function<void()> finish) {
    // The flag stays set for the whole slide. The slide's speed value is used as the wait in
    // seconds; without a slide the wait is 0 and finish still runs.
    _animating = true;
    double wait = 0;
    if (auto* slide = mainPanelAnimation.Get()) {
        slide->Show();
        wait = slide->speed;
    }
    co_await eng::WaitForSeconds(wait);
    _animating = false;
    if (finish) finish();
}

eng::Routine MenuMain::AnimatedHide(std::function<void()> finish) {
    _animating = true;
    double wait = 0;
    if (auto* slide = mainPanelAnimation.Get()) {
        slide->Hide();
        wait = slide->speed;
    }
    co_await eng::WaitForSeconds(wait);
    // Cleared before finish, because finish may start the slide back in, which sets the flag
    // again; clearing it afterwards could wipe that out.
    _animating = false;
    if (finish) finish();
}

eng::Routine MenuMain::UpdateWeeklyChallengeTimer() {
    eng::Label* timer = weeklyChallengeTimer.Get();
    // The label's parent is switched rather than the label, so the whole badge disappears when
    // there is no week to count.
    eng::Transform* badge = timer ? timer->transform().Parent() : nullptr;
    if (badge) badge->gameObject()->SetActive(true);
    WeeklyChallengeMenu* weekly = WeeklyMenu();
    if (!weekly) {
        // no weekly challenge in the scene: no week to count down
        if (badge) badge->gameObject()->SetActive(false);
        co_return;
    }
    // The reference is tested again after each one-second wait, so the loop ends once it is empty.
    // Otherwise it runs until Hide stops the coroutines.
    eng::Ref<WeeklyChallengeMenu> ref(weekly);
    while (ref) {
        ref->GetTimeRemaining(timer);
        co_await GameConstants::waitForOneSecond;
    }
}

// The text is kept as a bare pointer and read only after the slide, so pass a string literal or
// something that lives as long.
void MenuMain::Navigate(const char* buttonClicked, std::function<void()> open) {
    if (_animating) return;
    StartCoroutine(AnimatedHide([this, buttonClicked, open] {
        MenuManager* router = Router();
        // Noted before open runs. If this menu was on top and still is afterwards, no screen took
        // its place and the title slides back. With no router wasTop is false, which also keeps
        // the later router call from being reached.
        const bool wasTop = router && router->Top() == this;
        if (open) open();
        AnalyticsLogger::LogEvent("MainMenu", "ButtonClicked", buttonClicked);
        // Passes no finish: the countdown begun by Show is still running, and starting it here
        // would add a second one.
        if (wasTop && router->Top() == this && Active()) StartCoroutine(AnimatedShow(nullptr));
    }));
}

// ------------------------------------------------------------------ buttons

void MenuMain::TapToPlayOnClick() {
    if (_animating) return;
    // Unlike the other buttons, play removes the model at once, before the panel has slid away.
    DestroyCharacterModels();
    // Cleared before the run popup opens, so a challenge setting left from earlier does not carry
    // over into this run.
    TempData::ChallengeModeEnabled = false;
    StartCoroutine(AnimatedHide([] {
        AnalyticsLogger::LogEvent("MainMenu", "ButtonClicked", "PlayGame");
        if (MenuManager* router = Router()) router->DisplayRunPopup();
    }));
}

void MenuMain::SettingsButtonOnClick() {
    // The lambda runs after the slide, so it fetches the router then instead of holding a pointer
    // from the time of the tap.
    Navigate("Settings", [] { if (auto* r = Router()) r->DisplaySettingsMenu(); });
}
void MenuMain::MissionsButtonOnClick() {
    // Logged as DailyWord although the screen is the missions menu; renaming it would split the
    // event's figures.
    Navigate("DailyWord", [] { if (auto* r = Router()) r->DisplayMissionsMenu(); });
}
void MenuMain::SpinningWheelOnClick() {
    Navigate("SpinningWheel", [] { if (auto* r = Router()) r->DisplaySpinWheel(); });
}
void MenuMain::WeeklyChallengesButtonOnClick() {
    Navigate("WeeklyChallenges", [] { if (auto* r = Router()) r->DisplayWeeklyChallengeMenu(); });
}
void MenuMain::ChallengesButtonOnClick() {
    Navigate("Challenges", [] { if (auto* r = Router()) r->DisplayChallengesMenu(); });
}
void MenuMain::VIPOnClick() {
    Navigate("VIP", [] { if (auto* r = Router()) r->DisplayVIPMenu(); });
}
void MenuMain::CharactersButtonOnClick() {
    Navigate("CharacterSelection", [] { if (auto* r = Router()) r->DisplayCharacterSelect(); });
}
void MenuMain::ShopButtonOnClick() {
    Navigate("Shop", [] { if (auto* r = Router()) r->DisplayShopMenu(); });
}

// Serves both the coin and the gem counter. It works as Navigate does, with the same slide back,
// but logs no button event.
void MenuMain::NotEnoughMoney() {
    if (_animating) return;
    StartCoroutine(AnimatedHide([this] {
        MenuManager* router = Router();
        const bool wasTop = router && router->Top() == this;
        if (router) router->DisplayPurchasesPopup();
        if (wasTop && router->Top() == this && Active()) StartCoroutine(AnimatedShow(nullptr));
    }));
}

void MenuMain::MoreGamesClick() {
    if (!VideoRewardManager::IsOnline()) {
        MessageBox::Show("You Are Offline", "Please connect your device to the internet to continue", MsgBoxType::OK);
        return;
    }
    // the screen opens once its feed has given it a game to show and the consent rules allow
    // the studio's adverts: the EEA lookup has answered (without a lookup address none is made
    // and the player counts as outside the EEA) and consent is picked or not needed
    auto* moreGames = MenuManager::MoreGamesMenu.Get();
    const bool eeaKnown = ConsentForm::downloadedEEALocation || !eng::Settings::Get("ADS_CONSENT_URL");
    // For a player inside the EEA, or of unknown place, who has not picked yet, this is false ||
    // !true, so the tap ends at the message below.
    const bool consentOk = ConsentForm::HasPickedConsent() || !ConsentForm::isInEEAOrUnknown;
    if (moreGames && !moreGames->adverts.empty() && eeaKnown && consentOk) {
        Navigate("MoreGames", [] { if (auto* r = Router()) r->DisplayMoreGames(); });
        return;
    }
    MessageBox::Show("Failed", "Currently Unavailable. Please try again later.", MsgBoxType::OK);
}

void MenuMain::CharacterAdOnClick() {
    CharacterAdvertisement* offer = characterAdvertisementPanel.Get();
    if (!offer || !offer->HasCharacter()) return;
    offer->Show();
    // the offer's close button shows the menu's panel again
    if (eng::GameObject* p = panel.Get()) p->SetActive(false);
}

void MenuMain::OnContinue() {
    if (MenuManager* router = Router()) router->PlayGame();
}

void MenuMain::DisplayScratchCard() {
    MenuManager* router = Router();
    if (!router) return;
    // When the title is not showing there is no panel to slide away, so the card opens directly.
    if (!Active()) {
        router->DisplayScratchCardMenu(false);
        return;
    }
    StartCoroutine(AnimatedHide([] {
        if (auto* r = Router()) r->DisplayScratchCardMenu(false);
    }));
}

// ------------------------------------------------------------------ shield window

void MenuMain::ShieldClick() {
    AudioManager::PlaySound("Menu Forward");
    AnalyticsLogger::LogEvent("MainMenu", "ButtonClicked", "Shield");
    if (auto* w = shieldWindowPopup.Get()) w->Popup();
}

void MenuMain::CloseShieldClick() {
    AudioManager::PlaySound("Menu Back");
    // The same Popup call opens the window in ShieldClick and closes it here, so it works as a
    // toggle; an extra call would reverse the result.
    if (auto* w = shieldWindowPopup.Get()) w->Popup();
}

void MenuMain::BuyShieldClick() {
    // The price itself is enough: 300 coins buy a shield and leave 0, while 299 lead to the store
    // popup and change nothing.
    if (SaveData::Coins() < ShieldPrice) {
        if (MenuManager* router = Router()) {
            if (router->_purchasesPopup)
                router->PushMenu(router->_purchasesPopup.Get());
            else
                router->DisplayPurchasesPopup();  // logs that the store popup is missing
        }
        return;
    }
    eng::OsBridge::Vibrate(0.25f);
    AudioManager::PlaySound("Item Gain");
    // The label is not written here; the player data calls SetShieldText when the count changes.
    SaveData::AddShield(1);
    SaveData::AddCoins(-ShieldPrice);
    AnalyticsLogger::LogPurchaseEvent("coins", ShieldPrice, "rainbow_shield");
    if (auto* w = shieldWindowPopup.Get()) w->Popup();
}

void MenuMain::AdvertShieldClick() {
    VideoRewardManager::WatchVideo(
        RewardType::Shields,
        [this] {
            // The shield is given inside the callback, so the tap alone adds nothing.
            SaveData::AddShield(1);
            AnalyticsLogger::LogEvent("Free_Shield");
            if (auto* w = shieldWindowPopup.Get()) w->Popup();
        },
        nullptr);
}

void MenuMain::OnBackButtonPressed() {
    // Back is ignored while a dialog or the consent form is up, so a second question is not
    // stacked on top.
    if (MessageBox::IsShowingDialog() || ConsentForm::Showing) return;
    // Saves before asking, so progress is written whichever answer is given.
    SaveData::SaveAll();
    MessageBox::Show("Are You Sure?", "Are you sure you want to quit?", MsgBoxType::YES_NO, [](MsgBoxResponse r) {
        if (r == MsgBoxResponse::YES) eng::Application::Quit();
    });
}

}  // namespace Vantrel::GameEngine
