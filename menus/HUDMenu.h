#pragma once
// The screen shown while a run is played: score, the run's coins, the score multiplier, the
// shield count, four power-up bars, the coin-boost bar, the gem timer (up to three gems a run),
// the pause button, the star-challenge bar, the super-boost button, the drop-down notifications
// and the "3", "2", "1", "GO!" countdown that resumes a paused run.
//
// The run controller calls UpdateHUD every frame of a run, paused or not; the run pushes values
// through the router. The HUD's routines run on its own object, which stays active while another
// screen covers the panel, so they finish even then.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "menus/IMenu.h"
#include "platform/routines/routine.h"

class UIPopup;

namespace eng {
class Label;
class Button;
class Image;
class RectTransform;
}  // namespace eng

namespace Vantrel::GameEngine {

class PlayerController;

// One power-up bar: its segments and the four icons, of which the bar's kind shows one.
class PowerBar : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.PowerBar")

    enum class PowerType { Magnet = 0, Shield = 1, DoubleJump = 2, X2 = 3 };

    std::vector<eng::Ref<eng::GameObject>> bars;
    eng::Ref<eng::GameObject> magnet, shield, doubleJump, x2;

    // Shows the icon of the kind; a value at or below 0 hides the bar; otherwise segment i of n
    // is lit exactly when i / n < value.
    void SetValues(PowerType type, float value);
};

class HUDMenu : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.HUDMenu")

    struct Notification {
        std::string Title, Description, WordOfTheDayBlack, WordOfTheDayWhite;
    };

    // ---- set in the scene
    eng::Ref<UIPopup> pauseButtonAnimation, coinBoostAnimation, boostBarAnimation, topRightAnimation,
        powerUpsAnimation, boostButtonAnimation;
    eng::Vector2 gemTimer{30, 0};  // x: seconds per gem-bar step, y: elapsed in the step
    eng::Vector2 gemCount{3, 0};   // x: most gems a run, y: gems earned this run
    eng::Ref<eng::GameObject> gemTimerPanel;
    std::vector<eng::Ref<eng::GameObject>> gemBars;
    float notificationPopUpSpeed = 0.2f;
    eng::Ref<UIPopup> notificationObject, shoppingNotification;
    bool shoppingDropDown = false;
    std::vector<eng::Ref<eng::GameObject>> shoppingItemIcons;
    eng::Ref<PowerBar> powerBar1, powerBar2, powerBar3, powerBar4;
    eng::Ref<eng::GameObject> challengeBarGroup;
    float currentProgress = 0;
    float challengeBarLength = 1000;
    float challengeDistanceSpeed = 0.25f;
    float challengeHaltSpeed = 2;
    std::vector<eng::Ref<eng::GameObject>> challengeStarIndicators;
    std::vector<float> milestoneProgressNeeded;
    eng::Ref<eng::Label> notificationTitle, notificationDescription, shoppingNotificationText, wordOfTheDay, scoreText,
        coinText, scoreMultiplierText, shieldTxt, resumeCountdownLabel;
    eng::Ref<eng::Button> pauseButton, superBoostButton;
    eng::Ref<eng::Image> coinBoostBar, challengeBar;
    std::vector<eng::Ref<eng::Image>> boostFill;
    eng::Ref<eng::RectTransform> boostArrow;
    eng::Ref<eng::GameObject> shields;

    // ---- screen
    void Show() override;
    void OnBackButtonPressed() override { PauseButtonOnClick(); }

    void PauseButtonOnClick();
    void UpdateHUD();
    void UpdateCoinDisplay();
    void UpdateMultiplier();
    void UpdateShields();
    void DelayForShieldShow();

    void InitialiseHUD();
    void InitialiseGemTimer();
    void ResetGemTimer();
    void InitialiseChallengeModeHud();
    void UpdateChallengeMode();
    void UpdateStats();
    void UpdatePowerUps();
    void UpdateGemTimer();
    void OnChallengeCompletion();
    void EndChallenge();

    // ---- super boost, notifications, countdown
    void SuperBoostButtonOnClick();
    static double GetTime();
    void ShowNotification(const std::string& title, const std::string& description);
    void ShowLetterNotification();
    void ShowChestNotification(int id);
    void WaitForPauseResume();

    // The word line of a letter notice: the collected letters, then the rest of the word in the
    // markup colour. A collected text longer than the word leaves an empty coloured span.
    static std::string BuildWordText(const std::string& white, const std::string& black);

    size_t QueuedNotifications() const { return _notificationQueue.size(); }
    bool CurrentlyShowingNotification() const { return _currentlyShowingNotification; }

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Routine ShowRoutine();
    eng::Routine HideRoutine();
    eng::Routine DelayedShields();
    eng::Routine HaltChallenge();
    eng::Routine BoostRequest();
    eng::Routine BoostRemovalWatch();
    eng::Routine NotificationRoutine();
    eng::Routine ShoppingDropDown();
    eng::Routine ResumeCountdown();
    eng::Routine CountdownLabel(std::string value, std::string sound, bool closing);
    void StartNotifications();

    double _lastClick = 0;
    eng::Ref<PlayerController> _playerObject;
    std::array<float, 3> _arrowPositions{-260, 0, 260};
    std::deque<Notification> _notificationQueue;
    bool _currentlyShowingNotification = false;
    eng::Coroutine _shoppingDropDownAnimation;
    eng::Coroutine _notificationRoutine;
    // one pause slide-out at a time: a dialog open during play asks for the pause every frame
    bool _pausing = false;
    eng::Coroutine _haltRoutine;
    struct PowerEntry {
        PowerBar::PowerType type;
        float value;
    };
    std::array<PowerEntry, 4> _powerEntries{};
};

}  // namespace Vantrel::GameEngine
