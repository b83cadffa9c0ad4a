// The character-by-videos offer's layout over the title: the portrait sliding in from the left,
// the information panel (name, progress, time left, watch and close) from the right, both
// above the title's play button, which stays in reach while the offer shows.
#include "economy/CharacterAdvertisement.h"
#include "menus/MenuMain.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"

using namespace Vantrel::GameEngine;

namespace scenes {

CharacterAdvertisement* BuildCharacterAdvertisement(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* go = UiObject("CharacterAdvertisement", router, {0, 0}, {1080, 1920});
    auto* offer = go->AddComponent<CharacterAdvertisement>();

    eng::Image* preview = UiPanel("Preview", &go->transform(), {-1400, 480}, {600, 600}, kShade);
    offer->characterPreview = UiSlide(preview->gameObject(), {0, 480}, {-1400, 480});
    offer->characterImage = UiPanel("Portrait", &preview->transform(), {0, 0}, {400, 540}, eng::Color::White());

    eng::Image* info = UiPanel("Info", &go->transform(), {1400, -150}, {1000, 540}, kWindow);
    offer->informationPanel = UiSlide(info->gameObject(), {0, -150}, {1400, -150});
    eng::Transform* i = &info->transform();
    UiLabel("Title", i, {0, 220}, {960, 80}, "FREE CHARACTER", 56, kInk);
    offer->characterName = UiLabel("Name", i, {0, 140}, {960, 70}, "", 50, kPurple);
    UiPanel("FillBackground", i, {0, 50}, {800, 60}, kShade);
    offer->fillForeground = UiPanel("Fill", i, {0, 50}, {800, 60}, kGreen);
    offer->fillForeground->filled = true;
    offer->fillForeground->fillAmount = 0;
    offer->watchCount = UiLabel("Count", i, {0, 50}, {800, 60}, "", 40, kInk);
    offer->timeRemaining = UiLabel("TimeLeft", i, {0, -30}, {960, 60}, "", 36, kInk);
    offer->watchButton = UiButton("Watch", i, {-220, -170}, {400, 130}, "Watch", kGold);
    offer->closeButton = UiButton("Close", i, {220, -170}, {400, 130}, "CLOSE", kRed);

    if (auto* menu = router->gameObject()->GetComponentInChildren<MenuMain>(true)) menu->characterAdvertisementPanel = offer;
    return offer;
}

}  // namespace scenes
