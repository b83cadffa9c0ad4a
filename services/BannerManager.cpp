/*
 * Shows or hides the advert banner on request and works out where the ad icon and the bottom panel
 * rest beside it. The static calls reach one shared instance through Resolve. Show records the
 * side, checks connection and consent, then has SetBannerPosition compute the offsets from the
 * places saved in Awake. The outcome is read back through Showing and BannerEndPosition.
 */
#include "services/BannerManager.h"

#include "menus/MenuManager.h"
#include "platform/core/engine.h"
#include "services/ConsentForm.h"
#include "services/VTBanner.h"
#include "services/VantrelAdManager.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {
PluginInterface::VantrelAdManager::VTBanner& AdBanner() { return PluginInterface::AdsInstance()->Banner(); }
eng::ads::AdPosition ToAd(BannerPosition p) {
    return p == BannerPosition::Top ? eng::ads::AdPosition::Top : eng::ads::AdPosition::Bottom;
}
eng::Vector3 Anchored(const eng::Ref<eng::RectTransform>& r) {
    return r ? eng::Vector3(r->anchoredPosition.x, r->anchoredPosition.y, 0) : eng::Vector3();
}
}  // namespace

void BannerManager::Awake() {
    _instance = this;
    // Saved once, before any banner moves the icons. Later offsets start from these places, so
    // repeated shows do not add up.
    _adIconBottomStart = Anchored(bottomAdIcon);
    _adIconTopStart = Anchored(topAdIcon);
}

void BannerManager::OnDestroy() {
    // A manager that registered later stays in place when an older one is destroyed.
    if (_instance.Get() == this) _instance.Reset();
}

// The router's banner manager stands in while none has registered itself.
BannerManager* BannerManager::Resolve() {
    if (!_instance)
        if (MenuManager* router = MenuManager::instance.Get()) _instance = router->bannerManager;
    return _instance.Get();
}

void BannerManager::ShowBanner(BannerPosition position) {
    if (BannerManager* m = Resolve()) m->Show(position);
}

void BannerManager::HideAllBanners() {
    if (BannerManager* m = Resolve()) m->HideAll();
}

void BannerManager::Show(BannerPosition position) {
    // Stored even if the banner is then refused, since GetAdIcon and GetBanner choose their side
    // by it.
    _position = position;
    SetEditorBanner(false);
    bool allowed = false;
    if (VideoRewardManager::IsOnline()) {
        auto& banner = AdBanner();
        if (banner.IsShowing()) banner.Hide();
        // Outside the EEA nothing more is needed. Inside it, the lookup must have replied and a
        // choice must exist; declining counts too, because HasPickedConsent only says that the
        // player answered.
        allowed = !ConsentForm::isInEEAOrUnknown ||
                  (ConsentForm::downloadedEEALocation && ConsentForm::HasPickedConsent() && ConsentForm::isInEEAOrUnknown);
        if (allowed) {
            banner.Show(ToAd(position));
            SetBannerPosition();
        }
    }
    _showing = allowed;
}

void BannerManager::HideAll() {
    _showing = false;
    SetEditorBanner(false);
    auto& banner = AdBanner();
    if (banner.IsShowing()) banner.Hide();
}

// These readers do not call Resolve, so until an instance is set they report no banner, the
// resting panel place and null rectangles.
bool BannerManager::Showing() { return _instance ? _instance->_showing : false; }
eng::Vector3 BannerManager::BannerEndPosition() { return _instance ? _instance->_holderEnd : _origBottomPanelPos; }
eng::RectTransform* BannerManager::AdIcon() { return _instance ? _instance->GetAdIcon() : nullptr; }
eng::RectTransform* BannerManager::Banner() { return _instance ? _instance->GetBanner() : nullptr; }

eng::RectTransform* BannerManager::GetAdIcon() const {
    return (_position == BannerPosition::Top ? topAdIcon : bottomAdIcon).Get();
}

eng::RectTransform* BannerManager::GetBanner() const {
    return (_position == BannerPosition::Top ? topBanner : bottomBanner).Get();
}

// Passing false switches off all four placeholders; passing true shows only the pair on the
// current side.
void BannerManager::SetEditorBanner(bool active) {
    bool bottom = active && _position == BannerPosition::Bottom;
    bool top = active && _position == BannerPosition::Top;
    if (bottomAdIcon) bottomAdIcon->gameObject()->SetActive(bottom);
    if (bottomBanner) bottomBanner->gameObject()->SetActive(bottom);
    if (topAdIcon) topAdIcon->gameObject()->SetActive(top);
    if (topBanner) topBanner->gameObject()->SetActive(top);
}

void BannerManager::SetBannerPosition() {
    if (!AdBanner().IsShowing()) return;
    // Without a size supplier the height is zero, which puts the icon at its saved place and the
    // holder at rest.
    eng::Vector2 size = PaddedBannerSize ? PaddedBannerSize() : eng::Vector2();
    float h = size.y, w = size.x;
    bool top = _position == BannerPosition::Top;
    _adIconEnd = top ? _adIconTopStart : _adIconBottomStart;
    // The icon moves away from its screen edge: down for a top banner, up for a bottom one.
    _adIconEnd.y += top ? -h : h;
    _holderEnd = _origBottomPanelPos;
    // A banner 150 units high lifts the holder from -960 to -810.
    _holderEnd.y += h;
    if (eng::RectTransform* placeholder = GetBanner()) placeholder->sizeDelta = {w, h};
    if (eng::RectTransform* icon = GetAdIcon(); icon && icon->anchoredPosition.y != _adIconEnd.y)
        icon->anchoredPosition = {_adIconEnd.x, _adIconEnd.y};
}

}  // namespace Vantrel::GameEngine
