#pragma once
// The screen of a paused run: the three current missions (which can be skipped here too), the
// daily word's progress, and resume (through the HUD's countdown), settings and home (back to
// the title after a question, keeping the run's coins). Home shows only once the tutorial is
// complete. Resuming pushes the HUD over this screen; it is not popped.
#include <functional>
#include <string>

#include "menus/IMenu.h"
#include "platform/routines/routine.h"

class UIPopup;

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class MissionPanel;

class MenuPause : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuPause")

    // ---- set in the scene
    eng::Ref<MissionPanel> missionPanel;
    eng::Ref<UIPopup> mainPanelAnimation, bottomPanelAnimation;
    eng::Ref<eng::Button> resumeButton, homeButton, settingsButton;
    eng::Ref<eng::Label> dailyWord;
    eng::Ref<eng::GameObject> wordComplete;

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }

    void BackButtonOnClick();
    void MainMenuButtonOnClick();
    void SettingsButtonOnClick();
    void NotEnoughMoney();
    void SetBottomPanel();
    void ConstructWord();

    // The word as the pause screen writes it: the collected letters plain, the rest dimmed.
    static std::string WordText(const std::string& word, int collected);
    // The return to the title once the player said yes: the run's coins are banked and the
    // interrupted-run record cleared in one step, then the run ends.
    void ReturnToTitle();

    bool Animating() const { return _animating; }

protected:
    void Start() override;

private:
    eng::Routine AnimatedShow();
    eng::Routine AnimatedHide(std::function<void()> finishAction);

    bool _animating = false;
};

}  // namespace Vantrel::GameEngine
