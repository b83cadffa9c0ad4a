// The in-run HUD's layout: score and coins at the top right, the multiplier and shields under
// them, the pause button at the top left, the power-up bars and the coin-boost bar down the left
// side, the gem timer, the super-boost button and bar, the star-challenge bar, the drop-down
// notices and the resume countdown.
#include "menus/HUDMenu.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {

constexpr eng::Color kTrack{0, 0, 0, 0.45f};
constexpr eng::Color kLit{0.98f, 0.78f, 0.18f, 1};

// Builds one bar with four icons stacked at the same spot, one for each power-up it can stand for.
// All four are left active here, so whoever switches the bar on must also choose which icon shows.
PowerBar* BuildPowerBar(const std::string& name, eng::Transform* parent, float y) {
    using namespace palette;
    eng::Image* back = UiPanel(name, parent, {0, y}, {420, 90}, kTrack);
    auto* bar = back->gameObject()->AddComponent<PowerBar>();
    eng::Transform* t = &back->transform();
    bar->magnet = UiPanel("Magnet", t, {-170, 0}, {70, 70}, kRed)->gameObject();
    bar->shield = UiPanel("Shield", t, {-170, 0}, {70, 70}, kBlue)->gameObject();
    bar->doubleJump = UiPanel("DoubleJump", t, {-170, 0}, {70, 70}, kGreen)->gameObject();
    bar->x2 = UiPanel("X2", t, {-170, 0}, {70, 70}, kPurple)->gameObject();
    // Ten segments, 24 wide and 30 apart: the first is centred at x -100 and the last at 170,
    // whose right edge of 182 stays inside the 420-wide track. They are stored from left to right,
    // so bars[0] is the leftmost.
    for (int i = 0; i < 10; ++i) {
        eng::Image* seg = UiPanel("Bar" + std::to_string(i), t, {-100 + i * 30.0f, 0}, {24, 50}, kLit);
        bar->bars.emplace_back(seg->gameObject());
    }
    // The whole bar starts inactive, its track included.
    back->gameObject()->SetActive(false);
    return bar;
}
}  // namespace

HUDMenu* BuildHUDMenu(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = store::ScreenRoot("HUDMenu", router, &panel);
    auto* hud = go->AddComponent<HUDMenu>();
    // The HUD draws its own coin count at the top right, so it asks for no top bar.
    hud->showTopBar = false;
    hud->panel = panel;
    eng::Transform* p = &panel->transform();

    // score and coins, top right
    eng::Image* topRight = UiPanel("TopRight", p, {300, 1200}, {460, 220}, kBar);
    // The panel is created at its hidden position. At y 1200 its lower edge is 1090, above the
    // canvas top at 960; shown at 830 it reaches up to 940.
    hud->topRightAnimation = UiSlide(topRight->gameObject(), {300, 830}, {300, 1200}, 0.3f, false);
    eng::Transform* tr = &topRight->transform();
    hud->scoreText = UiLabel("Score", tr, {0, 50}, {440, 100}, "0", 72);
    UiPanel("CoinIcon", tr, {-170, -55}, {60, 60}, kGold);
    hud->coinText = UiLabel("Coins", tr, {30, -55}, {340, 90}, "0", 60, kGold);
    // The multiplier and the shields are children of the screen panel, not of the top-right group,
    // so they do not move with that group's slide.
    hud->scoreMultiplierText = UiLabel("Multiplier", p, {420, 680}, {200, 80}, "", 56, kGold);
    eng::Image* shields = UiPanel("Shields", p, {420, 590}, {180, 80}, kBlue);
    hud->shields = shields->gameObject();
    hud->shieldTxt = UiLabel("Count", &shields->transform(), {30, 0}, {100, 70}, "0", 48);

    // pause, top left
    hud->pauseButton = UiButton("Pause", p, {-440, 1200}, {140, 140}, "II", kBar);
    hud->pauseButtonAnimation = UiSlide(hud->pauseButton->gameObject(), {-440, 850}, {-440, 1200}, 0.3f, false);

    // power-up bars and the coin-boost bar, down the left side
    eng::GameObject* powers = UiObject("PowerUps", p, {-900, 300}, {440, 420});
    // One slide carries all four bars. Hidden at x -900, the 440-wide group ends at -680, past the
    // canvas edge at -540.
    hud->powerUpsAnimation = UiSlide(powers, {-300, 300}, {-900, 300}, 0.3f, false);
    hud->powerBar1 = BuildPowerBar("PowerBar1", &powers->transform(), 150);
    hud->powerBar2 = BuildPowerBar("PowerBar2", &powers->transform(), 50);
    hud->powerBar3 = BuildPowerBar("PowerBar3", &powers->transform(), -50);
    hud->powerBar4 = BuildPowerBar("PowerBar4", &powers->transform(), -150);
    eng::Image* boostBack = UiPanel("CoinBoost", p, {-700, -100}, {60, 400}, kTrack);
    // Shown, the track's top edge is at y 100. The lowest power bar ends at 300 - 150 - 45 = 105,
    // so moving or enlarging either group makes them overlap.
    hud->coinBoostAnimation = UiSlide(boostBack->gameObject(), {-480, -100}, {-700, -100}, 0.3f, false);
    eng::Image* boostFill = UiPanel("Fill", &boostBack->transform(), {0, 0}, {50, 390}, kGold);
    // An empty bar needs both settings: filled makes the image draw by fillAmount, and 0 then
    // draws nothing.
    boostFill->filled = true;
    boostFill->fillAmount = 0;
    hud->coinBoostBar = boostFill;

    // the gem timer
    eng::Image* gems = UiPanel("GemTimer", p, {380, 480}, {260, 70}, kTrack);
    hud->gemTimerPanel = gems->gameObject();
    UiPanel("GemIcon", &gems->transform(), {-100, 0}, {50, 50}, kGem);
    for (int i = 0; i < 3; ++i) {
        eng::Image* bar = UiPanel("GemBar" + std::to_string(i), &gems->transform(), {-30 + i * 60.0f, 0}, {50, 40}, kGem);
        // Each gem bar starts inactive while its track and icon stay as they are; gemBars keeps
        // them from left to right.
        bar->gameObject()->SetActive(false);
        hud->gemBars.emplace_back(bar->gameObject());
    }

    // super boost: the button at the bottom and the bar that fills per boost used
    hud->superBoostButton = UiButton("SuperBoost", p, {0, -1200}, {420, 150}, "SUPER BOOST", kPurple);
    hud->boostButtonAnimation = UiSlide(hud->superBoostButton->gameObject(), {0, -760}, {0, -1200}, 0.3f, false);
    eng::Image* boostBar = UiPanel("BoostBar", p, {0, -1200}, {820, 70}, kTrack);
    // The button and this bar can be out together: shown, the button's top edge is at -685 and the
    // bar's lower edge at -655.
    hud->boostBarAnimation = UiSlide(boostBar->gameObject(), {0, -620}, {0, -1200}, 0.3f, false);
    for (int i = 0; i < 3; ++i) {
        eng::Image* fill = UiPanel("Fill" + std::to_string(i), &boostBar->transform(), {-260 + i * 260.0f, 0}, {250, 56}, kPurple);
        // Only the image is disabled; its object stays active, so lighting a segment takes
        // SetEnabled on the image, not SetActive.
        fill->SetEnabled(false);
        hud->boostFill.emplace_back(fill);
    }
    // The arrow starts above the centre of the first segment, at x -260. It is kept as a
    // RectTransform, which lets the HUD move it along the bar.
    hud->boostArrow = eng::RectTransform::Of(UiPanel("Arrow", &boostBar->transform(), {-260, 50}, {40, 40}, kGold)->gameObject());

    // the star-challenge bar
    eng::Image* challenge = UiPanel("ChallengeBar", p, {0, 680}, {700, 50}, kTrack);
    hud->challengeBarGroup = challenge->gameObject();
    // This repeats the width given to the challenge panel above; change both together, or
    // positions worked out from the length will miss the bar.
    hud->challengeBarLength = 700;
    eng::Image* cfill = UiPanel("Fill", &challenge->transform(), {0, 0}, {690, 40}, kGreen);
    cfill->filled = true;
    cfill->fillAmount = 0;
    hud->challengeBar = cfill;
    // one marker per milestone: the later challenge blocks have four and five, and the HUD
    // counts a star only for a marker it has
    for (int i = 0; i < 5; ++i) {
        // All five markers are created at the centre of the bar and get no place along it here.
        // Each has a "Lit" child, inactive at first, that marks the star as won.
        eng::Image* marker = UiPanel("Star" + std::to_string(i), &challenge->transform(), {0, 0}, {60, 60}, kTrack);
        UiPanel("Lit", &marker->transform(), {0, 0}, {50, 50}, kGold)->gameObject()->SetActive(false);
        hud->challengeStarIndicators.emplace_back(marker->gameObject());
    }
    challenge->gameObject()->SetActive(false);

    // the drop-down notices
    eng::Image* note = UiPanel("Notification", p, {0, 1200}, {900, 230}, kWindow);
    // Hidden at y 1200, the 230-tall notice ends at 1085, clear of the canvas top at 960.
    hud->notificationObject = UiSlide(note->gameObject(), {0, 560}, {0, 1200}, 0.2f, false);
    hud->notificationTitle = UiLabel("Title", &note->transform(), {0, 60}, {860, 80}, "", 54, kInk);
    hud->notificationDescription = UiLabel("Description", &note->transform(), {0, -10}, {860, 70}, "", 38, kInk);
    hud->wordOfTheDay = UiLabel("Word", &note->transform(), {0, -70}, {860, 60}, "", 44, kInk);
    eng::Image* shop = UiPanel("ShoppingNotification", p, {0, 1200}, {420, 140}, kWindow);
    hud->shoppingNotification = UiSlide(shop->gameObject(), {0, 440}, {0, 1200}, 0.2f, false);
    for (int i = 0; i < 4; ++i) {
        // The icons share one place beside the count, so two active at once would lie on top of
        // each other. All start inactive.
        eng::Image* icon = UiPanel("Item" + std::to_string(i), &shop->transform(), {-120, 0}, {100, 100}, kGold);
        icon->gameObject()->SetActive(false);
        hud->shoppingItemIcons.emplace_back(icon->gameObject());
    }
    hud->shoppingNotificationText = UiLabel("Count", &shop->transform(), {60, 0}, {240, 100}, "", 56, kInk);

    // the resume countdown, big in the middle
    hud->resumeCountdownLabel = UiLabel("Countdown", p, {0, 100}, {800, 400}, "", 260, kGold);
    // Disabling the label rather than its object keeps the object active, so the countdown is
    // shown by enabling the label again.
    hud->resumeCountdownLabel->SetEnabled(false);
    return hud;
}

}  // namespace scenes
