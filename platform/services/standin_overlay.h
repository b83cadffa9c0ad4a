#pragma once
// What the advert and purchase stand-ins put on screen when the game runs in a window: an advert
// is a full-screen overlay with a countdown and a close button, a purchase a confirm dialog. They
// are interface objects on a canvas of their own, drawn over every other canvas, whose shade
// keeps the game's buttons from being pressed while they show. Headless, nothing is shown and
// the stand-ins follow their scripts.
#include <functional>
#include <string>

namespace eng::standin {

// The stand-ins show their screens: the host has a window.
bool Windowed();

// A full-screen advert. The countdown runs `seconds` of real time; `onCountdownEnd` runs when it
// reaches zero. `closableEarly`: the close button shows from the start (a rewarded video the
// player may give up), else only once the countdown is over. `onClose(finished)` runs when the
// player closes it; the overlay is gone by then.
void ShowAdvert(const std::string& title, float seconds, bool closableEarly, std::function<void()> onCountdownEnd,
                std::function<void(bool finished)> onClose);

// A purchase's confirm dialog: `answer(true)` when the player buys, false when they cancel.
void ShowConfirm(const std::string& title, const std::string& text, std::function<void(bool bought)> answer);

// Object names, for tests and scripts: "StandInOverlay/Shade/Close", ".../Buy", ".../Cancel".
inline constexpr const char* kOverlayName = "StandInOverlay";

}  // namespace eng::standin
