// The scratch-card screen: three cards with silver covers, the four prize pictures under the
// middle of the screen, the prompt and the "+n" counter of further cards.
#include "economy/MenuScratchCard.h"
#include "economy/scratchoff/ScratchImage.h"
#include "platform/core/gameobject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"

namespace scenes {

using namespace Vantrel::GameEngine;

namespace {
// Builds the scratch-card screen with its prizes, cards and covers, and hands them to
// MenuScratchCard. The prize pictures are made once and shared by the three cards instead of being
// made for each card. Pictures and card faces let touches through, which leaves the covers to
// receive the scratching.
constexpr eng::Color kShade{0.08f, 0.10f, 0.22f, 0.96f};
constexpr eng::Color kCard{0.98f, 0.92f, 0.70f, 1};
// The pictures and the names below run in the same order, and that order becomes the index in
// rewardSprites: 0 is the gem, 3 the boost. Reordering one list means reordering the other and
// whatever picks a prize by index.
constexpr const char* kPrizePictures[4] = {rewards::kGems, rewards::kCoinPile, rewards::kShields, rewards::kBoosts};
constexpr const char* kPrizeNames[4] = {"Gem", "Coins", "Shield", "Boost"};
}  // namespace

// The component sits on the outer object, so it stays on when the panel is switched off at the
// end.
MenuScratchCard* BuildScratchCardMenu(eng::Transform* router) {
    eng::GameObject* go = UiObject("MenuScratchCard", router, {0, 0}, {1080, 1920});
    auto* menu = go->AddComponent<MenuScratchCard>();
    menu->showTopBar = true;
    eng::Image* bg = UiPanel("Panel", &go->transform(), {0, 0}, {1080, 1920}, kShade);
    eng::GameObject* panel = bg->gameObject();
    bg->raycastTarget = false;
    menu->panel = panel;
    eng::Transform* p = &panel->transform();
    menu->rewardText = UiLabel("RewardText", p, {0, 620}, {1000, 140}, "Scratch to reveal your prize!", 64);
    menu->scratchCardNum = UiLabel("CardCount", p, {400, 760}, {200, 100}, "", 60);
    // the prizes move into whichever card is scratched first, between its face and its cover
    for (int i = 0; i < 4; ++i) {
        eng::Image* prize = UiPanel(std::string("Prize") + kPrizeNames[i], p, {0, 0}, {200, 200}, eng::Color::White());
        prize->sprite = kPrizePictures[i];
        prize->raycastTarget = false;
        UiLabel("Label", &prize->transform(), {0, -140}, {240, 70}, kPrizeNames[i], 44, {0.1f, 0.1f, 0.1f, 1});
        menu->rewardSprites[static_cast<size_t>(i)] = prize;
    }
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x -330, 0 and 330. With cards 300 wide, that leaves 30 between them.
        eng::Image* card = UiPanel("Card" + std::to_string(i + 1), p, {-330.0f + 330.0f * static_cast<float>(i), 0},
                                   {300, 420}, kCard);
        card->raycastTarget = false;
        // The cover is a child of its card with the same size, so it hides the whole face and
        // moves with the card.
        eng::GameObject* coverGo = UiObject("Cover", &card->transform(), {0, 0}, {300, 420});
        auto* cover = coverGo->AddComponent<ScratchOff::ScratchImage>();
        cover->sprite = "Scratch/Pictures/Cover";
        menu->images.emplace_back(card->gameObject());
    }
    // An object with no picture, used only as a position in the middle of the screen.
    menu->completeCardPosition = UiObject("CompleteSpot", p, {0, 0}, {10, 10});
    eng::GameObject* won = UiObject("Won", p, {0, -420}, {600, 100});
    UiLabel("Text", &won->transform(), {0, 0}, {600, 100}, "YOU WON!", 60);
    menu->itemsToEnable.emplace_back(won);
    panel->SetActive(false);
    return menu;
}

}  // namespace scenes
