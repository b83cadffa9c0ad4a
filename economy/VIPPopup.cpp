/*
 * Keeps the VIP pass's flags in the preference store, pays out its gems and runs the screen that
 * sells it. IAPClick only starts a purchase; the benefits come from GrantPass, which
 * OnSubscribeSuccess calls. CheckSubscription applies the store's view at once and again when the
 * store is ready, and pays a holder the daily gems. The two benefits are stored apart from the
 * subscription, so a change of the pass has to set all three flags.
 */
#include "economy/VIPPopup.h"

#include "economy/PanelSlide.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameConstants.h"
#include "foundation/ParticleSystemManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/device/os_bridge.h"
#include "platform/device/settings.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/datetime_text.h"
#include "platform/time/clock.h"
#include "platform/ui/Button.h"
#include "services/IAPPurchaser.h"

namespace Vantrel::GameEngine {

namespace {
// Saved data is found by these exact names: under a renamed key a held pass would read as not
// held, or the daily gems as never paid.
constexpr const char* kSubscribedKey = "VIPSubscribed";
constexpr const char* kAdsRemovedKey = "VIP: Ads Removed";
constexpr const char* kDoubleCoinsKey = "VIP: Double Coins";
constexpr const char* kGemDateKey = "VIP: Gem Date";
}  // namespace

bool VIPPopup::Subscribed() { return SaveData::GetBoolSecure(kSubscribedKey, false); }
void VIPPopup::SetSubscribed(bool value) { SaveData::SetBoolSecure(kSubscribedKey, value); }
bool VIPPopup::AdsRemoved() { return SaveData::GetBoolSecure(kAdsRemovedKey, false); }
void VIPPopup::SetAdsRemoved(bool removed) { SaveData::SetBoolSecure(kAdsRemovedKey, removed); }
bool VIPPopup::DoubleCoins() { return SaveData::GetBoolSecure(kDoubleCoinsKey, false); }
void VIPPopup::SetDoubleCoins(bool value) { SaveData::SetBoolSecure(kDoubleCoinsKey, value); }

std::optional<eng::DateTime> VIPPopup::GemDate() {
    if (!eng::Prefs::HasKey(kGemDateKey)) return std::nullopt;
    eng::DateTime d;
    if (!eng::TryParseDateTime(eng::Prefs::GetString(kGemDateKey), d, eng::DateTimeKind::Utc)) return std::nullopt;
    return d;
}

void VIPPopup::SetGemDate(const eng::DateTime& utc) { eng::Prefs::SetString(kGemDateKey, eng::DateTimeToString(utc)); }

void VIPPopup::GrantPass() {
    // Must be read before SetSubscribed(true) below, or no delivery would count as the first and
    // the gems and character would not be given.
    bool first = !Subscribed();
    SetAdsRemoved(true);
    SetDoubleCoins(true);
    if (first) {
        SaveData::AddGems(SubscribeGems);
        const auto& roster = CharacterManager::Characters();
        if (!roster.empty()) {
            int last = static_cast<int>(roster.size()) - 1;
            if (roster.back()) roster.back()->SetUnlocked(true);
            SaveData::SetCurrentCharacter(last);
        }
    } else {
        eng::Log::Info("VIP: the pass was delivered again; it is held already");
    }
    SetSubscribed(true);
}

void VIPPopup::OnSubscribeFailure() { MessageBox::Show("", "Failed to subscribe. Try again later.", MsgBoxType::OK); }

void VIPPopup::Awake() {
    if (closeButton) closeButton->onClick.AddListener([this] { CloseOnClick(); });
    if (touButton) touButton->onClick.AddListener([this] { TOSOnClick(); });
    if (privacyButton) privacyButton->onClick.AddListener([this] { PrivacyOnClick(); });
    if (auto* b = iapItem.iapBtn.Get()) b->onClick.AddListener([this] { IAPClick(); });
}

void VIPPopup::CheckSubscription() {
    // Comes first so that a pass already reported as lapsed is cleared before the daily gems are
    // considered.
    ApplyStoreView();
    if (Subscribed()) {
        eng::DateTime now = eng::Clock::Current().UtcNow();
        std::optional<eng::DateTime> last = GemDate();
        // The day runs from the last grant, not from midnight: gems paid at 10:00 are due again
        // just after 10:00 the next day.
        if (!last || now > last->Add(eng::TimeSpan::FromDays(1))) {
            // credited and stored before the flight: a game closed during it loses nothing, and
            // the stored date keeps this the only grant until a day has passed
            SaveData::AddGems(DailyGems);
            SetGemDate(now);
            SaveData::SaveAll();
            _gemRoutine = StartCoroutine(PlayGemAnimation());
        }
    } else {
        SetAdsRemoved(false);
        SetDoubleCoins(false);
    }
    // Keeps a single waiter however often the check runs.
    if (!_storeWatch.IsRunning()) _storeWatch = StartCoroutine(WaitForStore());
}

void VIPPopup::ApplyStoreView() {
    using eng::iap::SubscriptionState;
    SubscriptionState state = PluginInterface::IAPPurchaser::Subscription(ProductId);
    // Only the lapsed state ends anything; other answers leave the flags alone. Testing the flags
    // avoids logging and saving again once they are cleared.
    if (state == SubscriptionState::Lapsed && (Subscribed() || AdsRemoved() || DoubleCoins())) LapseNow();
}

// The gem date stays, so a pass bought again within a day still waits for its daily gems, while
// GrantPass treats that purchase as a first one.
void VIPPopup::LapseNow() {
    eng::Log::Info("VIP: the store reports the pass lapsed; its benefits end");
    SetSubscribed(false);
    SetAdsRemoved(false);
    SetDoubleCoins(false);
    SaveData::SaveAll();
}

eng::Routine VIPPopup::WaitForStore() {
    co_await eng::WaitUntil(&PluginInterface::IAPPurchaser::IsInitialized);
    ApplyStoreView();
}

// Display only, since the gems are credited before it starts. The top bar is told last, after the
// flight's time has passed.
eng::Routine VIPPopup::PlayGemAnimation() {
    co_await GameConstants::waitForHalfSecond;
    ParticleSystemManager::Instance()->Play("GemAppear");
    co_await GameConstants::waitForHalfSecond;
    gemTemplate.PerformAnimation();
    co_await eng::WaitForSeconds(gemTemplate.speed);
    if (auto* bar = MenuManager::MenuTopBar.Get()) bar->ShowGems();
}

void VIPPopup::Show() {
    IMenu::Show();
    AnalyticsLogger::LogScreenEvent("VIP", "MenuShown");
    StartCoroutine(SlidePanel(mainPanelAnimation, &_animating, false, nullptr));
}

void VIPPopup::CloseOnClick() {
    // The flag is shared with SlidePanel; while it is set a tap is ignored, so no second slide
    // starts over one under way.
    if (_animating) return;
    StartCoroutine(SlidePanel(mainPanelAnimation, &_animating, true, [] {
        AnalyticsLogger::LogScreenEvent("VIP", "MenuClosed");
        if (auto* r = MenuManager::instance.Get()) r->ClearToMainMenu();
    }));
}

void VIPPopup::IAPClick() {
    // ApplyStoreView asks the store about ProductId, so the SKU of entry 10 has to name the same
    // product.
    const PluginInterface::MWIAP* entry = MenuPurchases::Product(10);
    PluginInterface::PurchaserInstance()->BuyProductID(entry ? entry->androidSKU : std::string(ProductId));
}

std::string VIPPopup::Site() {
    // Trailing slashes go because the callers append "/tos" or "/privacy". A missing setting, or
    // one of slashes alone, gives an empty text, and the callers then open nothing.
    std::string site = eng::Settings::Get("VIP_SITE_URL").value_or("");
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site;
}

void VIPPopup::TOSOnClick() {
    std::string site = Site();
    if (site.empty()) {
        eng::Log::Warning("VIP: no site address is set (VIP_SITE_URL); the terms cannot be opened");
        return;
    }
    eng::OsBridge::OpenURL(site + "/tos");
}

void VIPPopup::PrivacyOnClick() {
    std::string site = Site();
    if (site.empty()) {
        eng::Log::Warning("VIP: no site address is set (VIP_SITE_URL); the privacy page cannot be opened");
        return;
    }
    eng::OsBridge::OpenURL(site + "/privacy");
}

}  // namespace Vantrel::GameEngine
