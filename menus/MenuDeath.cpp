#include "menus/MenuDeath.h"

#include <cmath>
#include <string>

#include "economy/VIPPopup.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/RateUsQuestion.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/device/os_bridge.h"
#include "platform/prefs/prefs.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "run/GameManager.h"
#include "services/AdRenderer.h"
#include "services/HouseAdManager.h"
#include "services/BannerManager.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {
MenuManager* Router() { return MenuManager::instance.Get(); }

bool FeedDownloaded() { return GameManager::houseAdFeed && GameManager::houseAdFeed->downloaded(); }

// The house-advert manager has adverts to hand out, downloaded or read from its cache.
bool HouseAdsKnown() {
    auto* manager = PluginInterface::HouseAdInstance();
    return manager && manager->m_AdvertList && !manager->m_AdvertList->empty();
}

// The unsaved-coins record the run controller writes on every focus loss.
void ClearUnsavedCoins() {
    eng::Prefs::SetInt("Quitting", 0);
    eng::Prefs::SetInt("SavedCoins", 0);
}

// Leaving the results without a claim gives the run's coins up. They end here, record and all,
// in one flushed step: left in the run's state, the next focus loss would store them as an
// interrupted run's and the next start would credit them.
void EndRunUnbanked() {
    TempData::CoinsCollectedOnRun = 0;
    ClearUnsavedCoins();
    eng::Prefs::Save();
}
}  // namespace

void MenuDeath::Start() {
    auto bind = [this](const eng::Ref<eng::Button>& b, std::function<void()> f) {
        if (auto* button = b.Get()) button->onClick.AddListener(std::move(f));
    };
    bind(homeButton, [this] { HomeButtonOnClick(); });
    bind(charactersButton, [this] { CharactersButtonOnClick(); });
    bind(shopButton, [this] { ShopButtonOnClick(); });
    bind(playButton, [this] { PlayButtonOnClick(); });
    bind(claimButton, [this] { ClaimOnClick(false); });
    bind(doubleButton, [this] { ClaimOnClick(true); });
    bind(fullScreenAdCloseButton, [this] { CloseAd(); });
    // an exit to a screen the scene does not hold would leave the player on an empty canvas
    if (auto* r = Router()) {
        if (auto* b = charactersButton.Get(); b && !r->_menuCharacterSelect) b->gameObject()->SetActive(false);
        if (auto* b = shopButton.Get(); b && !r->_menuShop) b->gameObject()->SetActive(false);
    }
}

void MenuDeath::Show() {
    if (auto* s = mainPanelAnimation.Get()) s->ResetToShow();
    IMenu::Show();
    // the per-run steps count a run: showing the screen again on the way back from the store
    // popup must not count it again, nor double the VIP coins a second time
    const bool newVisit = !_visitCounted;
    if (newVisit) {
        _visitCounted = true;
        SaveData::SetTotalRuns(SaveData::TotalRuns() + 1);
        DisplayAd();
    }
    AnalyticsLogger::LogScreenEvent("DeathMenu");
    if (auto profile = CharacterManager::GameProfile())
        if (auto* img = portrait.Get()) profile->SetHeadPortrait(img, SaveData::CurrentCharacter());
    const bool vip = VIPPopup::DoubleCoins();
    if (auto* l = coinMultiplier.Get()) l->gameObject()->SetActive(vip);
    if (vip && newVisit) TempData::CoinsCollectedOnRun *= 2;
    if (auto* l = scoreValue.Get())
        l->text = eng::Format("{0:N0}", static_cast<long long>(std::nearbyint(TempData::ScoreThisRun)));
    if (auto* l = distanceValue.Get()) l->text = eng::Format("{0:N0}", TempData::DistanceThisRun) + "m";
    if (auto* l = coinsValue.Get()) l->text = eng::Format("{0:N0}", TempData::CoinsCollectedOnRun);
    if (auto* l = dialogueValue.Get(); l && !dialogues.empty())
        l->text = dialogues[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(dialogues.size())))];
    DisplayHouseAdCarousel(true);
    StartCoroutine(NoThanksButton());
}

void MenuDeath::DisplayAd() {
    if (SaveData::TotalRuns() % 3 == 0 && !RateUsQuestion::Rated()) {
        if (auto* s = rateUsPopup.Get()) {
            s->gameObject()->SetActive(true);
            s->Show();
        }
        return;
    }
    if (!VideoRewardManager::IsOnline() || !FeedDownloaded()) {
        if (auto* s = fullScreenAdAnimation.Get()) s->ResetToHide();
        return;
    }
    if (_interstitialAdCount < 3) {
        ++_interstitialAdCount;
        VideoRewardManager::ShowInterstitialAd();
        return;
    }
    _interstitialAdCount = 0;
    ShowTopBar(false);
    BannerManager::HideAllBanners();
    if (auto* s = rateUsPopup.Get()) s->ResetToHide();
    if (auto* s = fullScreenAdAnimation.Get()) {
        s->gameObject()->SetActive(true);
        if (auto* renderer = s->gameObject()->GetComponentInChildren<AdRenderer>(true)) renderer->Enable();
        s->Show();
    }
}

void MenuDeath::CloseAd() {
    if (auto* s = fullScreenAdAnimation.Get()) s->Hide();
    BannerManager::ShowBanner(BannerPosition::Bottom);
}

void MenuDeath::DisplayHouseAdCarousel(bool display) {
    UIPopup* slide = carouselPanelAnimation.Get();
    if (display) {
        if (slide && !_tileRenderersFound) {
            _tileRenderersFound = true;
            for (AdRenderer* r : slide->gameObject()->GetComponentsInChildren<AdRenderer>(true))
                if (_tileRenderers.size() < _adverts.size()) _tileRenderers.emplace_back(r);
        }
        if (slide && slide->transform().ChildCount() > 0) {
            eng::Transform* strip = slide->transform().GetChild(0);
            for (int i = 0; i < 4 && i < strip->ChildCount(); ++i) _adverts[i] = strip->GetChild(i)->gameObject();
        }
        // each tile shows the next advert of its slot, from this process's download or from
        // the cache a past one left; with neither there is none to pick and the tiles keep
        // their colours
        if (HouseAdsKnown())
            for (auto& r : _tileRenderers)
                if (AdRenderer* renderer = r.Get()) renderer->Enable();
        _movingCarousel = true;
        // one carousel routine, however often the screen shows
        if (!_carousel.IsRunning()) _carousel = StartCoroutine(MoveAdCarousel());
        if (slide) slide->Show();
        return;
    }
    _movingCarousel = false;
    if (FeedDownloaded() && slide) slide->Hide();
}

eng::Routine MenuDeath::MoveAdCarousel() {
    while (_movingCarousel) {
        const float step = adSpeed * eng::Time::DeltaTime();
        for (auto& ref : _adverts) {
            auto* t = ref.Get();
            auto* rect = t ? t->GetComponent<eng::RectTransform>() : nullptr;
            if (!rect) continue;
            eng::Vector2 p = rect->anchoredPosition;
            p.x -= step;
            if (p.x < popPosition) p = {popToPosition, 0};
            rect->anchoredPosition = p;
        }
        co_await eng::NextFrame();
    }
}

eng::Routine MenuDeath::NoThanksButton() {
    eng::Ref<eng::Button> claim = claimButton;
    eng::Label* label = claim ? claim->gameObject()->GetComponentInChildren<eng::Label>(true) : nullptr;
    eng::Ref<eng::Label> labelRef = label;
    eng::Color full = label ? label->color : eng::Color::White();
    full.a = 1;
    eng::Color clear = full;
    clear.a = 0;
    if (auto* l = labelRef.Get()) l->color = clear;
    if (auto* b = claim.Get()) b->interactable = false;
    co_await eng::WaitForSeconds(1.0f);
    float t = 0;
    while (t < 0.25f) {
        co_await eng::NextFrame();
        t += eng::Time::DeltaTime();
        const float f = std::min(1.0f, 4 * t);
        if (auto* l = labelRef.Get()) l->color = eng::Color{full.r, full.g, full.b, f};
    }
    if (auto* l = labelRef.Get()) l->color = full;
    if (auto* b = claim.Get()) b->interactable = true;
}

void MenuDeath::ClaimOnClick(bool withVideo) {
    if (_animating) return;
    StartCoroutine(ClaimCoins(withVideo));
}

eng::Routine MenuDeath::ClaimCoins(bool withVideo) {
    if (_animating) co_return;
    _animating = true;
    giveReward = true;
    _claimAmount = TempData::CoinsCollectedOnRun;
    ClearUnsavedCoins();
    _videoPending = false;
    if (withVideo) {
        _videoPending = VideoRewardManager::WatchVideo(
            RewardType::Coins,
            [this] {
                _claimAmount *= 2;
                _videoPending = false;
            },
            [this] {
                giveReward = false;
                _videoPending = false;
            });
    }
    eng::OsBridge::Vibrate(0.05f);
    AudioManager::PlaySound("Item Gain");
    coinAnimation.PerformAnimation();
    co_await eng::WaitForSeconds(coinAnimation.speed);
    // a video that is still playing decides the amount: bank once it has settled, so a reward
    // that lands late is not lost (the video service answers one way or the other)
    while (_videoPending) co_await eng::NextFrame();
    const int amount = _claimAmount;
    SaveData::AddCoins(amount);
    SaveData::SetCoinsThisWeek(SaveData::Saturated(static_cast<long long>(SaveData::CoinsThisWeek()) + amount));
    TempData::ResetData();
    // in the same step as the banking: a focus loss during the flight or the video wrote the
    // run's coins again, and the next start would credit them a second time
    ClearUnsavedCoins();
    SaveData::SaveAll();
    eng::Prefs::Save();
    AnalyticsLogger::LogEvent("DeathMenu", withVideo ? "DoubleButton" : "ClaimButton", amount);
    eng::Log::Info(eng::Format("MenuDeath: banked {0} coins", amount));
    AudioManager::PlaySound("Token Collection");
    eng::OsBridge::Vibrate(0.25f);
    if (auto* bar = MenuManager::MenuTopBar.Get()) bar->UpdateCoins();
    _claimAmount = 0;
    _animating = false;
    HomeButtonOnClick();
}

void MenuDeath::CoinClick() {
    if (!showPlusButtons || _animating) return;
    // not a way out: the store popup comes back to these results, whose claim still banks
    StartCoroutine(AnimatedHide([] {
        if (auto* r = Router()) {
            r->EndGame();
            r->DisplayPurchasesPopup();
        }
    }));
}

void MenuDeath::HomeButtonOnClick() {
    if (_animating) return;
    if (auto* s = rateUsPopup.Get()) s->ResetToHide();
    if (auto* s = emailUsPopup.Get()) s->ResetToHide();
    if (auto* s = fullScreenAdAnimation.Get()) s->ResetToHide();
    EndRunUnbanked();
    StartCoroutine(AnimatedHide([this] {
        EndVisit();
        AnalyticsLogger::LogEvent("DeathMenu", "ButtonClicked", "MainMenu");
        CharacterManager::EndCharacterTrial();
        if (auto* r = Router()) {
            r->EndGame();
            r->ClearToMainMenu();
        }
    }));
}

void MenuDeath::CharactersButtonOnClick() {
    if (_animating) return;
    EndVisit();
    EndRunUnbanked();
    AnalyticsLogger::LogEvent("DeathMenu", "ButtonClicked", "CharacterSelection");
    if (auto* r = Router()) {
        r->EndGame();
        // not through the HUD below: the character screen goes straight on top
        r->PopMenu(false);
        r->DisplayCharacterSelect();
    }
}

void MenuDeath::ShopButtonOnClick() {
    if (_animating) return;
    EndVisit();
    EndRunUnbanked();
    AnalyticsLogger::LogEvent("DeathMenu", "ButtonClicked", "Shop");
    if (auto* r = Router()) {
        r->EndGame();
        r->PopMenu(false);
        r->DisplayShopMenu();
    }
}

void MenuDeath::PlayButtonOnClick() {
    if (_animating) return;
    EndVisit();
    EndRunUnbanked();
    TempData::ResetData();
    AnalyticsLogger::LogEvent("DeathMenu", "ButtonClicked", "PlayGame");
    if (auto* r = Router()) {
        r->EndGame();
        r->PopMenu();
        r->RestartGame();
    }
}

eng::Routine MenuDeath::AnimatedHide(std::function<void()> finish) {
    AudioManager::PlaySound("Menu Back");
    _animating = true;
    float wait = 0;
    if (UIPopup* s = mainPanelAnimation.Get()) {
        s->Hide();
        wait = s->speed;
    }
    co_await eng::WaitForSeconds(wait);
    _animating = false;
    if (finish) finish();
}

}  // namespace Vantrel::GameEngine
