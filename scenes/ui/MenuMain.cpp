// The title screen's layout: the title, the play button, the grid of buttons that open the
// other screens, and the shield window.
#include "menus/MenuMain.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBlocker.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {
void HideWhenOut(UIPopup* slide) {
    slide->gameObject()->SetActive(false);
    slide->onHideExit.AddListener([slide] {
        if (slide->hide) slide->gameObject()->SetActive(false);
    });
}
}  // namespace

MenuMain* BuildMainMenu(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = store::ScreenRoot("MenuMain", router, &panel);
    auto* menu = go->AddComponent<MenuMain>();
    menu->showTopBar = true;
    menu->showPlusButtons = true;
    menu->panel = panel;
    // the whole menu slides up from below the screen when shown, and back down before a screen
    menu->mainPanelAnimation = UiSlide(panel, {0, 0}, {0, -2000}, 0.3f, false);
    eng::Transform* p = &panel->transform();
    UiLabel("Title", p, {0, 560}, {1000, 200}, "LANE RUNNER", 120, kGold);
    menu->tapToPlayButton = UiButton("Play", p, {0, -600}, {600, 200}, "PLAY", kGreen);

    // two columns of the other screens' buttons
    struct Entry {
        const char* name;
        const char* caption;
        eng::Ref<eng::Button> MenuMain::*field;
        eng::Color face;
    };
    const Entry entries[] = {
        {"Missions", "MISSIONS", &MenuMain::missionsButton, kBlue},
        {"Characters", "CHARACTERS", &MenuMain::characterSelectionButton, kBlue},
        {"Shop", "SHOP", &MenuMain::shopButton, kBlue},
        {"Wheel", "PRIZE WHEEL", &MenuMain::spinMenuButton, kPurple},
        {"Weekly", "WEEKLY", &MenuMain::weeklyChallengeButton, kPurple},
        {"Challenges", "CHALLENGES", &MenuMain::challengesButton, kPurple},
        {"VIP", "VIP", &MenuMain::vipButton, kGold},
        {"Settings", "SETTINGS", &MenuMain::settingsButton, kBar},
        {"MoreGames", "MORE GAMES", &MenuMain::moreGamesButton, kBar},
        {"Shield", "SHIELD", &MenuMain::shieldButton, kRed},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        const float x = i % 2 == 0 ? -260.0f : 260.0f;
        const float y = 330.0f - static_cast<float>(i / 2) * 150.0f;
        menu->*(entries[i].field) = UiButton(entries[i].name, p, {x, y}, {460, 120}, entries[i].caption, entries[i].face);
    }
    eng::Transform* shieldBtn = &menu->shieldButton->transform();
    menu->shieldLabel = UiLabel("Count", shieldBtn, {180, 0}, {80, 80}, "0", 44, kGold);
    // the roster's portrait on the button's left, sized by the edition profile
    menu->characterSelectionImage = UiPanel("Portrait", &menu->characterSelectionButton->transform(), {-190, 0},
                                            {90, 110}, eng::Color::White());
    menu->characterSelectionImage->raycastTarget = false;  // a tap on it is the button's
    // the button's one caption is the edition profile's ("CHARACTERS", "PONIES"), at the
    // edition's size beside the portrait, drawn smaller where it would not fit
    menu->characterSelectionButton->transform().Find("Label")->gameObject()->GetComponent<eng::Label>()->text = "";
    menu->characterSelectionText = UiLabel("Caption", &menu->characterSelectionButton->transform(), {45, 0}, {350, 100}, "", 24);
    menu->characterSelectionText->bestFit = true;
    menu->characterAdvertisementButton = UiButton("CharacterOffer", p, {0, -390}, {600, 110}, "FREE CHARACTER", kGold);
    menu->characterAdvertisementText = UiLabel("TimeLeft", &menu->characterAdvertisementButton->transform(), {0, -40}, {560, 30}, "", 24);
    menu->characterAdvertisementButton->gameObject()->SetActive(false);
    eng::GameObject* badge = UiObject("WeeklyTimer", &menu->weeklyChallengeButton->transform(), {0, -45}, {440, 30});
    menu->weeklyChallengeTimer = UiLabel("Text", &badge->transform(), {0, 0}, {440, 30}, "", 24);
    badge->SetActive(false);
    eng::Image* dot = UiPanel("ClaimDot", &menu->weeklyChallengeButton->transform(), {210, 45}, {36, 36}, kRed);
    menu->weeklyChallengeNotification = dot->gameObject();
    dot->gameObject()->SetActive(false);

    // the shield window: a shade over the menu with the two ways to get a shield
    eng::Image* shade = UiPanel("ShieldWindow", p, {0, -2200}, {1080, 1920}, kShade);
    shade->gameObject()->AddComponent<eng::InputBlocker>();
    menu->shieldWindowPopup = UiSlide(shade->gameObject(), {0, 0}, {0, -2200}, 0.3f, false);
    // off while hidden: its shade would otherwise keep covering the menu from below the screen
    HideWhenOut(menu->shieldWindowPopup.Get());
    eng::Transform* w = &shade->transform();
    UiPanel("Window", w, {0, 0}, {860, 700}, kWindow);
    UiLabel("Heading", w, {0, 250}, {800, 100}, "RAINBOW SHIELD", 64, kInk);
    UiLabel("Text", w, {0, 130}, {800, 100}, "One shield protects you from one crash.", 38, kInk);
    menu->buyShieldButton = UiButton("Buy", w, {-200, -60}, {360, 150}, "300 COINS", kGold);
    menu->freeShieldButton = UiButton("Free", w, {200, -60}, {360, 150}, "WATCH VIDEO", kGreen);
    menu->closeShieldButton = UiButton("Close", w, {0, -250}, {360, 110}, "CLOSE", kRed);
    return menu;
}

}  // namespace scenes
