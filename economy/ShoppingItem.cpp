/*
 * Fills one shopping-list row from the saved count and the target of its id. UpdateValues reads
 * both afresh on each call and pushes them into the picture, the texts and the bar, skipping scene
 * references that are not set. It also remembers where the row first stood, so that
 * ResetToStartPos can put it back.
 */
#include "economy/ShoppingItem.h"

#include "economy/MenuShoppingList.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/SaveData.h"
#include "platform/text/format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Vantrel::GameEngine {

namespace {

// The item's picture path from the edition's list; its file name names the item in the texts.
std::string SpritePath(int id) {
    // The edition's profile is loaded only while CharacterManager has none, and is then kept for
    // later calls. An id outside the list gives an empty path.
    std::shared_ptr<GameProfile> p = CharacterManager::GameProfile();
    static std::shared_ptr<GameProfile> loaded;
    if (!p) {
        if (!loaded) loaded = GameProfile::LoadEdition();
        p = loaded;
    }
    if (!p || id < 0 || id >= static_cast<int>(p->shoppingSprites.size())) return {};
    return p->shoppingSprites[static_cast<size_t>(id)];
}

std::string AssetName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Number(float v) { return eng::Format("{0}", static_cast<int>(v)); }

}  // namespace

void ShoppingItem::UpdateValues(bool resetPos) {
    const std::string sprite = SpritePath(id);
    if (eng::Image* i = ingredientImage.Get()) i->sprite = sprite;
    _progress = static_cast<float>(std::max(0, SaveData::GetShoppingItemCurrent(id)));
    _total = static_cast<float>(MenuShoppingList::Target(id));
    if (eng::Label* d = descText.Get()) d->text = eng::Format("Collect {0} {1}s", Number(_total), AssetName(sprite));
    eng::RectTransform* row = eng::RectTransform::Of(gameObject());
    // Recorded once, and before the reset below, which would otherwise move the row to the
    // kUnrecorded marker.
    if (_startPos == kUnrecorded) _startPos = {row->anchoredPosition.x, row->anchoredPosition.y, 0};
    if (resetPos) ResetToStartPos();
    // With 3 of 12 collected the right padding is 750, so 150 of the 600 units show and the centre
    // moves to -225.
    progressBarPadding = {0, 0, (1 - _progress / _total) * 1000, 0};
    if (eng::RectTransform* bar = progressBar.Get()) {
        // the fill stays anchored at the bar's left edge and shows the collected share
        const float shown = progressBarWidth * (1 - std::min(progressBarPadding.right, 1000.0f) / 1000);
        bar->sizeDelta.x = shown;
        bar->anchoredPosition.x = (shown - progressBarWidth) / 2;
    }
    if (eng::Label* t = progressText.Get()) t->text = Number(_progress) + "/" + Number(_total);
}

void ShoppingItem::ResetToStartPos() {
    eng::RectTransform* row = eng::RectTransform::Of(gameObject());
    row->anchoredPosition = {_startPos.x, _startPos.y};
}

}  // namespace Vantrel::GameEngine
