#pragma once
// The character-by-videos offer over the title: in cycles of seven days one locked character is
// drawn among those marked for the offer; during the first four days each watched video counts
// one step, and reaching the character's video price unlocks and selects it. The title opens the
// panel and shows its own offer button from this state.
//
// State is kept under keys built from the component's string form; the cycle's end is a UTC
// date-time text.
#include <string>

#include "platform/core/component.h"
#include "platform/routines/routine.h"
#include "platform/time/datetime.h"

class UIPopup;
namespace eng {
class Button;
class Label;
class Image;
}  // namespace eng

namespace Vantrel::GameEngine {

class Character;

class CharacterAdvertisement : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.CharacterAdvertisement")

    static constexpr int kCycleDays = 7;
    static constexpr int kClosedDays = 3;  // the last days of a cycle, without the offer
    static constexpr int kMaxDraws = 50;

    // ---- set in the scene
    eng::Ref<UIPopup> characterPreview, informationPanel;
    eng::Ref<eng::Label> characterName, watchCount, timeRemaining;
    eng::Ref<eng::Button> watchButton, closeButton;
    eng::Ref<eng::Image> characterImage, fillForeground;

    // The character of the stored index, loaded by CharacterAcquired; none while no character
    // has been drawn.
    Character* advertisedCharacter = nullptr;

    // ---- stored state
    bool AllCharactersAcquired() const;
    void SetAllCharactersAcquired(bool value) const;
    int CharacterIndex() const;
    void SetCharacterIndex(int value) const;
    int CurrentWatchCount() const;
    void SetCurrentWatchCount(int value) const;
    eng::DateTime TimerEndDate() const;
    void SetTimerEndDate(eng::DateTime value) const;
    std::string Key(std::string_view what) const;

    // Loads advertisedCharacter and answers whether it exists and is owned.
    bool CharacterAcquired();
    // Whether a character is drawn at all (no offer without one).
    bool HasCharacter();
    bool TimerComplete() const;
    bool AdvertisementTimerComplete() const;
    eng::DateTime AdvertisementTimerEndDate() const;
    // Whether the title should offer its button: a locked character is drawn and the window is open.
    bool OfferOpen();

    void Show();
    void Hide();
    // Out of the way without a sound and without the title's panel: the title is going (a run
    // starts from its Play button while the offer is open).
    void Dismiss();
    void Initialise();
    // Writes the time left in the offer window into the label; returns it.
    eng::TimeSpan GetTimeRemaining(eng::Label* label);
    void WatchButtonText(const std::string& text);
    void AddDay();
    void AddHour();

    void WatchAdvertisement();
    void OnWatchComplete();
    void ResetCharacter();
    void ResetTimer();

    bool CountdownRunning() const { return _countdown.IsRunning(); }
    void StopCountdown();
    std::string DumpText() const override;

protected:
    void Awake() override;

private:
    void InitialiseCharacterInformation();
    void SetFillBar(bool animate);
    void UpdateWatchButton();
    eng::Routine FillBarAnimation(float target);
    eng::Routine TimerCountDown();

    bool _initialised = false;
    eng::Ref<eng::Label> _watchButtonText;
    eng::Coroutine _countdown;
};

}  // namespace Vantrel::GameEngine
