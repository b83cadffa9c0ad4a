/*
 * Show turns the panel on and then sets the top bar, banner and main camera that screens share;
 * Hide turns off only the panel, so those keep their state until something else sets them.
 */
#include "menus/IMenu.h"

#include "economy/VIPPopup.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "run/GameManager.h"
#include "services/ConsentForm.h"

namespace Vantrel::GameEngine {

void IMenu::Show() {
    if (panel) panel->SetActive(true);
    ShowTopBar(showTopBar);
    ShowBanner(showBanner);
    DisableCamera();
}

void IMenu::Hide() {
    if (panel) panel->SetActive(false);
}

void IMenu::OnBackButtonPressed() {
    if (ConsentForm::Showing) return;
    if (auto* router = MenuManager::instance.Get()) router->PopMenu(true);
    eng::Log::WarningF("{0}: OnBackButtonPressed Not Implemented!", ToString());
}

void IMenu::ShowTopBar(bool show) {
    TopBar = MenuManager::MenuTopBar;
    if (auto* bar = TopBar.Get()) {
        bar->SetShouldShow(show, showPlusButtons);
        bar->SetMenu(this);
    }
}

void IMenu::ShowBanner(bool show) {
    // Removed adverts override the screen's wish: even show = true hides the banners then.
    if (!show || VIPPopup::AdsRemoved())
        BannerManager::HideAllBanners();
    else
        BannerManager::ShowBanner(_bannerPosition);
}

// Works both ways: with useMainCamera true, the default, it switches the camera back on after a
// screen that had it off.
void IMenu::DisableCamera() {
    if (auto* gm = GameManager::Instance.Get())
        if (auto* cam = gm->mainCamera.Get()) cam->SetEnabled(useMainCamera);
}

bool IMenu::Active() const { return panel && panel->ActiveSelf(); }
bool IMenu::ActiveInHierarchy() const { return panel && panel->ActiveInHierarchy(); }

}  // namespace Vantrel::GameEngine
