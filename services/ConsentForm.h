#pragma once
// Consent to personalised adverts: the consent form screen, the stored consent and age flags, and
// the lookup of whether the player is in the European Economic Area.
//
// The form is shown and hidden by the router outside its stack (MenuManager::DisplayConsentForm,
// HideConsentForm). While it shows, `Showing` is set and the screens under it ignore their back
// key; its shade keeps their buttons from being pressed.
#include <memory>
#include <vector>

#include "menus/IMenu.h"

class UIPopup;
namespace eng {
class Button;
class Image;
class WebOperation;
}  // namespace eng

namespace Vantrel::GameEngine {

class ConsentForm : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.ConsentForm")

    // ---- stored flags (integer preferences)
    static bool PersonalisedAdsAllowed();  // "personalisedAdsAllowed" == 1
    static void SetPersonalisedAdsAllowed(bool allowed);
    static int PlayerAge();                // "PlayerAge"; 0 until the age gate is answered
    static void SetPlayerAge(int age);
    static bool HasPickedConsent();        // "hasPickedConsent" == 1
    static void SetHasPickedConsent(bool picked);
    static bool HasPickedAge();            // "AgeSet" == 1
    static void SetHasPickedAge(bool picked);

    // ---- this process's answers
    static inline bool isInEEAOrUnknown = false;       // the lookup's answer; false until it came
    static inline bool downloadedEEALocation = false;  // the lookup has answered
    static inline bool Showing = false;                // the form is on screen

    // Set in the scene.
    eng::Ref<eng::Button> consentButton, noThanksButton;
    std::vector<eng::Ref<eng::Image>> characterImages;

    // Slides the panel in over whatever shows, and takes the banner away.
    void Show() override;
    // Slides the panel out, then switches it off.
    void Hide() override;

    void ConsentOnClick();   // accept
    void NoThanksOnClick();  // decline
    // Opens the form when no choice exists and the player is in the EEA (or its place unknown).
    void ShowConsentForm();

    // What one lookup reply changes: the answer, the personalisation flag, the adverts.
    static void ApplyLookupAnswer(bool inEeaOrUnknown);

    // Tests: a new process's answers.
    static void ResetProcessState();

    bool ConsentOpen() const { return _consentOpen; }

protected:
    void Start() override;

private:
    void Answer(bool accepted);
    eng::Routine ShowSequence();
    eng::Routine HideSequence();
    eng::Routine EeaLookupLoop();
    eng::Routine LookupRequest();
    eng::Routine DisplayLoop();
    float SlideTime() const;

    eng::Ref<UIPopup> _mainPanelAnimation;
    bool _consentOpen = false;
    bool lookupInFlight_ = false;
    bool noLookupAddress_ = false;
    eng::Coroutine slideRoutine_;
};

}  // namespace Vantrel::GameEngine
