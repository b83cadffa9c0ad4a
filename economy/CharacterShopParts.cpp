/*
 * Builds the picture strips, moves the money and plays the effects for the screens that sell
 * characters and attachments, keeping no state of its own. A purchase runs CanAfford, then PayFor,
 * then CelebratePurchase, and the caller unlocks the item in between. PayFor does not look at the
 * balance, so the check has to come first.
 */
#include "economy/CharacterShopParts.h"

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/ParticleSystemManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/device/os_bridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/Mission.h"
#include "run/GameManager.h"
#include "run/camera/GameCamera.h"
#include "services/BannerManager.h"

namespace Vantrel::GameEngine {

// The area must not be null; callers test it before building. The tile stays in the scene under
// the area, and the returned pointers are for wiring the button and updating the mark later.
StripTile AddStripTile(eng::GameObject* area, const std::string& id, const std::string& sprite, float width,
                       eng::Vector2 fallbackSize, float scale, int index, int count, const std::string& checkMark,
                       eng::Vector3 markOffset, bool owned) {
    StripTile tile;
    tile.object = eng::CreateGameObject(id, &area->transform());
    auto* rect = eng::RectTransform::Of(tile.object);
    tile.image = tile.object->AddComponent<eng::Image>();
    tile.image->sprite = sprite;
    if (!eng::SetNativeSize(*tile.image)) rect->sizeDelta = fallbackSize;
    // With a width of 300, slots 0, 1 and 2 sit at x 350, 650 and 950.
    rect->anchoredPosition = {width * static_cast<float>(index) + 350, 0};
    tile.object->transform().SetLocalScale({scale, scale, scale});
    // Three slots of width 300 give 950 + 350 + 300 = 1600. Only the call for the last index sets
    // this size.
    if (index == count - 1) eng::RectTransform::Of(area)->sizeDelta = {rect->anchoredPosition.x + 350 + width, 0};
    tile.button = tile.object->AddComponent<eng::Button>();
    tile.markObject = eng::CreateGameObject("Check Mark", &tile.object->transform());
    tile.mark = tile.markObject->AddComponent<eng::Image>();
    tile.mark->sprite = checkMark;
    if (checkMark.empty()) tile.mark->color = {0.22f, 0.70f, 0.30f, 1};  // no picture: a green tick box
    auto* markRect = eng::RectTransform::Of(tile.markObject);
    if (!eng::SetNativeSize(*tile.mark)) markRect->sizeDelta = {120, 120};
    markRect->anchoredPosition = {markOffset.x, markOffset.y};
    // Only the image is switched, not its object, so a later refresh can show the mark by enabling
    // it again.
    tile.mark->SetEnabled(owned);
    return tile;
}

// A balance equal to the price is enough. Kinds other than coins and gems are refused here, which
// keeps them away from PayFor, where everything that is not coins is charged as gems.
bool CanAfford(RewardType kind, int price) {
    if (kind == RewardType::Coins) return SaveData::Coins() >= price;
    if (kind == RewardType::Gems) return SaveData::Gems() >= price;
    return false;
}

void PayFor(RewardType kind, int price, std::string_view item) {
    const bool coins = kind == RewardType::Coins;
    if (coins)
        SaveData::AddCoins(-price);
    else
        SaveData::AddGems(-price);
    Mission::AddProgressToMissions(MissionType::SpendCoins, static_cast<float>(price));
    AnalyticsLogger::LogPurchaseEvent(coins ? "coins" : "gems", price, item);
}

void CelebratePurchase(std::string_view effect) {
    if (auto* bar = MenuManager::MenuTopBar.Get()) {
        bar->UpdateCoins();
        bar->ShowGems();
    }
    eng::OsBridge::Vibrate(0.25f);
    AudioManager::PlaySound("Item Gain");
    if (auto* p = ParticleSystemManager::Instance()) {
        p->PlayOnce(effect);
        p->PlayOnce("Confetti Blast");
    }
}

void ShowPrice(eng::Label* priceText, eng::Image* currencyImage, bool owned, int price, bool firstShow,
               std::string_view firstShowEffect) {
    eng::RectTransform* priceRect = priceText ? eng::RectTransform::Of(priceText->gameObject()) : nullptr;
    if (currencyImage) currencyImage->gameObject()->SetActive(!owned);
    if (priceText) priceText->text = owned ? std::string("Select") : std::to_string(price);
    // The label moves 47 to the left to leave room for the currency icon and returns to the centre
    // when the icon is hidden.
    if (priceRect) priceRect->anchoredPosition.x = owned ? 0.0f : -47.0f;
    // Callers pass firstShow as false when they refresh the same item, so the effect does not
    // replay on each refresh.
    if (!owned && firstShow)
        if (auto* p = ParticleSystemManager::Instance()) p->Play(firstShowEffect);
}

void PopBottomPanels(UIPopup* bottomCenter, UIPopup* bottom) {
    // The raised position is written before Popup is called on either panel. Without a banner
    // showPosition is left alone. The lower panel pops once, after both branches.
    if (BannerManager::Showing()) {
        eng::Vector3 end = BannerManager::BannerEndPosition();
        if (bottomCenter) {
            bottomCenter->showPosition = {end.x, end.y};
            bottomCenter->Popup();
        }
        if (bottom) bottom->showPosition = {end.x, end.y};
    } else if (bottomCenter) {
        bottomCenter->Popup();
    }
    if (bottom) bottom->Popup();
}

void MoveTreeToLayer(eng::GameObject* go, int layer) {
    if (!go) return;
    go->SetLayer(layer);
    for (eng::Transform* child : go->transform().Children()) MoveTreeToLayer(child->gameObject(), layer);
}

// The game manager is looked up after the wait, so one that is gone by the next frame is simply
// skipped.
eng::Routine MenuCameraNextFrame() {
    co_await eng::NextFrame();
    if (auto* gm = GameManager::Instance.Get())
        gm->ApplyInstantCameraTransform(CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY, false);
}

}  // namespace Vantrel::GameEngine
