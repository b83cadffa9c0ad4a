// The more-games screen's layout: a sliding window with a grid of three columns, the free-coins
// tile in its first cell and one tile per game in the others (made from the feed at run time),
// and the back button. The reward flight must exist already: the free coins fly to the top bar.
#include "menus/RewardCollection.h"
#include "menus/UIEffects.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"
#include "services/MoreGamesFreeCoins.h"
#include "services/VantrelMoreGamesManager.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {

// Tiles are laid out small and scaled 4.5 times by the screen as it places them.
constexpr eng::Vector2 kTileSize{50, 60};
constexpr eng::Color kTileFace{0.92f, 0.92f, 0.96f, 1};

eng::GameObject* MakeGameTile() {
    eng::Button* b = UiButton("Game", nullptr, {0, 0}, kTileSize, "NEW!", kTileFace);
    eng::GameObject* go = b->gameObject();
    auto* r = go->AddComponent<VantrelMoreGamesRenderer>();
    r->adButton = b;
    r->adImage = go->GetComponent<eng::Image>();
    if (eng::Transform* label = go->transform().Find("Label")) {
        auto* l = label->gameObject()->GetComponent<eng::Label>();
        eng::RectTransform::Of(label->gameObject())->anchoredPosition = {0, -24};
        eng::RectTransform::Of(label->gameObject())->sizeDelta = {48, 10};
        l->fontSize = 7;
        l->color = palette::kInk;
        r->nameText = l;
    }
    return go;
}

void BuildFreeCoinsTile(eng::Transform* content, eng::Transform* router) {
    eng::Button* b = UiButton("FreeCoins", content, VantrelMoreGamesManager::TilePosition(-1), kTileSize, "",
                              palette::kGold);
    eng::GameObject* go = b->gameObject();
    go->transform().SetLocalScale({4.5f, 4.5f, 4.5f});
    eng::Transform* t = &go->transform();
    auto* tile = go->AddComponent<MoreGamesFreeCoins>();
    tile->selectButton = b;
    tile->coinSprite = UiPanel("Coin", t, {0, 4}, {20, 20}, {1, 0.9f, 0.3f, 1});
    eng::Image* inactive = UiPanel("Inactive", t, {0, 0}, kTileSize, palette::kShade);
    inactive->gameObject()->SetActive(false);
    tile->inactiveSprite = inactive;
    eng::Image* check = UiPanel("CheckMark", t, {18, 22}, {10, 10}, palette::kGreen);
    check->gameObject()->SetActive(false);
    tile->checkMark = check->gameObject();
    tile->topText = UiLabel("Top", t, {0, 22}, {48, 10}, "200 Coins", 7, palette::kInk);
    eng::Label* bottom = UiLabel("Bottom", t, {0, -20}, {48, 10}, "Free!", 8, palette::kInk);
    bottom->gameObject()->AddComponent<UIPulseEffect>()->sizeMultiplier = 1.15f;
    tile->bottomText = bottom;
    if (auto* flight = router->gameObject()->GetComponentInChildren<RewardCollection>(true)) {
        tile->_coinRewardTemplate.rewardAnimationObject = flight;
        tile->_coinRewardTemplate._type = RewardCollection::TemplateType::Coin;
        tile->_coinRewardTemplate.sprite = rewards::kCoins;
        tile->_coinRewardTemplate.startTarget = go;
        if (eng::Transform* icon = router->Find("TopBar/CoinIcon")) tile->_coinRewardTemplate.endTarget = icon->gameObject();
    }
}

}  // namespace

VantrelMoreGamesManager* BuildMoreGames(eng::Transform* router) {
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = store::ScreenRoot("MoreGames", router, &panel);
    auto* screen = go->AddComponent<VantrelMoreGamesManager>();
    screen->showTopBar = true;
    screen->panel = panel;
    UIPopup* slide = store::SlidingWindow(&panel->transform(), {1040, 1500}, "MORE GAMES");
    screen->centerPanelAnimation = slide;
    eng::Transform* w = &slide->transform();
    // the grid's cells run from (3, -230) to (493, -830): centred in the window
    eng::GameObject* content = UiObject("Content", w, {-248, 480}, {10, 10});
    screen->contentHolder = content;
    screen->houseAdPrefab = eng::MakeTemplate("UI/MoreGamesTile", MakeGameTile);
    BuildFreeCoinsTile(&content->transform(), router);
    screen->backButton = UiButton("Back", w, {0, -640}, {420, 120}, "BACK", palette::kRed);
    return screen;
}

}  // namespace scenes
