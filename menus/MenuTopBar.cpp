/*
 * Shows the saved coin and gem balances and passes plus-button clicks to the menu last given to
 * SetMenu. The balances are not watched: the gem text changes only through ShowGems and the coin
 * text only through UpdateCoins, so code that changes a balance has to call them.
 */
#include "menus/MenuTopBar.h"

#include "foundation/SaveData.h"
#include "menus/IMenu.h"
#include "menus/UIPopup.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Vantrel::GameEngine {

void MenuTopBar::Start() {
    // The slots are positional, and a short list or an empty slot simply leaves that button
    // unwired.
    if (plusBtns.size() > 0 && plusBtns[0])
        if (auto* b = plusBtns[0]->GetComponent<eng::Button>()) b->onClick.AddListener([this] { CoinClick(); });
    if (plusBtns.size() > 1 && plusBtns[1])
        if (auto* b = plusBtns[1]->GetComponent<eng::Button>()) b->onClick.AddListener([this] { GemClick(); });
}

// Refreshes the gems even when the bar is being hidden, but not the coins.
void MenuTopBar::SetShouldShow(bool showTopBar, bool showPlusBtns) {
    DisplayTopBar(showTopBar);
    DisplayPlusButtons(showPlusBtns);
    ShowGems();
}

void MenuTopBar::DisplayTopBar(bool value) {
    // Popup toggles, so calling it with the state already right would slide the bar the wrong way.
    if (auto* p = topBar.Get())
        if (p->IsShowing() != value) p->Popup();
}

void MenuTopBar::DisplayPlusButtons(bool value) {
    for (auto& b : plusBtns)
        if (b) b->SetActive(value);
}

void MenuTopBar::ShowGems() {
    if (gems) gems->SetActive(true);
    if (gemsTxt) gemsTxt->text = eng::Format("{0}", SaveData::Gems());
}

void MenuTopBar::UpdateCoins() {
    int coins = SaveData::Coins();
    if (auto* l = coinsTxt.Get()) {
        l->text = eng::Format("{0}", coins);
        // Exactly 1000000 keeps full size; 1000001 is drawn at 0.9.
        float s = coins > 1000000 ? 0.9f : 1.0f;
        l->transform().SetLocalScale({s, s, 1});
    }
}

void MenuTopBar::CoinClick() {
    if (auto* m = _menu.Get()) m->CoinClick();
}

void MenuTopBar::GemClick() {
    if (auto* m = _menu.Get()) m->GemClick();
}

void MenuTopBar::SetMenu(IMenu* menu) { _menu = menu; }
IMenu* MenuTopBar::Menu() const { return _menu.Get(); }
bool MenuTopBar::IsShowing() const { return topBar && topBar->IsShowing(); }

}  // namespace Vantrel::GameEngine
