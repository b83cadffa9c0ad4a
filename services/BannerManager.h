#pragma once
// Places the advert banner for the screens: shows or hides it at the top or the bottom of the
// screen under the consent rules, and moves the ad icon and the screens' bottom panels clear of
// it. A component of the menu canvas; its four placeholder rectangles are layout guides that
// never show in play.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/RectTransform.h"

namespace Vantrel::GameEngine {

enum class BannerPosition { Top = 0, Bottom = 1 };

class BannerManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.BannerManager")

    eng::Ref<eng::RectTransform> bottomBanner;
    eng::Ref<eng::RectTransform> bottomAdIcon;
    eng::Ref<eng::RectTransform> topBanner;
    eng::Ref<eng::RectTransform> topAdIcon;

    static void ShowBanner(BannerPosition position);
    static void HideAllBanners();
    void Show(BannerPosition position);
    void HideAll();

    static bool Showing();
    static eng::Vector3 BannerEndPosition();
    static eng::RectTransform* AdIcon();
    static eng::RectTransform* Banner();
    eng::RectTransform* GetAdIcon() const;
    eng::RectTransform* GetBanner() const;
    void SetEditorBanner(bool active);
    void SetBannerPosition();

    // The banner's size in canvas units with its padding; the run controller supplies it once
    // it has the canvas' scale. Zero without a banner.
    static inline eng::Vector2 (*PaddedBannerSize)() = nullptr;

    // Where a screen's bottom-panel holder rests: the bottom edge of the 1080 x 1920 layout, with
    // the panel's content laid out above it. A banner lifts the holder by the banner's height, so
    // the content stays just above the banner, inside the screen.
    static constexpr eng::Vector3 _origBottomPanelPos{0, -960, 0};

    static BannerManager* Instance() { return _instance.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static BannerManager* Resolve();

    bool _showing = false;
    BannerPosition _position = BannerPosition::Bottom;
    eng::Vector3 _adIconBottomStart{};
    eng::Vector3 _adIconTopStart{};
    eng::Vector3 _adIconEnd{};
    // Until a banner has been placed the panels stay where they rest, rather than at the origin.
    eng::Vector3 _holderEnd = _origBottomPanelPos;
    static inline eng::Ref<BannerManager> _instance;
};

}  // namespace Vantrel::GameEngine
