// The results screen's layout: the run's figures beside the character, the claim and double
// buttons, the exits, the house-advert carousel and full-screen advert, and the rate-us and
// feedback questions on their own slides.
#include "menus/MenuDeath.h"

#include <string>

#include "menus/RateUsQuestion.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"
#include "services/AdRenderer.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {

// A small window on its own slide, in from the right; inactive until first toggled in.
UIPopup* SideWindow(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                    const std::string& title) {
    // The window waits at x 1400 on the same y as its shown place, so the slide is purely
    // horizontal. A 900-wide window then starts at x 950, well past the canvas edge at 540.
    eng::Image* img = UiPanel(name, parent, {1400, pos.y}, size, palette::kWindow);
    auto* slide = UiSlide(img->gameObject(), pos, {1400, pos.y}, 0.3f);
    // The title hangs from the top edge whatever the height: for a 300-tall window it is centred
    // at y 100 and its 80 units end 10 below the edge.
    UiLabel("Title", &img->transform(), {0, size.y / 2 - 50}, {size.x - 40, 80}, title, 48, palette::kInk);
    img->gameObject()->SetActive(false);
    return slide;
}

}  // namespace

// The main window, the exits, the carousel, the full-screen advert and the two questions are
// siblings under the panel, each placed by itself, so the menu can move one without the others.
MenuDeath* BuildMenuDeath(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = store::ScreenRoot("MenuDeath", router, &panel);
    auto* menu = go->AddComponent<MenuDeath>();
    menu->showTopBar = true;
    menu->showPlusButtons = true;
    menu->showBanner = true;
    menu->panel = panel;
    eng::Transform* p = &panel->transform();

    UIPopup* slide = store::SlidingWindow(p, {1000, 1000}, "RESULTS");
    // The window rests 260 above the centre and covers y -240 to 760, which leaves the lower part
    // of the canvas to the exits and the carousel.
    slide->showPosition = {0, 260};
    menu->mainPanelAnimation = slide;
    eng::Transform* w = &slide->transform();
    menu->portrait = UiPanel("Portrait", w, {-300, 180}, {300, 300}, kBlue);
    UiLabel("ScoreCaption", w, {150, 300}, {500, 60}, "SCORE", 40, kInk);
    menu->scoreValue = UiLabel("Score", w, {150, 240}, {500, 70}, "0", 60, kInk);
    UiLabel("DistanceCaption", w, {150, 170}, {500, 60}, "DISTANCE", 40, kInk);
    menu->distanceValue = UiLabel("Distance", w, {150, 110}, {500, 70}, "0m", 60, kInk);
    UiLabel("CoinsCaption", w, {150, 40}, {500, 60}, "COINS", 40, kInk);
    menu->coinsValue = UiLabel("Coins", w, {150, -20}, {500, 70}, "0", 60, kInk);
    menu->coinMultiplier = UiLabel("VipDouble", w, {400, -20}, {140, 70}, "x2", 50, kPurple);
    menu->dialogueValue = UiLabel("Dialogue", w, {0, -120}, {900, 80}, "", 40, kInk);
    menu->dialogues = {"What a run!", "So close! One more go?", "Those coins won't collect themselves!",
                       "You're getting faster!"};
    menu->claimButton = UiButton("Claim", w, {-230, -300}, {400, 140}, "CLAIM", kGold);
    menu->doubleButton = UiButton("Double", w, {230, -300}, {400, 140}, "DOUBLE (VIDEO)", kGreen);

    eng::GameObject* bottom = UiObject("Bottom", p, {0, -500}, {1080, 180});
    eng::Transform* b = &bottom->transform();
    menu->homeButton = UiButton("Home", b, {-390, 0}, {240, 140}, "HOME", kBlue);
    menu->charactersButton = UiButton("Characters", b, {-130, 0}, {240, 140}, "RIDERS", kPurple);
    menu->shopButton = UiButton("Shop", b, {130, 0}, {240, 140}, "SHOP", kGold);
    menu->playButton = UiButton("Play", b, {390, 0}, {240, 140}, "PLAY", kGreen);

    // the carousel: its slide's first child holds the four tiles
    eng::Image* carousel = UiPanel("Carousel", p, {0, -2200}, {1080, 200}, kShade);
    auto* cs = UiSlide(carousel->gameObject(), {0, -760}, {0, -2200}, 0.3f);
    menu->carouselPanelAnimation = cs;
    // This must stay the first child created under the carousel; anything added before it would be
    // taken for the tile holder.
    eng::GameObject* strip = UiObject("Tiles", &carousel->transform(), {0, 0}, {1080, 200});
    const eng::Color tiles[] = {kBlue, kGreen, kGold, kPurple};
    // Tile centres are 1180 apart, at x -300, 880, 2060 and 3240, which leaves 180 between tiles
    // 1000 wide. A change to the width or the step must keep that gap in mind.
    for (int i = 0; i < 4; ++i) {
        // the tile's colour shows until its advert has a picture; a tap opens the advert's game
        eng::Image* tile = UiPanel("Tile" + std::to_string(i + 1), &strip->transform(), {-300.0f + i * 1180, 0},
                                   {1000, 180}, tiles[i]);
        // All four tiles pass the same "ENDOFLEVEL" name with the small type, while the
        // full-screen picture below uses "INTERSTITIAL".
        UiHouseAdvert("Advert", &tile->transform(), {0, 0}, {1000, 180}, "ENDOFLEVEL", AdvertType::Small);
    }

    // the full-screen house advert
    eng::Image* ad = UiPanel("FullScreenAd", p, {0, -2200}, {1000, 1700}, kBlue);
    auto* as = UiSlide(ad->gameObject(), {0, 0}, {0, -2200}, 0.3f);
    // Unlike the carousel, the advert is also switched off while it waits below the canvas.
    ad->gameObject()->SetActive(false);
    UiLabel("Text", &ad->transform(), {0, 700}, {900, 160}, "MORE GAMES FROM US", 64);
    UiHouseAdvert("Picture", &ad->transform(), {0, 40}, {900, 1100}, "INTERSTITIAL", AdvertType::FullScreen);
    menu->fullScreenAdAnimation = as;
    menu->fullScreenAdCloseButton = UiButton("Close", &ad->transform(), {0, -700}, {300, 120}, "CLOSE", kRed);

    // the questions
    // between the claim buttons and the exits, so both stay usable while it shows
    UIPopup* rate = SideWindow("RateUs", p, {0, -270}, {900, 300}, "ENJOYING THE GAME?");
    auto* q = rate->gameObject()->AddComponent<RateUsQuestion>();
    eng::Transform* r = &rate->transform();
    q->characterImage = UiPanel("Character", r, {-370, -20}, {120, 160}, kBlue);
    for (int i = 0; i < 5; ++i) {
        eng::Button* star = UiButton("Star" + std::to_string(i + 1), r, {-200.0f + i * 100, 20}, {80, 80}, "*",
                                     RateUsQuestion::kStarOff);
        // Both arrays use the same index, and the sprite is the button's own image, so recolouring
        // _starSprites[i] recolours the star that _starButtons[i] answers for.
        q->_starButtons[i] = star;
        q->_starSprites[i] = star->GetComponent<eng::Image>();
    }
    q->noThanksButton = UiButton("NoThanks", r, {-90, -90}, {260, 90}, "NO THANKS", kRed);
    q->rateUsButton = UiButton("Rate", r, {230, -90}, {260, 90}, "RATE", kGreen);
    menu->rateUsPopup = rate;

    // Takes the same place as the rating question, so one has to slide out before the other comes
    // in.
    UIPopup* mail = SideWindow("Feedback", p, {0, -270}, {900, 300}, "TELL US WHAT WE CAN DO BETTER");
    auto* fb = mail->gameObject()->AddComponent<FeedbackQuestion>();
    eng::Transform* m = &mail->transform();
    fb->noThanksButton = UiButton("NoThanks", m, {-200, -60}, {340, 110}, "NO THANKS", kRed);
    fb->emailUsButton = UiButton("Email", m, {200, -60}, {340, 110}, "E-MAIL US", kGreen);
    menu->emailUsPopup = mail;
    // The rating question gets the feedback window as well as the menu, so it can lead on to it
    // directly. The window therefore has to exist before this line.
    q->feedbackPopup = mail;
    return menu;
}

// Builds both end-of-run screens under one router. The returned pointers are not kept here.
void BuildEndScreens(eng::Transform* router) {
    BuildMenuResurrection(router);
    BuildMenuDeath(router);
}

}  // namespace scenes
