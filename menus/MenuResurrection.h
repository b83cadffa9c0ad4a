#pragma once
// The save-me offer that opens over the HUD once the runner has crashed: get up again for a gem
// (free before the tutorial is complete) or for a rewarded video, or decline and end the run.
// After the tutorial a 3-second countdown declines by itself; it holds while the store popup,
// a video or a dialog is up. The runner is invincible while the offer is on screen.
//
// Three routines may run side by side (the countdown, the wait for gems and the video revive);
// IsShowing decides which of them acts, and each clears it before its slide-out.
#include <functional>
#include <vector>

#include "menus/IMenu.h"
#include "platform/routines/routine.h"

class UIPopup;
namespace eng {
class Button;
class Label;
class Image;
}  // namespace eng

namespace Vantrel::GameEngine {

class PlayerController;

class MenuResurrection : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuResurrection")

    // The offer is on screen: losing focus then opens no pause screen.
    static inline bool IsShowing = false;

    // ---- set in the scene
    eng::Ref<eng::Button> gemReviveButton, gemBigReviveButton, adReviveButton, adBigReviveButton;
    std::vector<eng::Ref<eng::Label>> gemPrice;
    eng::Ref<eng::Image> timer;  // the ring's fill; the ring itself is two levels above it
    eng::Ref<eng::GameObject> tapAnim;

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }

    // Declines the offer (back key, the countdown's end).
    void BackButtonOnClick();
    void ButtonSaveMeOnClick();
    void WatchVidPressed();
    void VideoWatched();
    // The revive the screen grants once its price is settled (a watched video, the free revive);
    // the headless `run revive` answers the offer through it.
    void ReviveNow() { StartCoroutine(FreeRevive()); }

    int ResurrectionCost() const { return _resurrectionCost; }
    bool Animating() const { return _animating; }
    bool WatchingVideo() const { return _watchingVideo; }
    float Duration() const { return _duration; }
    // The ring's colour at a fraction of the countdown: yellow to red.
    static eng::Color RingColour(float fraction);

protected:
    void Start() override;

private:
    eng::Routine AnimatedShow(bool freeRevive);
    eng::Routine AnimatedHide(std::function<void()> finish);
    eng::Routine CountdownMenu();
    eng::Routine WaitOnGemsPurchased();
    eng::Routine FreeRevive();
    eng::Routine AutoDisableWatchVideo();
    // Leaves the stack after a revive: the store popup first when the gems were bought in it.
    void PopAfterRevive();
    bool PopupActive() const;

    eng::Ref<UIPopup> _mainPanelAnimation;
    eng::Ref<PlayerController> _gamePlayer;
    bool _animating = false;
    bool _watchingVideo = false;
    int _resurrectionCost = 1;
    float _duration = 3;
    eng::Coroutine _countdown, _gemWait;
};

}  // namespace Vantrel::GameEngine
