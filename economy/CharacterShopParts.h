#pragma once
// What the character screen and its attachment screen share: the strip of pictures with their
// owned marks, paying for an item with coins or gems and the fanfare after it, the price on the
// buy button, the bottom panels that make room for a banner, and the menu camera's pose.
#include <string>
#include <string_view>

#include "foundation/RewardType.h"
#include "platform/core/math.h"
#include "platform/routines/routine.h"

class UIPopup;
namespace eng {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

// One entry of a strip: the picture's object, its button and the owned mark drawn over it.
struct StripTile {
    eng::GameObject* object = nullptr;
    eng::Image* image = nullptr;
    eng::Button* button = nullptr;
    eng::GameObject* markObject = nullptr;
    eng::Image* mark = nullptr;
};

// The picture in slot `index` of `count` under `area`, `width` apart from the last; the last
// one sizes the area to fit the whole strip. A picture with no native size takes `fallbackSize`;
// an empty `checkMark` draws the mark as a green tick box. The mark is placed at `markOffset`
// and shown when `owned`.
StripTile AddStripTile(eng::GameObject* area, const std::string& id, const std::string& sprite, float width,
                       eng::Vector2 fallbackSize, float scale, int index, int count, const std::string& checkMark,
                       eng::Vector3 markOffset, bool owned);

// The player holds at least `price` of `kind` (only coins and gems buy).
bool CanAfford(RewardType kind, int price);
// Takes `price` of `kind` from the wallet, counts it towards the spending missions and logs the
// purchase as `item`.
void PayFor(RewardType kind, int price, std::string_view item);
// After a purchase: the top bar's counts, a short buzz, "Item Gain", `effect` and confetti.
void CelebratePurchase(std::string_view effect);

// The buy button's label: "Select" with no currency icon for an owned item, else the price with
// the icon beside it. A price shown for the first time plays `firstShowEffect`.
void ShowPrice(eng::Label* priceText, eng::Image* currencyImage, bool owned, int price, bool firstShow,
               std::string_view firstShowEffect);

// Pops the strip's and the ways-out panels, lifted above the banner while one shows.
void PopBottomPanels(UIPopup* bottomCenter, UIPopup* bottom);

// Puts `go` and everything under it on `layer`.
void MoveTreeToLayer(eng::GameObject* go, int layer);

// The menu camera's pose, set a frame after the screen shows so the run's camera has let go.
eng::Routine MenuCameraNextFrame();

}  // namespace Vantrel::GameEngine
