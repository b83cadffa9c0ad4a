#pragma once
// Consent to personalised adverts: the stored consent and age flags, the lookup of whether the
// player is in the European Economic Area, and the form's answers.
//
// The form's layout (panel, slide, buttons, portraits) comes with the interface layer; this
// component already owns the two loops that run while the form's scene lives, and the answers
// its buttons give.
#include <memory>

#include "platform/core/component.h"

namespace eng {
class WebOperation;
}

namespace Vantrel::GameEngine {

class ConsentForm : public eng::Component {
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

    // Screen parts of the form; the slide and the banner come with the interface layer.
    void Show();
    void Hide();

    void ConsentOnClick();   // accept
    void NoThanksOnClick();  // decline
    // Opens the form when no choice exists and the player is in the EEA (or its place unknown).
    void ShowConsentForm();

    // The form of this scene; none outside it.
    static ConsentForm* Instance();

    // The router's asks, until the router carries them: display shows this form unless it is
    // showing, hide hides it.
    static void DisplayConsentForm();
    static void HideConsentForm();

    // What one lookup reply changes: the answer, the personalisation flag, the adverts.
    static void ApplyLookupAnswer(bool inEeaOrUnknown);

    // Tests: a new process's answers.
    static void ResetProcessState();

    bool ConsentOpen() const { return _consentOpen; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Answer(bool accepted);
    eng::Routine EeaLookupLoop();
    eng::Routine LookupRequest();
    eng::Routine DisplayLoop();

    bool _consentOpen = false;
    bool lookupInFlight_ = false;
    static inline eng::Ref<ConsentForm> instance_;
};

}  // namespace Vantrel::GameEngine
