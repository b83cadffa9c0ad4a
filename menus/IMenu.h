#pragma once
// The base of every screen: what showing it does to the shared top bar, the advert banner and
// the main camera, and the default reactions to the back key and the top bar's plus buttons.
// A screen is shown exactly while its panel is active.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "services/BannerManager.h"

namespace Vantrel::GameEngine {

class MenuTopBar;

class IMenu : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.IMenu")

    bool showTopBar = false;
    bool showPlusButtons = false;
    bool showBanner = false;
    bool useMainCamera = true;
    eng::Ref<eng::GameObject> panel;
    BannerPosition _bannerPosition = BannerPosition::Bottom;
    eng::Ref<GameEngine::MenuTopBar> TopBar;

    // Kept from the screens' first layout; nothing reads them.
    static constexpr float TWEEN_POSITION_TIME = 0.4f;
    static constexpr eng::Vector3 RightOffset{2000, 0, 1};
    static constexpr eng::Vector3 LeftOffset{-2000, 0, 1};
    static constexpr eng::Vector3 UpOffset{0, 5000, 1};
    static constexpr eng::Vector3 DownOffset{0, -5000, 1};

    virtual void Show();
    virtual void Hide();
    virtual void OnBackButtonPressed();
    virtual void GemClick() {}
    virtual void CoinClick() {}
    virtual void StartCameraTransition() {}

    void ShowTopBar(bool show);
    void ShowBanner(bool show);
    void DisableCamera();
    // Takes effect at the next show.
    void ShowPlusButtons(bool show) { showPlusButtons = show; }

    bool Active() const;
    bool ActiveInHierarchy() const;
};

}  // namespace Vantrel::GameEngine
