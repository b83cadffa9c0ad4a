#pragma once
// The weekly coin challenge: a ladder of thirty rewards for the coins banked this week, a
// fresh ladder at the start of each week (UTC, seven days from the first show), the week's
// coins on a bar and the time left on a timer.
#include <functional>
#include <vector>

#include "menus/IMenu.h"
#include "platform/core/random.h"
#include "platform/core/template.h"
#include "platform/routines/routine.h"
#include "platform/time/datetime.h"

class UIPopup;
namespace eng {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class WeeklyChallenge;

class WeeklyChallengeMenu : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.WeeklyChallengeMenu")

    static constexpr int CoinRequiredStartingValue = 300;
    static constexpr int CoinStartingValue = 300;
    static constexpr int GemStartingValue = 1;
    static constexpr int ShieldBoostStartingValue = 1;
    static constexpr int RowCount = 30;

    // ---- set on the scene
    eng::Ref<UIPopup> mainPanelAnimation, bottomPanelAnimation, scrollDown;
    eng::Ref<eng::Button> buttonExit;
    eng::TemplatePtr challenge;  // the row template: its root carries a WeeklyChallenge
    eng::Ref<eng::GameObject> challengeHolder, content;
    eng::Ref<eng::Label> coinCollectText, timerText;
    std::vector<eng::Ref<eng::Image>> coinBarFill;
    eng::Ref<eng::Image> timerFill;
    float sectionHeight = 800;

    // ---- run time
    bool CanClaim = false;
    std::vector<eng::Ref<WeeklyChallenge>> _challenges;
    float _autoScroll = 0;
    bool _firstClaim = false;
    bool _animating = false;

    // Stored "{0}: Last Weekly Reset": when the current week ends (UTC, en-GB text). A text
    // that does not read gives now minus a minute, so the week counts as over.
    eng::DateTime WeeklyReset() const;
    void SetWeeklyReset(const eng::DateTime& utc);
    bool WeeklyChallengeInitialised() const;
    void SetWeeklyChallengeInitialised(bool value);

    void InitialiseWeeklyRewards();
    void GenerateClaims(eng::RandomSource& random);
    void GenerateClaims();
    void InitialiseClaims();
    void UpdateCoinBar();
    void UpdateTimer();
    eng::TimeSpan GetTimeRemaining(eng::Label* label);
    void UpdateScrollDown();
    void DisplayScratchCard();
    void ExitButtonOnClick();
    void ResetWeeklyChallenge();
    void Show() override;
    void Hide() override;
    void OnUpdate();

    // The timer's text for a time left ("2 Days", "59 Mins", "Reset").
    static void TimeLeftText(eng::TimeSpan left, char (&out)[32]);
    // The timer's fill: 0 at the start of the week, 1 at its end.
    static float TimerFill(eng::TimeSpan left, eng::TimeSpan week);
    static void SeedGenerator(uint32_t seed);

    std::string DumpText() const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void MakeRows();
    eng::Routine AnimatedShow();
    eng::Routine AnimatedHide(std::function<void()> finish);
    unsigned long long m_UpdateToken = 0;
    bool m_Joined = false;
};

}  // namespace Vantrel::GameEngine
