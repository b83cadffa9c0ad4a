/*
 * Builds the main scene's user interface under one canvas of 1080 by 1920 units. The small Ui
 * helpers stack on each other: UiObject places a rectangle, UiPanel adds an image to it, and
 * UiButton adds a press target and caption to that. The top bar, message box and fade are made
 * here from those helpers, while the other screens come from their own builders. BuildInterface
 * calls them all under an inactive root, wires the router to the screens it needs and only then
 * wakes the whole tree.
 */
#include "scenes/main_interface.h"

#include "economy/MenuScratchCard.h"
#include "economy/MenuWheelSpin.h"
#include "economy/MenuShoppingList.h"
#include "foundation/TransitionFade.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "progression/DailyRewardsPopup.h"
#include "run/GameManager.h"
#include "services/BannerManager.h"
#include "platform/core/engine.h"
#include "platform/scenes/scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBlocker.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_scene.h"
#include "services/AdRenderer.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {
// Channels run from 0 to 1, the last being opacity. The shade's 0.55 lets 45% of the screen
// beneath show through, while the window colour is opaque so text on it stays readable.
constexpr eng::Color kBar{0.10f, 0.14f, 0.30f, 0.92f};
constexpr eng::Color kGold{0.98f, 0.78f, 0.18f, 1};
constexpr eng::Color kGem{0.35f, 0.85f, 0.95f, 1};
constexpr eng::Color kGreen{0.22f, 0.70f, 0.30f, 1};
constexpr eng::Color kRed{0.80f, 0.25f, 0.22f, 1};
constexpr eng::Color kBlue{0.20f, 0.45f, 0.85f, 1};
constexpr eng::Color kShade{0, 0, 0, 0.55f};
constexpr eng::Color kWindow{0.96f, 0.94f, 0.88f, 1};
constexpr eng::Color kInk{0.15f, 0.12f, 0.10f, 1};
}  // namespace

// Position and size are in canvas units relative to the parent. The object is returned rather than
// the rectangle, so callers can add their components to it.
eng::GameObject* UiObject(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size) {
    eng::GameObject* go = eng::CreateGameObject(name, parent);
    auto* r = eng::RectTransform::Of(go);
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return go;
}

eng::Image* UiPanel(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                    eng::Color color) {
    auto* img = UiObject(name, parent, pos, size)->AddComponent<eng::Image>();
    img->color = color;
    return img;
}

// The object is put at the end of the slide that matches its starting state. Position and hide
// flag must agree here, or the panel would start in one place while marked as being in the other.
UIPopup* UiSlide(eng::GameObject* go, eng::Vector2 shown, eng::Vector2 hidden, float speed, bool startShown) {
    auto* slide = go->AddComponent<UIPopup>();
    slide->showPosition = shown;
    slide->hidePosition = hidden;
    slide->speed = speed;
    slide->hide = !startShown;
    eng::RectTransform::Of(go)->anchoredPosition = startShown ? shown : hidden;
    return slide;
}

// The resting place is read from the banner manager when the panel is built, so later changes to
// that value don't move panels already made. Hidden lies straight below it: a drop of 400 from a
// rest at y = -700 gives -1100.
UIPopup* UiBottomPanel(const std::string& name, eng::Transform* parent, eng::Vector2 size, float drop, float speed,
                       bool startShown) {
    const eng::Vector3 rest = BannerManager::_origBottomPanelPos;
    eng::GameObject* go = UiObject(name, parent, {rest.x, rest.y}, size);
    return UiSlide(go, {rest.x, rest.y}, {rest.x, rest.y - drop}, speed, startShown);
}

eng::Label* UiLabel(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                    const std::string& text, float fontSize, eng::Color color) {
    auto* l = UiObject(name, parent, pos, size)->AddComponent<eng::Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = color;
    return l;
}

// The image, button and press area share one object, and the caption is a child called "Label".
// Its font is 45% of the button's height, so a button 150 high gets 67.5.
eng::Button* UiButton(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                      const std::string& caption, eng::Color face) {
    eng::Image* img = UiPanel(name, parent, pos, size, face);
    auto* b = img->gameObject()->AddComponent<eng::Button>();
    UiLabel("Label", &img->transform(), {0, 0}, size, caption, size.y * 0.45f);
    return b;
}

void UiHouseAdvert(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                   const char* slot, AdvertType kind) {
    eng::Image* picture = UiPanel(name, parent, pos, size, eng::Color::White());
    // Only the image component is switched off, so no blank white panel shows. The object stays
    // active, and with it the button and the advert renderer.
    picture->SetEnabled(false);
    picture->gameObject()->AddComponent<eng::Button>();
    auto* renderer = picture->gameObject()->AddComponent<AdRenderer>();
    renderer->slotName = slot;
    renderer->advertType = kind;
}

MenuTopBar* BuildTopBar(eng::Transform* router) {
    eng::Image* barImg = UiPanel("TopBar", router, {0, 1100}, {1080, 160}, kBar);
    eng::GameObject* go = barImg->gameObject();
    // The canvas' top edge is at y = 960. Shown at 880, the 160-high bar spans 800 to 960, flush
    // with the edge; hidden at 1100 it starts at 1020, fully off screen.
    auto* slide = UiSlide(go, {0, 880}, {0, 1100}, 0.3f);
    auto* bar = go->AddComponent<MenuTopBar>();
    bar->topBar = slide;
    eng::Transform* t = &go->transform();
    UiPanel("CoinIcon", t, {-460, 0}, {90, 90}, kGold);
    bar->coinsTxt = UiLabel("Coins", t, {-250, 0}, {300, 100}, "0", 60);
    bar->plusBtns.emplace_back(UiButton("CoinPlus", t, {-60, 0}, {90, 90}, "+", kGreen)->gameObject());
    // The icon and amount share a parent so they can be switched together. Their positions count
    // from its centre at x = 250, which puts the icon at 100 in the bar. The plus button hangs on
    // the bar itself, so it is not switched with the group.
    eng::GameObject* gems = UiObject("Gems", t, {250, 0}, {420, 120});
    UiPanel("GemIcon", &gems->transform(), {-150, 0}, {80, 80}, kGem);
    bar->gemsTxt = UiLabel("GemsText", &gems->transform(), {20, 0}, {220, 100}, "0", 60);
    bar->gems = gems;
    bar->plusBtns.emplace_back(UiButton("GemPlus", t, {470, 0}, {90, 90}, "+", kGreen)->gameObject());
    return bar;
}

MessageBox* BuildMessageBox(eng::Transform* router) {
    eng::GameObject* go = UiObject("MessageBox", router, {0, 0}, {1080, 1920});
    auto* box = go->AddComponent<MessageBox>();
    // the dialog is a full-screen shade: nothing under it can be pressed while it shows
    eng::Image* shade = UiPanel("Dialog", &go->transform(), {0, -2200}, {1080, 1920}, kShade);
    // The blocker and the slide sit on the dialog, not on the MessageBox object, so switching the
    // dialog off takes the blocker away while the box itself stays active.
    eng::GameObject* dialog = shade->gameObject();
    dialog->AddComponent<eng::InputBlocker>();
    UiSlide(dialog, {0, 0}, {0, -2200}, 0.3f);
    dialog->SetActive(false);
    eng::Transform* d = &dialog->transform();
    UiPanel("Window", d, {0, 0}, {900, 640}, kWindow);
    box->mainTextLabel = UiLabel("Text", d, {0, 100}, {820, 300}, "", 54, kInk);
    box->buttonYes = UiButton("Yes", d, {-210, -200}, {360, 150}, "YES", kGreen);
    box->buttonNo = UiButton("No", d, {210, -200}, {360, 150}, "NO", kRed);
    // Centred between Yes and No, this button covers part of both: it spans x from -210 to 210,
    // while Yes ends at -30 and No starts at 30. It is therefore an alternative to the pair, not a
    // third choice beside them.
    box->buttonOk = UiButton("Ok", d, {0, -200}, {420, 150}, "OK", kBlue);
    box->messageBox = dialog;
    // the house advert that slides in under the dialog once the feed is in; drawn over the shade
    eng::Image* strip = UiPanel("AdvertStrip", &go->transform(), {0, -2200}, {900, 300}, kWindow);
    // Shown at y = -520, the strip's top edge is at -370, which leaves 50 units below the window's
    // bottom edge at -320.
    box->adAnimation = UiSlide(strip->gameObject(), {0, -520}, {0, -2200}, 0.3f);
    UiHouseAdvert("Advert", &strip->transform(), {0, 0}, {880, 280}, "MESSAGEBOX", AdvertType::Small);
    strip->gameObject()->SetActive(false);
    return box;
}

// The full-screen fade that hides the run's changes of surroundings (the rainbow road's two
// switches); clear until a fade starts, and never in the way of a press.
void BuildTransitionFade(eng::Transform* router) {
    eng::Image* img = UiPanel("TransitionFade", router, {0, 0}, {1080, 1920}, {1, 1, 1, 0});
    img->raycastTarget = false;
    img->gameObject()->AddComponent<TransitionFade>();
}

// The order of the calls is also the drawing order of the screens, so moving one changes what it
// covers.
MenuManager* BuildInterface() {
    // built inactive, so the router and the box see their children and fields when they wake
    eng::GameObject* root = eng::CreateGameObject("MenuManager");
    root->SetActive(false);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->referenceSize = {1080, 1920};
    eng::Transform* t = &root->transform();
    BuildMainMenu(t);
    BuildMenuShop(t);
    BuildMenuPurchases(t);
    BuildVIPPopup(t);
    BuildEndScreens(t);
    BuildPurchasesPopup(t);
    BuildHUDMenu(t);
    BuildTutorialHUD(t);
    BuildTutorialPopup(t);
    BuildTopBar(t);
    MenuShoppingList* shoppingPopup = BuildShoppingListPopup(t);
    MenuScratchCard* scratchCards = BuildScratchCardMenu(t);
    BuildChallengeMenu(t);
    BuildChallengeEndMenu(t);
    BuildWeeklyChallengeMenu(t);
    DailyRewardsPopup* calendar = BuildDailyRewardsPopup(t);
    MenuWheelSpin* wheel = BuildMenuWheelSpin(t);
    BuildRewardCollection(t);
    BuildCharacterSelect(t);
    BuildCustomise(t);
    BuildCharacterAdvertisement(t);
    BuildMoreGames(t);
    BuildMenuMissions(t);
    BuildMenuPause(t);
    BuildMenuSettings(t);
    BuildTransitionFade(t);
    BuildAgeGate(t);
    BuildConsentForm(t);
    BuildMessageBox(t);  // last: drawn over every screen
    BuildDebugConsole(t);
    // The router is added after the screens, and its pointers are filled while the root is still
    // inactive. Setting them after SetActive would let it wake with those fields unset.
    auto* router = root->AddComponent<MenuManager>();
    router->shoppingListPopup = shoppingPopup;
    router->bannerManager = BuildBannerPlaces(root);
    router->_menuScratchCard = scratchCards;
    router->dailyRewardsPopup = calendar;
    router->_wheelSpin = wheel;
    root->SetActive(true);
    return router;
}

void BuildMainInterface(eng::Scene& scene) {
    (void)scene;
    // The interface is already awake when this returns. The canvas is passed on only if a run
    // controller exists by now, so that one has to be created before this call.
    MenuManager* router = BuildInterface();
    // the run controller sizes the advert banner in this canvas' units
    if (GameManager* gm = GameManager::Instance.Get()) gm->UICanvas = router->GetComponent<eng::Canvas>();
}

}  // namespace scenes
