/*
 * Drives the settings screen. Start wires the controls once, and Show refreshes them from the
 * current state before starting the slide-in, so the same object can serve the title and a paused
 * run. Close, age and consent all leave through AnimatedHide, which takes the follow-up step as a
 * closure. The mail link is built from the build settings and the device model, with its text
 * passed through MyEscapeURL.
 */
#include "menus/MenuSettings.h"

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/gameobject.h"
#include "platform/device/device_info.h"
#include "platform/device/os_bridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "services/ConsentForm.h"

namespace Vantrel::GameEngine {

namespace {
// Looked up anew at each use and tested for null by each caller, so a screen without a router
// still slides and does nothing more.
MenuManager* Router() { return MenuManager::instance.Get(); }
// An unset button is skipped, and SetActive is called only on a real change.
void SetShown(const eng::Ref<eng::Button>& b, bool shown) {
    if (eng::Button* button = b.Get(); button && button->gameObject()->ActiveSelf() != shown)
        button->gameObject()->SetActive(shown);
}
}  // namespace

void MenuSettings::Start() {
    if (auto* t = soundToggle.Get()) t->onValueChanged.AddListener([this](bool on) { Sound_OnToggle(on); });
    // The handler pointer is captured by value because the listener outlives this local lambda.
    auto bind = [this](const eng::Ref<eng::Button>& b, void (MenuSettings::*handler)()) {
        if (auto* button = b.Get()) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    bind(closeButton, &MenuSettings::CloseButtonOnClick);
    bind(termsBtn, &MenuSettings::TermsClick);
    bind(privacyBtn, &MenuSettings::PrivacyClick);
    bind(emailBtn, &MenuSettings::EmailClick);
    bind(ageButton, &MenuSettings::AgeClick);
    bind(consentButton, &MenuSettings::ConsentClick);
}

bool MenuSettings::AgeButtonShown() {
    return ConsentForm::PlayerAge() >= 13 && ConsentForm::isInEEAOrUnknown && TempData::GameState != GameState::Pause;
}

void MenuSettings::Show() {
    IMenu::Show();
    AnalyticsLogger::LogEvent("Settings");
    // Set without notifying, so opening the screen does not run Sound_OnToggle and write the
    // setting back. The label therefore has to be filled separately on the next line.
    if (auto* t = soundToggle.Get()) t->SetIsOnWithoutNotify(AudioManager::MuteMusic());
    if (auto* l = soundToggleText.Get()) l->text = AudioManager::MuteMusic() ? "ON" : "OFF";
    SetShown(ageButton, AgeButtonShown());
    // The age gate and the consent form both end on the title screen; opened over a paused run
    // they would push the title over the live run, so a paused run offers neither.
    SetShown(consentButton, TempData::GameState != GameState::Pause);
    if (auto* v = versionText.Get()) v->text = "v " + applicationVersion;
    StartCoroutine(AnimatedShow());
}

void MenuSettings::OnBackButtonPressed() {
    // The back key does nothing here while the consent form is up.
    if (ConsentForm::Showing) return;
    CloseButtonOnClick();
}

// The switch means "muted", so its value goes through without inversion and "ON" stands for silent
// music.
void MenuSettings::Sound_OnToggle(bool on) {
    AudioManager::SetMuteMusic(on);
    if (auto* l = soundToggleText.Get()) l->text = on ? "ON" : "OFF";
}

void MenuSettings::TermsClick() { eng::OsBridge::OpenURL(siteAddress + "/tos"); }
void MenuSettings::PrivacyClick() { eng::OsBridge::OpenURL(siteAddress + "/privacy"); }

std::string MenuSettings::MyEscapeURL(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters per byte is the worst case ("%XX"), so the string never regrows in the
    // loop.
    out.reserve(text.size() * 3);
    // The byte must be unsigned: a negative char would shift to a negative index into kHex. UTF-8
    // text is escaped byte by byte, so "é" (C3 A9) becomes "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";  // the form encoding's "+", which a mail client would show as a plus
        } else {
            out += '%';
            // High four bits first, then the low four: a newline, 0x0A, gives digits 0 and 10,
            // hence "%0A".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Only the subject and body texts are escaped; "?subject=" and "&body=" must stay raw to work as
// separators. The leading newlines leave room to write above the device details.
std::string MenuSettings::MailLink() const {
    return "mailto:" + supportAddress + "?subject=" + MyEscapeURL("What I think of " + productName) + "&body=" +
           MyEscapeURL("\n\n\n\n\n\n\nmodel:" + eng::DeviceInfo::Model() + "\nversion:" + applicationVersion);
}

void MenuSettings::EmailClick() { eng::OsBridge::OpenURL(MailLink()); }

void MenuSettings::AgeClick() {
    // The next screen is opened from the closure that goes with the slide-out, and the closure
    // captures nothing, so it does not depend on this object.
    StartCoroutine(AnimatedHide([] {
        if (MenuManager* r = Router()) r->DisplayAgeSelection();
    }));
}

void MenuSettings::ConsentClick() {
    StartCoroutine(AnimatedHide([] {
        if (MenuManager* r = Router()) r->DisplayConsentForm();
    }));
}

void MenuSettings::CloseButtonOnClick() {
    // The slide is started and the screen leaves the stack straight away; Hide waits for the
    // closure. That gap is why the closure must look at the top of the stack first.
    StartCoroutine(AnimatedHide([this] {
        // opened again within the slide: the screen is showing and must stay so
        MenuManager* r = Router();
        if (r && r->Top() == this) return;
        Hide();
    }));
    if (MenuManager* r = Router()) r->PopMenu();
}

eng::Routine MenuSettings::AnimatedShow() {
    return SlideScreenPanel(mainPanelAnimation, &_animating, true, nullptr);
}

eng::Routine MenuSettings::AnimatedHide(std::function<void()> finishAction) {
    return SlideScreenPanel(mainPanelAnimation, &_animating, false, std::move(finishAction));
}

}  // namespace Vantrel::GameEngine
