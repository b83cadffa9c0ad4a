#pragma once
// The settings screen, opened from the title and from the pause screen: the music switch, the
// game's version, links to the terms, the privacy page and a feedback mail, and the buttons that
// reopen the age question and the advert consent form. It keeps nothing between showings.
#include <functional>
#include <string>

#include "menus/IMenu.h"
#include "platform/routines/routine.h"

class UIPopup;

namespace eng {
class Button;
class Label;
class Toggle;
}  // namespace eng

namespace Vantrel::GameEngine {

class MenuSettings : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuSettings")

    // ---- set in the scene
    eng::Ref<UIPopup> mainPanelAnimation;
    eng::Ref<eng::Label> versionText;
    eng::Ref<eng::Button> closeButton, termsBtn, privacyBtn, emailBtn, ageButton, consentButton;
    eng::Ref<eng::Toggle> soundToggle;  // on = music muted
    eng::Ref<eng::Label> soundToggleText;  // the switch's "ON" / "OFF"

    // ---- settings of the build
    std::string applicationVersion = "1.0.0";
    std::string productName = "Lane Runner";
    std::string siteAddress = "https://www.lanerunner.example";  // the pages are "/tos" and "/privacy"
    std::string supportAddress = "support@lanerunner.example";

    void Show() override;
    void OnBackButtonPressed() override;

    void Sound_OnToggle(bool on);
    void CloseButtonOnClick();
    void TermsClick();
    void PrivacyClick();
    void EmailClick();
    void AgeClick();
    void ConsentClick();

    // Form encoding (UTF-8, unreserved A-Z a-z 0-9 - _ . *), with each space as "%20".
    static std::string MyEscapeURL(const std::string& text);
    // The feedback mail's link for this build and device.
    std::string MailLink() const;
    // Whether the age button shows for this player: 13 or older and in (or maybe in) the EEA,
    // and not during a paused run.
    static bool AgeButtonShown();

    bool Animating() const { return _animating; }

protected:
    void Start() override;

private:
    eng::Routine AnimatedShow();
    eng::Routine AnimatedHide(std::function<void()> finishAction);

    bool _animating = false;
};

}  // namespace Vantrel::GameEngine
